// Store files far larger than any real one, as a garbled or hostile file makes them: the key
// figures (Kenndaten.dat) and the serving units (Portions.dat) read at the start, at a size a
// real file never reaches but the limit still lets through (3.5 MB) and at 20 MB, which the
// limit refuses; a book's index within its limit and far above it; the whole read of a 13.6 MB
// file. Time and the peak memory the read adds (counter "peak_MB").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench_data_root.h"
#include "bench_memory.h"
#include "bench_temp.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"
#include "recipedb/index_file.h"
#include "recipedb/record_file.h"
#include "recipes/key_figure_choice.h"
#include "recipes/portion_units.h"

namespace {

using namespace tav;

// Short lines as a garbled file repeats them, `bytes` in all.
std::string Filled(const std::string& line, long long bytes) {
  std::string out;
  out.reserve(static_cast<size_t>(bytes) + line.size());
  while (static_cast<long long>(out.size()) < bytes) out += line;
  return out;
}

// Runs `work` once an iteration; the most memory one run added, in MB. `work` gives false to
// end the benchmark after it said why (SkipWithError).
template <typename Work>
double PeakMBOfRuns(benchmark::State& state, Work work) {
  long peak = 0;
  for (auto _ : state) {
    bench::ResetPeakRss();
    const long before = bench::RssKb();
    if (!work()) break;
    peak = std::max(peak, bench::PeakRssKb() - before);
  }
  return static_cast<double>(peak) / 1024.0;
}

template <typename Read>
void RunRead(benchmark::State& state, const std::string& file, const std::string& line, Read read) {
  bench::BenchDataRoot root("limits");
  tav::bench::Require(WriteFileAtomic(root.data + "DE/" + file, Filled(line, state.range(0) << 10)),
                      "WriteFileAtomic");
  size_t items = 0;
  state.counters["peak_MB"] = PeakMBOfRuns(state, [&] {
    items = static_cast<size_t>(read());
    benchmark::DoNotOptimize(items);
    return true;
  });
  // What was read: the items below the limit, the file's bytes when it was refused.
  state.counters["items_read"] = static_cast<double>(items);
  state.counters["file_MB"] = static_cast<double>(state.range(0)) / 1024.0;
}

void BM_KeyFigures(benchmark::State& state) {
  RunRead(state, "Kenndaten.dat", "0|0|\r\n", [] {
    KeyFigureChoice choice;
    choice.ReadKenndaten();
    return choice.CountKeyFigures();
  });
}
BENCHMARK(BM_KeyFigures)->Arg(3584)->Arg(20 << 10)->Unit(benchmark::kMillisecond);

void BM_ServingUnits(benchmark::State& state) {
  RunRead(state, "Portions.dat", "Teller\r\n", [] {
    PortionUnits units;
    units.LoadPortionUnits();
    return units.names.size();
  });
}
BENCHMARK(BM_ServingUnits)->Arg(3584)->Arg(20 << 10)->Unit(benchmark::kMillisecond);

// A book's index of `range(0)` MB (its header, then entries of zeros, sparse) beside a record
// file of 1.5 GB (sparse): 60 MB is still read (the limit is 64 MB whatever the record file), a
// gigabyte is refused at once.
void BM_BookIndex(benchmark::State& state) {
  bench::BenchDataRoot root("limits");
  const std::string index = root.data + "Buch.idx", records = root.data + "Buch.bok";
  tav::bench::Require(WriteFileAtomic(index, NewIndexBytes()), "WriteFileAtomic");
  tav::bench::Require(WriteFileAtomic(records, RecordFileHeader()), "WriteFileAtomic");
  if (::truncate(index.c_str(), state.range(0) << 20) != 0 ||
      ::truncate(records.c_str(), 3LL << 29) != 0) {
    state.SkipWithError("no sparse files here");
    return;
  }
  size_t entries = 0;
  state.counters["peak_MB"] = PeakMBOfRuns(state, [&] {
    int32_t counter = 0;
    std::vector<REZINDEX> read;
    ReadIndexFile(index, counter, read);
    entries = read.size();
    benchmark::DoNotOptimize(entries);
    return true;
  });
  state.counters["items_read"] = static_cast<double>(entries);
  state.counters["file_MB"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BookIndex)->Arg(60)->Arg(1 << 10)->Unit(benchmark::kMillisecond);

// The one whole read of a file of `range(0)` KB (13.6 MB: a book's index of 100,000 recipes):
// the memory it holds ("capacity_MB") and adds at its peak beside the file's size.
void BM_WholeFileRead(benchmark::State& state) {
  bench::BenchDataRoot root("limits");
  const std::string path = root.data + "Ganz.dat";
  tav::bench::Require(WriteFileAtomic(path, Filled("Apfelkuchen\r\n", state.range(0) << 10)),
                      "WriteFileAtomic");
  size_t capacity = 0;
  const double peak = PeakMBOfRuns(state, [&] {
    const WholeFile read = ReadWholeFile(path, MegaBytes(64), FileKind::kBinary, Expect::kNothing);
    if (!read.Bytes()) {
      state.SkipWithError("not read whole");
      return false;
    }
    capacity = read.Bytes()->capacity();
    benchmark::DoNotOptimize(read.Bytes()->data());
    return true;
  });
  state.counters["peak_MB"] = peak;
  state.counters["capacity_MB"] = static_cast<double>(capacity) / (1 << 20);
  state.counters["file_MB"] = static_cast<double>(state.range(0)) / 1024.0;
}
BENCHMARK(BM_WholeFileRead)->Arg(13926)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

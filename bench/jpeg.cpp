// Decoding a 12-megapixel JPEG (4000 x 3000) the way the windows load pictures: TJPEGBitmap from
// a file into a 24-bit bitmap. The picture is generated once into a temporary folder of the
// run's own (its path printed, so that `djpeg` can be timed on the same file while the run
// lasts) and removed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "pictures/jpeg_bitmap.h"
#include "pictures/jpeg_compressor.h"

#include "bench_temp.h"

namespace {

struct Picture {
  std::string folder = tav::bench::UniqueTempFolder("jpeg");
  std::string file = folder + "12mp.jpg";
  ~Picture() { std::filesystem::remove_all(folder); }
};

const std::string& BenchFile() {
  static const Picture place;
  static const std::string path = [] {
    const std::string& file = place.file;
    // Smooth shapes, texture and a little noise, like a photograph.
    tav::TBitmap picture;
    const int width = 4000, height = 3000;
    picture.SetSize(width, height, 24);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
      uint8_t* row = picture.ScanLine(y);
      for (int x = 0; x < width; ++x) {
        noise = noise * 1664525u + 1013904223u;
        int n = static_cast<int>(noise >> 28) - 8;
        double r = 128 + 100 * std::sin(x / 37.0 + y / 53.0);
        double g = 128 + 90 * std::sin(x / 23.0) * std::cos(y / 31.0);
        double b = (x * 255.0 / width + y * 255.0 / height) / 2;
        row[x * 3] = static_cast<uint8_t>(std::clamp(b + n, 0.0, 255.0));
        row[x * 3 + 1] = static_cast<uint8_t>(std::clamp(g + n, 0.0, 255.0));
        row[x * 3 + 2] = static_cast<uint8_t>(std::clamp(r + n, 0.0, 255.0));
      }
    }
    tav::TJPEGFileCompressor compressor;
    compressor.SetQuality(85);
    compressor.SaveBitmapToFile(picture, file);
    std::fprintf(stderr, "picture: %s\n", file.c_str());
    return file;
  }();
  return path;
}

void BM_DecodeJPEG12MP(benchmark::State& state) {
  const std::string& file = BenchFile();
  long long pixels = 0;
  for (auto _ : state) {
    tav::TJPEGBitmap picture;
    picture.LoadFromFile(file);
    benchmark::DoNotOptimize(picture.Bits());
    pixels = static_cast<long long>(picture.Width()) * picture.Height();
  }
  if (pixels != 4000 * 3000) state.SkipWithError("picture not decoded whole");
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_DecodeJPEG12MP)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

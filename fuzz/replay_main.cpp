// A harness as a plain program, for the tests: it runs the harness's rules over an empty input,
// a fixed series of made-up inputs and the fixture files whose names begin with one of the
// given beginnings, so that every harness builds and holds on them without libFuzzer.
//   replay_<name> <fixtures folder, its full path> [name beginnings...]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// Inputs of 1 to 600 bytes, mostly text with line ends and digits, from a fixed seed.
std::vector<std::string> MadeUpInputs() {
  static const char kText[] = "MMMMM-----=ZZZZ 0123456789 aeiou|#;:,./-~\r\n\t";
  uint32_t state = 2463534242u;
  const auto next = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  std::vector<std::string> inputs;
  for (int i = 0; i < 120; ++i) {
    std::string input(1 + next() % 600, '\0');
    for (char& c : input)
      c = next() % 4 == 0 ? static_cast<char>(next()) : kText[next() % (sizeof kText - 1)];
    inputs.push_back(std::move(input));
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <fixtures folder> [name beginnings...]\n", argv[0]);
    return 2;
  }
  int runs = 0;
  Run(std::string());
  ++runs;
  for (const std::string& input : MadeUpInputs()) {
    Run(input);
    ++runs;
  }
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A test program runs in a working folder of its own: the folder is named in full.
  std::filesystem::directory_iterator folder(argv[1], error);
  if (error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  for (const auto& entry : folder) {
    const std::string name = entry.path().filename().string();
    for (int i = 2; i < argc; ++i)
      if (entry.is_regular_file() && name.rfind(argv[i], 0) == 0) files.push_back(entry.path());
  }
  if (argc > 2 && files.empty()) {
    std::fprintf(stderr, "no fixture in %s begins with the names given\n", argv[1]);
    return 1;
  }
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
      return 1;
    }
    Run(bytes);
    ++runs;
  }
  std::printf("%d inputs, %zu of them fixtures\n", runs, files.size());
  return 0;
}

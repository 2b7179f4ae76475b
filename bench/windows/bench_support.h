#pragma once
// What the window benchmarks share: message boxes that answer at once, temporary folders and
// file copies.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../bench_temp.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "services/context.h"

namespace tav::bench {

// Message boxes answer at once and are kept, to be said when the program ends the run.
class QuietMessages : public MessageBoxes {
 public:
  int Show(const std::string& text, const std::string& title, int) override {
    said += "\n  " + title + ": " + text;
    return IDOK;
  }
  std::string said;
};

inline std::string MakeTempDir() {
  return UniqueTempFolder("window");
}

inline void CopyFile(const std::string& from, const std::string& to) {
  std::filesystem::create_directories(std::filesystem::path(to).parent_path());
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// A temporary data root and program folder with in-memory settings that point at the root and
// quiet message boxes, all installed into the context. The folders go at the end.
struct ProgramFolders {
  std::string root = MakeTempDir();
  std::string program = MakeTempDir();
  MemorySettingsStore user, machine;
  QuietMessages messages;
  ProgramFolders() {
    machine.Write(kRegAppPaths, "DataPath", root);
    ctx().userSettings = &user;
    ctx().machineSettings = &machine;
    ctx().messages = &messages;
    // A program that ends the run (a start that failed) says why instead of a silent exit.
    ctx().exitProcess = [this](int code) {
      std::fprintf(stderr, "the benchmark stops: the program ended with code %d%s\n", code,
                   messages.said.empty() ? " and said nothing" : messages.said.c_str());
      std::exit(code == 0 ? 1 : code);
    };
    SetProgramFolder(program);
  }
  ~ProgramFolders() {
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(program);
  }
};

}  // namespace tav::bench

#pragma once
// A fresh folder of the benchmark's own in the temporary folder: two runs, even of the same
// benchmark at once, never share one.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file_result.h"

namespace tav::bench {

// "…/tavolin-bench-<tag>-XXXXXX/", made; a benchmark without one stops and says why.
inline std::string UniqueTempFolder(const std::string& tag) {
  std::string templ =
      (std::filesystem::temp_directory_path() / ("tavolin-bench-" + tag + "-XXXXXX")).string();
  if (!mkdtemp(templ.data())) {
    std::perror(("no temporary folder for the benchmark (" + templ + ")").c_str());
    std::exit(1);
  }
  return templ + "/";
}

// A step of a benchmark's set-up or of its timed work that failed (a file not written): the
// figures would measure something else, so the benchmark stops and says where.
inline void Require(bool done, const char* what) {
  if (done) return;
  std::fprintf(stderr, "benchmark step failed: %s\n", what);
  std::exit(1);
}
// The same for a change of a file, said with the file and the system's reason.
inline void Require(const FileResult& done, const char* what) {
  if (done) return;
  std::fprintf(stderr, "benchmark step failed: %s: %s: %s\n", what, done.Path().c_str(),
               std::strerror(done.Error()));
  std::exit(1);
}

}  // namespace tav::bench

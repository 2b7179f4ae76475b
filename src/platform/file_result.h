#pragma once
// What became of a change of a file (a write, sync, rename, removal, a folder made): success,
// or the failure with the file it concerns and the system's error number, so that a message
// can name both. The type is [[nodiscard]]: a change whose result nobody looks at does not
// build. It tests as a bool (`if (r)`, `!r`: true when done) but never turns into one
// silently, so a `return r;` into a bool cannot lose the path and the reason on the way.
#include <cerrno>
#include <string>
#include <string_view>

namespace tav {

class [[nodiscard]] FileResult {
 public:
  FileResult() = default;  // done

  // A failure of `path` (the program's text of it) with the system's error number. 0, a
  // failure the system gave no number for (a write that took no byte, a test's fault), is
  // taken as an I/O error.
  static FileResult Failure(std::string_view path, int error) {
    FileResult r;
    r.error_ = error > 0 ? error : EIO;
    r.path_ = path;
    return r;
  }
  // The same with the error number the last failed system call left.
  static FileResult FromErrno(std::string_view path) { return Failure(path, errno); }

  bool Ok() const { return error_ == 0; }
  explicit operator bool() const { return error_ == 0; }
  // The system's error number (errno); 0 when done.
  int Error() const { return error_; }
  // The file or folder the failure concerns; empty when done.
  const std::string& Path() const { return path_; }

 private:
  int error_ = 0;
  std::string path_;
};

}  // namespace tav

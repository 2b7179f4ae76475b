// Built only by the build checks (tests/CMakeLists.txt): a FileResult never turns into a bare
// bool by itself, where the file and the reason of a failure would be lost on the way. Each
// LOSE case takes one for a bool silently and must not build; case 0 tests it as a condition,
// asks for it outright or hands it on whole, and builds.
#include <functional>

#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace tav {

#if LOSE == 1
bool Lost() {
  return WriteFileAtomic("a", "b");
}
#elif LOSE == 2
bool Lost() {
  const bool removed = RemoveFile("a");
  return removed;
}
#elif LOSE == 3
bool Lost() {
  bool done = true;
  done = SyncFolder("a");
  return done;
}
#elif LOSE == 4
bool Lost() {
  const std::function<bool()> save = [] { return WriteFileAtomic("a", "b"); };
  return save();
}
#else
FileResult Kept(bool& ok) {
  const FileResult written = WriteFileAtomic("a", "b");
  if (!written) return written;
  ok = static_cast<bool>(RemoveFile("a")) && written.Ok();
  if (FileResult synced = SyncFolder("a"); synced) ok = ok && synced;
  return SyncFolder("a");
}
#endif

}  // namespace tav

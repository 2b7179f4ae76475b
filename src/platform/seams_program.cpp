// The program's answers at the seams of platform/seams.h: nothing fails, nothing listens, the
// system clock.
#include "platform/seams.h"

#include <ctime>

namespace tav::seam {

bool ReadFails(const std::string&) {
  return false;
}

long long AtomicWriteCut() {
  return -1;
}

bool AtomicWriteStepsHeard() {
  return false;
}

void AtomicWriteStep(int) {}

void FileChangeComing() {}

bool FileChangesHeard() {
  return false;
}

void FileChanged(const FileEvent&) {}

bool SyncFails(std::string_view) {
  return false;
}

int FolderMarkFault(const std::string&) {
  return 0;
}

void CompressionStep(int) {}

ClockDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void BookWriteBegins(std::string_view) {}

void BookWriteEnds(std::string_view) {}

}  // namespace tav::seam

#pragma once
// The text of a message of a failed file operation as the user reads it: the message, a blank
// line, then message 1170 with the file and the system's reason (messages 1220-1235).
#include <algorithm>
#include <string>
#include <vector>

#include "services/context.h"
#include "services/text_tools.h"

namespace tav::test {

// The reasons' texts by the error they stand for.
enum FailureReason {
  kDiskFull = 1220,      // ENOSPC
  kAccessDenied = 1221,  // EACCES, EPERM
  kReadOnly = 1222,      // EROFS
  kIoError = 1223,       // EIO, a refused sync
  kNotThere = 1226,      // ENOENT
  kNotEmpty = 1227,      // EEXIST, ENOTEMPTY
  kNotAFolder = 1228,    // ENOTDIR
  kFolderThere = 1229,   // EISDIR
  kTooLarge = 1231,      // EFBIG
  kInUse = 1232,         // EBUSY
};

// Message 1170 with the file and the reason.
inline std::string FailureLine(const std::string& path, FailureReason reason) {
  return FormatLangText(GetLangText(1170), {path, GetLangText(reason)});
}
// `text`, a blank line, and message 1170.
inline std::string WithFailure(const std::string& text, const std::string& path,
                               FailureReason reason) {
  return text + "\n\n" + FailureLine(path, reason);
}
// Message `textId` followed by message 1170.
inline std::string FailureText(int textId, const std::string& path, FailureReason reason) {
  return WithFailure(GetLangText(textId), path, reason);
}
// Message 1170 as lines of a window's log: each of its lines indented by two blanks.
inline std::vector<std::string> FailureLogLines(const std::string& path, FailureReason reason) {
  const std::string line = FailureLine(path, reason);
  std::vector<std::string> lines;
  for (size_t at = 0; at <= line.size();) {
    const size_t end = std::min(line.find('\n', at), line.size());
    lines.push_back("  " + line.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}
// The end of a window's log after a run that failed: the run's message, then message 1170.
inline std::vector<std::string> FailedRunLog(int textId, const std::string& path,
                                             FailureReason reason) {
  std::vector<std::string> lines = {GetLangText(textId)};
  for (std::string& line : FailureLogLines(path, reason)) lines.push_back(std::move(line));
  return lines;
}
// The last `n` lines of a log (all of them when it has fewer).
inline std::vector<std::string> LastLines(const std::vector<std::string>& log, size_t n) {
  return std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(std::min(n, log.size())),
                                  log.end());
}

}  // namespace tav::test

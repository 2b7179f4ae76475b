#pragma once
// What a message of a failed file operation shows, built from the language texts as a user reads
// it: the message's own text, a blank line, then message 1170 with the file and the system's
// reason (one of the texts 1220-1235).
#include <string>

#include "services/context.h"
#include "services/text_tools.h"

namespace tav::test {

// The reason texts of the failures the tests make.
constexpr int kDiskFull = 1220;       // ENOSPC
constexpr int kReadOnly = 1222;       // EROFS
constexpr int kInputOutput = 1223;    // EIO: a sync the disk refused, a read error
constexpr int kNotThere = 1226;       // ENOENT
constexpr int kNameTaken = 1227;      // EEXIST
constexpr int kNotAFolder = 1228;     // ENOTDIR
constexpr int kFolderInPlace = 1229;  // EISDIR

// The 1170 line alone.
inline std::string FailureLine(const std::string& path, int reasonText) {
  return FormatLangText(GetLangText(1170), {path, GetLangText(reasonText)});
}

// `text` followed by the 1170 line.
inline std::string FailureText(const std::string& text, const std::string& path, int reasonText) {
  return text + "\n\n" + FailureLine(path, reasonText);
}

}  // namespace tav::test

#pragma once
// The only texts of the program that do not come from the language file: what start-up says
// when it cannot reach the language file, or the data root that holds it. Each message gives
// the German text, then the English one.
#include <string>

#include "services/lang_table.h"

namespace tav {

// Title of both messages.
inline constexpr const char* kStartupFaultTitle = "Tavolin";

// "" when the data root FindDataRoot gave is a folder; otherwise why none was found: the
// program folder's "Data" and the machine settings file (with what was wrong there) named.
std::string DataRootFault(const std::string& programFolder, const std::string& root);

// The message for a language file that cannot serve, naming it; "" for kNone.
std::string LanguageFileFaultText(LanguageFileFault fault, const std::string& path);

// What a second start says when another program runs on its data (`folder`: the data root or
// the settings folder it found in use): message 1240 of the language file of `dataRoot` in the
// language the user settings name, read without writing anything (no settings file is made or
// mended); both languages of the program's own text where that file cannot serve.
inline constexpr int kAlreadyRunningText = 1240;
std::string AlreadyRunningText(const std::string& dataRoot, const std::string& folder);

// What a start says when the place of a folder's lock file ("Tavolin.lock") is taken, so that it
// cannot tell whether another program runs on the folder: message 1287 (the folder, the lock
// file and what is in the way: 1288 a folder, 1289 a symbolic link, 1290 anything else), found
// as AlreadyRunningText finds its text.
enum class LockBlocker { kFolder, kLink, kOther };
inline constexpr int kLockBlockedText = 1287;
std::string LockBlockedText(const std::string& dataRoot, const std::string& folder,
                            const std::string& lockFile, LockBlocker blocker);

}  // namespace tav

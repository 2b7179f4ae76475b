#pragma once
// How a failed file operation is said: the file and the system's reason, in the user's
// language, after the text that says what failed. Every message of a failed write, sync,
// rename, removal or copy takes the reason from here.
#include <string>
#include <vector>

#include "platform/file_result.h"
#include "platform/whole_file.h"

namespace tav {

class LangTable;

// The texts come from `texts`, or from the program's language texts (GetLangText) when null:
// a message said before the language window exists reads a table of its own.

// The system's reason for error number `error` in the user's language ("Datenträger voll",
// "Zugriff verweigert" ...: messages 1220-1235); message 1235 with the number for any other.
std::string FileFailureReason(int error, const LangTable* texts = nullptr);
// Message 1170 with the failure's file and reason; empty for a result that is no failure.
std::string FileFailureLine(const FileResult& failure, const LangTable* texts = nullptr);
// FileFailureLine as the lines of a log, each after `indent`; none for a result that is no
// failure.
std::vector<std::string> FileFailureLogLines(const FileResult& failure, const std::string& indent);
// `text`, then a blank line and FileFailureLine.
std::string WithFileFailure(const std::string& text, const FileResult& failure,
                            const LangTable* texts = nullptr);
// A read of `path` that gave no bytes (a whole read or a line read) as the failure of that
// file: missing (ENOENT), over its limit (EFBIG), any other verdict a read error (EIO).
FileResult ReadFailureOf(const std::string& path, const ReadOutcome& read);
// The common error box (title 15, OK) with message `textId` and the failure's file and reason.
void ShowFileError(int textId, const FileResult& failure);

}  // namespace tav

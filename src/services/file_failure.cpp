/*
 * Turns a failed file result into the text the user sees: the errno value picks a language text,
 * which is joined with the file's path into message 1170 and then placed after the caller's own
 * text, shown in a box or split into log lines. ReadFailureOf maps a read verdict to an errno
 * value, so read failures and write failures end up as the same kind of message.
 */
#include "services/file_failure.h"

#include <cerrno>

#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/lang_table.h"
#include "services/text_tools.h"

namespace tav {

namespace {
// A given table wins over the program's language texts, so every text of one message comes from
// the same source.
std::string Text(int n, const LangTable* texts) {
  return texts ? texts->GetLangText(n) : GetLangText(n);
}
}  // namespace

std::string FileFailureReason(int error, const LangTable* texts) {
  int text = 0;
  // Related numbers share a text: EACCES and EPERM both give 1221. An unknown number such as 9999
  // gives message 1235 filled with "9999".
  switch (error) {
    case ENOSPC:
      text = 1220;
      break;
    case EACCES:
    case EPERM:
      text = 1221;
      break;
    case EROFS:
      text = 1222;
      break;
    case EIO:
      text = 1223;
      break;
    case EDQUOT:
      text = 1224;
      break;
    case ENAMETOOLONG:
      text = 1225;
      break;
    case ENOENT:
      text = 1226;
      break;
    case EEXIST:
    case ENOTEMPTY:
      text = 1227;
      break;
    case ENOTDIR:
      text = 1228;
      break;
    case EISDIR:
      text = 1229;
      break;
    case ENODEV:  // the platform layer's word for a FIFO or device in a file's place
      text = 1265;
      break;
    case EMFILE:
    case ENFILE:
      text = 1230;
      break;
    case EFBIG:
      text = 1231;
      break;
    case EBUSY:
    case ETXTBSY:
      text = 1232;
      break;
    case ELOOP:
      text = 1233;
      break;
    case EXDEV:
      text = 1234;
      break;
    case ENOLCK:
      text = 1291;
      break;
    default:
      return FormatLangText(Text(1235, texts), {std::to_string(error)});
  }
  return Text(text, texts);
}

std::string FileFailureLine(const FileResult& failure, const LangTable* texts) {
  // A result that converts to true is a success and gives an empty line, which WithFileFailure and
  // the log lines treat as nothing to add.
  if (failure) return std::string();
  return FormatLangText(Text(1170, texts),
                        {failure.Path(), FileFailureReason(failure.Error(), texts)});
}

std::vector<std::string> FileFailureLogLines(const FileResult& failure, const std::string& indent) {
  std::vector<std::string> lines = SplitLines(FileFailureLine(failure));
  for (std::string& line : lines) line.insert(0, indent);
  return lines;
}

std::string WithFileFailure(const std::string& text, const FileResult& failure,
                            const LangTable* texts) {
  const std::string line = FileFailureLine(failure, texts);
  if (line.empty()) return text;
  return text.empty() ? line : text + "\n\n" + line;
}

FileResult ReadFailureOf(const std::string& path, const ReadOutcome& read) {
  switch (read.Verdict()) {
    case ReadVerdict::kWhole:
      return {};
    case ReadVerdict::kMissing:
      return FileResult::Failure(path, ENOENT);
    case ReadVerdict::kTooLarge:
      return FileResult::Failure(path, EFBIG);
    case ReadVerdict::kNotRegular:
      // A folder in a file's place gets EISDIR; anything else that is not a regular file gets
      // ENODEV, which FileFailureReason reports with text 1265.
      return FileResult::Failure(path, IsRealFolder(path) ? EISDIR : ENODEV);
    default:
      return FileResult::Failure(path, EIO);
  }
}

void ShowFileError(int textId, const FileResult& failure) {
  MessageBox(WithFileFailure(GetLangText(textId), failure), GetLangText(15), MB_OK | MB_ICONERROR);
}

}  // namespace tav

/*
 * Finds the food database folders from the stored options and wraps a line reader that starts at
 * any byte offset. The constructor reports an oversized file or another encoding once.
 * BlsReadFailure turns only a missing or unreadable file into a failure.
 */
#include "nutrients/bls_files.h"

#include "platform/paths.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/store_file.h"

namespace tav {

namespace {
std::string OptionFolder(int id) {
  // Without options the result is "", so callers get no bare separator as a folder.
  if (!ctx().options) return std::string();
  return WithSeparator(ctx().options->Str(id));
}
}  // namespace

std::string BlsLanguageFolder() {
  return OptionFolder(52);
}
std::string BlsDataFolder() {
  return OptionFolder(2);
}

FileResult BlsReadFailure(const ReadOutcome& read) {
  // Any other verdict gives an empty result, so only disk failures reach the message.
  if (read.Verdict() != ReadVerdict::kMissing && !read.Unreadable()) return {};
  return ReadFailureOf(read.Path(), read);
}

BlsLineFile::BlsLineFile(const std::string& path, LineKind kind)
    : reader_(FindFileNoCase(path), kFoodFileLimit, kind, Expect::kNothing) {  // read by place
  SayTooLargeOrOtherEncoding(reader_.Outcome());
}

BlsLineFile::~BlsLineFile() = default;

bool BlsLineFile::Seek(long offset) {
  // A negative offset, such as the -2 of a group without data, is refused before the reader sees
  // it.
  return offset >= 0 && reader_.Seek(offset);
}

bool BlsLineFile::Next(std::string& line) {
  return reader_.Next(line);
}

}  // namespace tav

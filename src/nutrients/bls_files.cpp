#include "nutrients/bls_files.h"

#include "platform/paths.h"
#include "services/context.h"
#include "services/options_store.h"

namespace tav {

namespace {
std::string OptionFolder(int id) {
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

BlsLineFile::BlsLineFile(const std::string& path)
    : reader_(FindFileNoCase(path), LineReader::Lines::kAsStored) {}

BlsLineFile::~BlsLineFile() = default;

bool BlsLineFile::Seek(long offset) {
  return offset >= 0 && reader_.Seek(offset);
}

bool BlsLineFile::Next(std::string& line) {
  return reader_.Next(line);
}

}  // namespace tav

#include "recipes/portion_units.h"

#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/reference_tables.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/name_check.h"

namespace tav {
namespace {

constexpr size_t kPiece = 998;  // longest name a line gives

}  // namespace

std::string PortionUnits::FilePath() {
  return LanguageFolderFile("Portions.dat");
}

void PortionUnits::LoadPortionUnits() {
  LoadPortionUnits(FilePath());
}

void PortionUnits::LoadPortionUnits(const std::string& path) {
  names.clear();
  loadedFrom_ = path;
  // A few dozen names; a file of megabytes would fill the servings boxes for minutes. Never
  // written empty: an empty one is damage, kept before a save.
  const TextLines read = ReadTextLines(path, StoreReadLimit(path), Expect::kContent);
  static const std::vector<std::string> kNone;
  const std::vector<std::string>* lines = read.LinesKept();
  // A name longer than a piece is no name the program wrote: the file is kept as damaged before
  // its pieces are written back.
  bool damaged = false;
  for (const std::string& line : lines ? *lines : kNone) {
    damaged = damaged || line.size() > kPiece;
    size_t from = 0;
    while (line.size() - from > kPiece) {
      names.push_back(line.substr(from, kPiece));
      from += kPiece;
    }
    names.push_back(line.substr(from));
  }
  file_.Read(read, damaged);
}

bool PortionUnits::SaveLoadedPortionUnits(const std::vector<std::string>& rows) {
  if (loadedFrom_.empty()) return SavePortionUnits(rows);
  if (!rows.empty() && !file_.MayWrite()) return false;  // said by the guard
  return SavePortionUnits(loadedFrom_, rows);
}

bool PortionUnits::SavePortionUnits(const std::vector<std::string>& rows) {
  return SavePortionUnits(FilePath(), rows);
}

bool PortionUnits::SavePortionUnits(const std::string& path, const std::vector<std::string>& rows) {
  if (rows.empty()) return true;
  NameUse line;
  line.mayBeEmpty = true;
  if (!NamesFitFile({rows.begin(), rows.end()}, line, path)) return false;
  const FileResult written = WriteTextLines(path, rows);
  if (!written) ShowFileError(528, written);
  return written.Ok();
}

}  // namespace tav

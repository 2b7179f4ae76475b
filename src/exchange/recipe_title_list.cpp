/*
 * Builds the recipe title list and keeps its choices. RecipeTitles filters a list snapshot's rows
 * by range, and WriteRecipeTitleList runs checks before it makes the folder and writes one title a
 * line. TitleListChoices loads and saves the range and target under the export settings key, and
 * falls back to the defaults when there is no settings store or no stored value.
 */
#include "exchange/recipe_title_list.h"

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "recipedb/recipe_store.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/text_tools.h"

namespace tav {

namespace {
const char* const kExportKey = "Software\\Brimo\\Tavolin\\Export";

int ReadInt(const char* name, int def) {
  std::string text;
  // No settings store or no stored value gives `def`; a stored value is read as a long and
  // narrowed to int.
  if (!ctx().userSettings || !ctx().userSettings->ReadString(kExportKey, name, text)) return def;
  return static_cast<int>(ReadLong(text));
}
}  // namespace

void TitleListChoices::Load() {
  range = ReadInt("LstWhatRez", kTitlesSelected);
  target = ReadInt("LstZiel", kTitlesToFile);
}

void TitleListChoices::Save() const {
  if (!ctx().userSettings) return;
  const HeldSettingsChanges hold(ctx().userSettings);  // the choices go to the file in one write
  ctx().userSettings->Write(kExportKey, "LstWhatRez", std::to_string(range));
  ctx().userSettings->Write(kExportKey, "LstZiel", std::to_string(target));
}

std::vector<std::string> RecipeTitles(const RecipeListSnapshot& list, int range) {
  std::vector<std::string> titles;
  for (int row = 0; row < list.Count(); ++row) {
    REZINDEX entry;
    // Rows that cannot be read, or that are deleted, are skipped in every range.
    if (!list.Entry(row, entry) || entry.deleted != 0) continue;
    if (range == kTitlesMarked && !entry.IsMarked()) continue;
    // kTitlesAll, like any value other than 2 or 4, passes both checks and keeps every remaining
    // row.
    if (range == kTitlesSelected && !list.Selected(row)) continue;
    titles.push_back(entry.Title());
  }
  return titles;
}

bool WriteRecipeTitleList(const RecipeListSnapshot& list, int range, const std::string& path) {
  // A book whose index was not read whole lists only part of its recipes.
  if (!list.searchMode && ctx().dbList && !ctx().dbList->IndexReadWhole()) {
    const std::string book = ctx().options ? ctx().options->Str(6) : std::string();
    MessageBox(FormatLangText(GetLangText(1093), {book}), GetLangText(15), MB_OK | MB_ICONERROR);
    return false;
  }
  // The checks run in this order, so an empty path with no titles reports 314, not 313.
  const std::vector<std::string> titles = RecipeTitles(list, range);
  if (titles.empty()) {
    ShowError(314);
    return false;
  }
  if (path.empty()) {
    ShowError(313);
    return false;
  }
  // The export folder of a new data root is made by the first command that writes into it.
  FileResult written = MakeFolderOf(NativePath(path));
  // The file is written only when the folder was made; a failure at either step shows message 313
  // with the file error.
  if (written) written = WriteTextLines(path, titles);
  if (!written) ShowFileError(313, written);
  return written.Ok();
}

}  // namespace tav

/*
 * Reads one Mahlzeit recipe line by line after its start line and stores it in `book`. The reader
 * starts in the header. A "ZUTATEN --" line switches it to ingredients, and a "ZUBEREITUNG --"
 * line switches it to the method text. The recipe is stored on a "ZZZZZ" line, on the next
 * recipe's start line (which goes back to the importer), or when the source ends during the text.
 * Header values are matched by label; ingredient lines are cut at fixed columns.
 */
#include "exchange/mahlzeit_reader.h"

#include <cstring>

#include "exchange/import_fields.h"
#include "platform/numbers.h"
#include "recipedb/recipe_records.h"
#include "services/amounts.h"
#include "services/charsets.h"

namespace tav {

namespace {

// Header values start at column 14; only the "Energie:" label takes its value from column 13.
constexpr size_t kValuePos = 14;

void AddEnergy(REZBLOCK& recipe, std::string value) {
  // A figure in kJ is converted as every reader converts it; "Kalorien" are kcal as written.
  std::string kcal;
  // A value such as "1200 kJ" is replaced by the kcal text when EnergyInKcal succeeds; otherwise
  // it is stored as written.
  if (value.find("kJ") != std::string::npos && EnergyInKcal(value, 1, kcal)) value = kcal;
  REZSTOFFMENGE n;
  std::strcpy(n.code, "GCAL");
  n.value = std::move(value);
  recipe.nutrients.push_back(std::move(n));
}

class MahlzeitReader {
 public:
  MahlzeitReader(RecipeImporter& importer, const std::string& book)
      : importer_(importer), book_(book) {}

  ReadResult Run() {
    ClearRezBlock(recipe_, importer_.DefaultServingType());
    std::string line;
    for (;;) {
      if (!importer_.ReadImportLine(line)) {
        // The source ended: a recipe already in its text is stored, any earlier state is logged as
        // incomplete and not stored.
        if (state_ == 2) return Finish();  // only the end line is missing
        importer_.LogIncompleteRecipe(recipe_.title);
        return ReadResult::kIncomplete;
      }
      // Tested before "ZZZZZ", so a following recipe is never swallowed into this one.
      if (RecipeStartLine(line) != StartLine::kNone) {  // the next recipe: its line goes back
        importer_.UnreadImportLine(line);
        return Finish();
      }
      if (line.find("ZZZZZ") != std::string::npos) return Finish();
      if (line.find("ZUTATEN --") != std::string::npos)
        state_ = 1;
      else if (line.find("ZUBEREITUNG --") != std::string::npos)
        state_ = 2;
      else if (state_ == 0)
        HeaderLine(line);
      else if (state_ == 1)
        IngredientLine(line);
      else {
        recipe_.text += Field(line);
        recipe_.text += '\n';
      }
    }
  }

 private:
  // A piece of a line, its spelled umlauts converted (labels and columns are found first).
  std::string Field(std::string_view text) const { return importer_.Umlauts().Converted(text); }

  void HeaderLine(const std::string& line) {
    // Lines of 14 characters or fewer give an empty value, and "unbekannt" counts as empty too.
    std::string value = line.size() > kValuePos ? Field(line.substr(kValuePos)) : std::string();
    if (value == "unbekannt") value.clear();
    // Each label is tested on its own, so a line holding several labels sets each matching field.
    auto has = [&](const char* label) { return line.find(label) != std::string::npos; };
    if (has("Titel:")) recipe_.title = value;
    if (has("Kategorien:")) Categories(value);
    if (has("Portion:")) Servings(value);
    if (has("von:")) recipe_.createdBy = value;
    if (has("st am:")) recipe_.createdDate = value;
    if (has("rt am:")) recipe_.changedDate = value;
    if (has("Quelle:")) recipe_.source = value;
    if (has("Kalorien:")) AddEnergy(recipe_, value);
    if (has("Energie:"))
      AddEnergy(recipe_, line.size() > 13 ? Field(line.substr(13)) : std::string());
    if (has("Zeit:")) recipe_.totalTime = value;
    if (has("Kosten:")) recipe_.costs = value;
  }

  void Categories(std::string_view value) {
    size_t p = 0;
    // codes_ lives across header lines, so a second "Kategorien:" line adds to the codes already
    // taken; "Suppe, Fleisch" is split into "Suppe" and "Fleisch".
    while (codes_ < kImportCategoryCodes) {
      while (p < value.size() && (value[p] == ' ' || value[p] == ',')) ++p;
      if (p >= value.size()) break;
      size_t e = value.find(',', p);
      if (e == std::string_view::npos) e = value.size();
      TakeCategoryCodes(std::string(value.substr(p, e - p)), recipe_, codes_,
                        importer_.Categories());
      p = e;
    }
    // Slots left unfilled, up to the tenth, are zeroed.
    for (int i = codes_; i < 10; ++i) recipe_.categories[i] = 0;
  }

  void Servings(std::string_view value) {
    size_t p = 0;
    while (p < value.size() && value[p] == ' ') ++p;
    const size_t digits = p;
    while (p < value.size() && IsDigit(value[p])) ++p;
    // " 4 Personen" gives servings 4 and servingType "Personen"; at most 9 digits are read, so the
    // value fits int32_t.
    recipe_.servings =
        static_cast<int32_t>(ReadLong(value.substr(digits, std::min<size_t>(p - digits, 9))));
    recipe_.servingType = std::string(SkipChars(value, p, " "));
  }

  void IngredientLine(const std::string& line) {
    // Skips lines of 11 characters or fewer, and lines with a blank at column 12.
    if (line.size() <= 11 || (line.size() > 12 && line[12] == ' ')) return;
    REZZUTAT z;
    if (line[0] == '-') {  // a group heading; the one of the source is dropped
      const size_t last = line.find_last_not_of('-');
      const std::string cut = last == std::string::npos ? std::string() : line.substr(0, last + 1);
      // Trailing dashes are cut, and the name from column 8 becomes a "*" heading; a QUELLE
      // heading gets empty text and is dropped below.
      z.text = "*" + (cut.size() > 8 ? Field(cut.substr(8)) : std::string());
      if (line.find("QUELLE") != std::string::npos) z.text.clear();
    } else {
      const std::string_view view(line);
      // Amount in columns 0-6, unit in 8-9, text from 11; the length check above keeps these
      // substr calls in range.
      z.amount = std::string(StripBlanks(view.substr(0, 7)));
      z.unit = std::string(StripBlanks(view.substr(8, 2)));
      z.text = Field(StripBlanks(view.substr(11)));
    }
    if (!z.text.empty()) recipe_.lines.push_back(std::move(z));
  }

  ReadResult Finish() {
    state_ = 3;
    return importer_.StoreImportedRecipe(ImportFormat::kMahlzeit, recipe_, book_, {});
  }

  RecipeImporter& importer_;
  const std::string& book_;
  REZBLOCK recipe_;
  int state_ = 0;  // 0 head, 1 ingredients, 2 text, 3 done
  int codes_ = 0;
};

}  // namespace

ReadResult ImportMahlzeit(RecipeImporter& importer, const std::string& book) {
  MahlzeitReader reader(importer, book);
  return reader.Run();
}

}  // namespace tav

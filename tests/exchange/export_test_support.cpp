/*
 * Drives export runs over the import tests' data root. The constructor creates the Export folder
 * and points the exporter at this object's key-figure choice. Recipes stored through AddRecipes
 * become the rows that Export hands the exporter before starting the run. Files are read back
 * through a fresh book per import for round-trip checks. The free helpers build records, or
 * normalise description lines so recipes compare equal after the Meal-Master export.
 */
#include "export_test_support.h"

#include <cstdio>
#include <cstring>

#include "exchange/import_fields.h"
#include "platform/paths.h"
#include "recipedb/recipe_records.h"

namespace tav::test {

ExportEnv::ExportEnv() {
  EXPECT_TRUE(MakeDirs(env.Root() + "Export"));
  // The exporter reads the chosen figures through this pointer, so both must live in the same
  // ExportEnv.
  exporter.keyFigures = &figures;
}

ExportEnv::~ExportEnv() = default;

void ExportEnv::AddRecipes(const std::vector<REZBLOCK>& recipes) {
  for (REZBLOCK r : recipes) AddRecipe(r);
  // Reloaded once after all the stores, so the index holds every new recipe before any export
  // reads it.
  EXPECT_TRUE(store.ReloadBookIndex());
}

RecipeListSnapshot ExportEnv::AllRows() const {
  RecipeListSnapshot rows;
  for (const FakeRecipeList::Item& item : list.items) rows.items.push_back(item.index);
  // One zero per row, so no row is selected.
  rows.selected.assign(rows.items.size(), 0);
  return rows;
}

void ExportEnv::Export(uint8_t format, uint8_t set, const std::string& name) {
  exporter.Format = format;
  exporter.WhatRez = set;
  // An empty name stays empty, so ChooseExportFile returns false and the run is cancelled.
  exporter.fileName = name.empty() ? std::string() : Path(name);
  // A list set earlier, as by StoreImported, is kept; only an empty one is filled with every row.
  if (exporter.list.items.empty()) exporter.list = AllRows();
  exporter.StartExport();
}

void ExportEnv::ChooseFigures(const std::vector<WantFigure>& want) {
  figures.keyFigures.clear();
  for (const WantFigure& f : want)
    figures.keyFigures.push_back(Figure(kKeyFiguresText, f.id, f.label, f.code));
}

PARA_SHOWDATA Figure(int kind, int32_t id, const char* label, const char* code) {
  PARA_SHOWDATA figure;
  figure.outputKind = kind;
  figure.figureId = id;
  figure.stoffCode = code;
  // Nutrient figures are named by their code; every other figure by KeyFigureName of its id.
  figure.displayName = id == kFigureNutrient ? code : KeyFigureName(id);
  if (label) figure.altText = label;
  return figure;
}

std::vector<REZBLOCK> ExportEnv::ImportInto(const std::string& file, const std::string& book) {
  KBOOK target;
  target.name = book;
  EXPECT_TRUE(books.CreateKBook(target));
  importer.clipboardSource = false;
  importer.targetBook = book;
  importer.files = {file};
  importer.StartImport();
  return Recipes(book);
}

std::vector<REZBLOCK> ExportEnv::StoreImported(const std::string& file) {
  AddRecipes(ImportInto(file, "Quelle"));
  // Refreshed after the store so the list also shows the rows added just now.
  exporter.list = AllRows();
  return Recipes("Ziel");
}

REZSTOFFMENGE Nutrient(const char* code, const char* value) {
  REZSTOFFMENGE n;
  std::strncpy(n.code, code, sizeof n.code - 1);
  n.value = value;
  return n;
}

REZBLOCK PlainRecipe(int i) {
  REZBLOCK r;
  ClearRezBlock(r);
  char title[32];
  // Zero padding makes the titles sort in numeric order, e.g. 3 gives "Rezept 00003", up to i =
  // 99999.
  std::snprintf(title, sizeof title, "Rezept %05d", i);
  r.title = title;
  r.servings = 4;
  r.servingType = "Portionen";
  r.categories[0] = 7;
  r.lines = {{"250", "g", "Mehl", "", 0, 0}, {"2", "", "Eier", "", 0, 0}};
  r.text = "Alles verr\xFChren.";
  return r;
}

void JoinNotes(REZBLOCK& r, std::vector<bool>* withNotes) {
  std::vector<REZZUTAT> joined;
  if (withNotes) withNotes->clear();
  for (REZZUTAT& z : r.lines) {
    // Joins only a '-' line without amount and unit that follows a kept line with text that is no
    // heading ('*'). A first line, or one under a heading, stays on its own.
    if (!joined.empty() && !z.text.empty() && z.text[0] == '-' && z.amount.empty() &&
        z.unit.empty() && !joined.back().text.empty() && joined.back().text[0] != '*') {
      // The '-' is dropped, so a line "Salz" followed by "-fein gemahlen" becomes one line "Salz "
      // plus the stripped rest.
      joined.back().text += " " + std::string(StripBlanks(z.text.substr(1)));
      // withNotes stays parallel to joined; its last entry belongs to the line just extended.
      if (withNotes) withNotes->back() = true;
      continue;
    }
    joined.push_back(z);
    if (withNotes) withNotes->push_back(false);
  }
  r.lines = std::move(joined);
}

}  // namespace tav::test

#include "import_test_support.h"

#include <cstdlib>

#include "services/charsets.h"

#include "exchange/auto_import.h"

#include "platform/charset.h"
#include "platform/paths.h"
#include "recipedb/index_file.h"

namespace tav::test {

namespace {
// TAVOLIN_TEST_IMPORT_IN_PIECES set: every file import of these tests is read in pieces, cut
// before each recipe start line (the test command runs the import tests so once more).
const bool kInPieces = [] {
  if (std::getenv("TAVOLIN_TEST_IMPORT_IN_PIECES"))
    RecipeImporter::SetPieces({0, 1, size_t{4} << 20});
  return true;
}();

void CopyShipped(const std::string& from, const std::string& to) {
  WriteAll(to, ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/" + from));
}
}  // namespace

ImportEnv::ImportEnv() : BookEnv("Ziel") {
  for (const char* name : {"einheit.dat", "Gattung.dat", "umlconvs.dat", "NormTitle.dat"})
    CopyShipped(std::string("Data/DE/") + name, Data() + "DE/" + name);
  CopyShipped("Data/RkKonvert.dat", Data() + "RkKonvert.dat");
  ctx().options->SetParaInt(73, 0);
  ctx().tools = &tools;
  LoadUmlautExceptions();
  units.ReadEinheiten();
  units.SortEinheiten();
  ctx().units = &units;
  categories.ReadGattungen();
  ctx().categories = &categories;
  importer.targetBook = "Ziel";
}

ImportEnv::~ImportEnv() {
  ctx().units = nullptr;
  ctx().categories = nullptr;
  ctx().tools = nullptr;
}

std::vector<REZINDEX> ImportEnv::Entries(const std::string& book) {
  int32_t counter = 0;
  std::vector<REZINDEX> entries;
  EXPECT_TRUE(ReadIndexFile(File(book, ".idx"), counter, entries)) << book;
  return entries;
}

std::vector<REZBLOCK> ImportEnv::Recipes(const std::string& book) {
  std::vector<REZBLOCK> out;
  for (const REZINDEX& e : Entries(book)) {
    out.emplace_back();
    EXPECT_TRUE(store.ReadRezBlock(book, &e, -1, out.back())) << e.Title();
  }
  return out;
}

std::string ImportEnv::WriteSource(const std::string& name, const std::string& bytes) {
  const std::string path = env.Root() + "Import/" + name;
  WriteAll(path, bytes);
  return path;
}

int ImportEnv::ImportFixture(const std::string& name) {
  importer.clipboardSource = false;
  importer.files = {Fixture(name)};
  return importer.StartImport();
}

int ImportEnv::ImportClipboard(const std::string& text) {
  env.clipboard.text = text;
  importer.clipboardSource = true;
  return importer.StartImport();
}

std::string ImportEnv::LogText() const {
  std::string out;
  for (const std::string& line : importer.Log()) out += line + "\n";
  return out;
}

std::string Ansi(const std::string& utf8) {
  return Utf8ToCp1252(utf8);
}

void ExpectLines(const REZBLOCK& r, const std::vector<WantLine>& want) {
  ASSERT_EQ(r.lines.size(), want.size()) << r.title;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(r.lines[i].amount, want[i].amount) << i;
    EXPECT_EQ(r.lines[i].unit, want[i].unit) << i;
    EXPECT_EQ(r.lines[i].text, Ansi(want[i].text)) << i;
    EXPECT_EQ(r.lines[i].notOnShoppingList, want[i].notOnList) << i;
    EXPECT_EQ(r.lines[i].grams, 0) << i;
  }
}

void ExpectCategories(const REZBLOCK& r, std::vector<uint16_t> codes) {
  codes.resize(10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.categories[i], codes[static_cast<size_t>(i)]) << i;
}

std::string MealMasterRecipes(const std::vector<std::string>& titles) {
  std::string text;
  for (const std::string& t : titles)
    text += "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: " + t +
            "\r\n Categories: Salate\r\n      Yield: 2\r\n\r\n      1    Ei\r\n\r\n" + t +
            " kochen.\r\n\r\nMMMMM\r\n";
  return text;
}

void ImportThrough(AutoImport& run, RecipeImporter& importer) {
  run.importFile = [&importer](const std::string& file, const std::string& book, int stored,
                               const ImportBookHook& entering) {
    AutoImport::FileResult result;
    result.count = importer.ImportFileIntoBook(file, book, stored, entering);
    result.whole = importer.LastFileWhole();
    return result;
  };
}

}  // namespace tav::test

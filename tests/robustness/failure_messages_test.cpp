// Every save of the books and reference tables on a full disk, in German and in English: it
// reports failure, each message it shows names a file of that disk and the system's reason
// ("Der Datenträger ist voll." / "The disk is full."), and the files it was to change keep their
// bytes. A message that says "could not be written" alone leaves the user nothing to act on.
// Runs on a small tmpfs of its own; skipped where the test may not mount one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "recipedb/book_appender.h"
#include "recipedb/book_compression.h"
#include "recipedb/book_test_util.h"
#include "recipedb/category_table.h"
#include "recipedb/ingredient_catalogue.h"
#include "recipedb/unit_table.h"
#include "recipes/key_figure_choice.h"
#include "recipes/portion_units.h"
#include "services/options_store.h"
#include "support/file_failure_text.h"
#include "support/test_env.h"

namespace tav {
namespace {

// Texts long enough that no write finds room in the last page of a file.
const std::string kLongText(24 * 1024, 'T');

// The text ends with message 1170 naming a file below `folder` and the reason.
::testing::AssertionResult NamesFileAndReason(const std::string& text, const std::string& folder,
                                              test::FailureReason reason) {
  const size_t blank = text.rfind("\n\n");
  if (blank == std::string::npos)
    return ::testing::AssertionFailure() << "no file and reason in: " << text;
  const std::string tail = text.substr(blank + 2);
  // The line for a stand-in file: the parts around the file are fixed.
  const std::string model = test::FailureLine("\x01", reason);
  const std::string before = model.substr(0, model.find('\x01'));
  const std::string after = model.substr(model.find('\x01') + 1);
  if (tail.size() < before.size() + after.size() || tail.compare(0, before.size(), before) != 0 ||
      !tail.ends_with(after))
    return ::testing::AssertionFailure() << "not the line of the file and reason: " << text;
  const std::string file = tail.substr(before.size(), tail.size() - before.size() - after.size());
  if (file.compare(0, folder.size(), folder) != 0)
    return ::testing::AssertionFailure() << file << " is no file of " << folder;
  return ::testing::AssertionSuccess();
}

// A book with recipes on the small disk, and the reference tables beside it.
struct World {
  explicit World(const std::string& parent, const std::string& language) : b("Test", parent) {
    if (language != "DE") b.env.LoadLanguage(language);
    for (int i = 1; i <= 3; ++i) {
      REZBLOCK r = test::RichRecipe(i);
      r.title = "Rezept " + std::to_string(i);
      b.AddRecipe(r);
    }
  }
  test::BookEnv b;
  UnitTable units;
  CategoryTable categories;
  IngredientCatalogue ingredients;
  KeyFigureChoice figures;
};

struct SaveCase {
  const char* what;
  std::function<void(World&)> prepare;  // with room on the disk
  std::function<bool(World&)> save;     // on the full disk: true when it reported success
  // The files whose bytes must stay as they were.
  std::function<std::vector<std::string>(World&)> kept;
};

std::vector<std::string> BookFiles(World& w) {
  return {w.b.File("Test", ".bok"), w.b.File("Test", ".idx"), w.b.File("Test", ".inf")};
}

const SaveCase kSaves[] = {
    {"new recipe", nullptr,
     [](World& w) {
       REZBLOCK r = test::RichRecipe(9);
       r.text = kLongText;
       int32_t offset = 0, length = 0;
       return w.b.store.WriteRezBlock("", r, offset, length);
     },
     BookFiles},
    {"import", nullptr,
     [](World& w) {
       BookAppender appender(w.b.store);
       if (!appender.Open("Test")) return false;
       REZBLOCK r = test::RichRecipe(20);
       r.text = kLongText;
       REZINDEX entry = test::BookEnv::EntryFor(r, 0, 0);
       const bool ok = appender.Append(r, entry);
       return appender.Close() && ok;
     },
     [](World& w) { return std::vector<std::string>{w.b.File("Test", ".bok")}; }},
    {"compression", nullptr,
     [](World&) {
       BookCompression c;
       return c.ReorgKBook("Test") == CompressionOutcome::kDone;
     },
     BookFiles},
    {"index rebuild", nullptr, [](World& w) { return w.b.store.RebuildIndex(); }, BookFiles},
    {"new book", nullptr,
     [](World& w) {
       KBOOK book;
       book.name = "Noch eins";
       return w.b.books.CreateKBook(book);
     },
     BookFiles},
    {"book renamed", nullptr,
     [](World& w) { return w.b.books.RenameKBookFiles("Test", "Umbenannt"); }, BookFiles},
    {"units",
     [](World& w) {
       test::WriteAll(w.units.FilePath(), "g  gramm#\r\nkg Kilogramm#\r\n");
       ASSERT_TRUE(w.units.ReadEinheiten());
     },
     [](World& w) {
       w.units.units.push_back(w.units.units.front());
       w.units.units.back().name = "mg";
       w.units.units.back().plural = std::string(kLongText.size(), 'm');
       return w.units.WriteEinheiten();
     },
     [](World& w) { return std::vector<std::string>{w.units.FilePath()}; }},
    {"categories",
     [](World& w) {
       w.categories.gatt = {{"Suppen", "", 1, REZGATT::kMain, {}}};
       ASSERT_TRUE(w.categories.WriteGattungen());
     },
     [](World& w) {
       w.categories.gatt.push_back(
           {std::string(kLongText.size(), 'V'), "", 13, REZGATT::kFree, {}});
       return w.categories.WriteGattungen();
     },
     [](World& w) { return std::vector<std::string>{w.categories.FilePath()}; }},
    {"ingredients",
     [](World& w) {
       test::WriteAll(w.ingredients.FilePath(),
                      "Zucker##1#400#K#g~EL~#N" + std::string(48, ' ') + "#K###0\r\n");
       ASSERT_TRUE(w.ingredients.ReadZutaten());
     },
     [](World& w) {
       for (int i = 0; i < 2000; ++i) {
         w.ingredients.zutaten.push_back(w.ingredients.zutaten.front());
         w.ingredients.zutaten.back().plural = "Zutat " + std::to_string(i);
       }
       return w.ingredients.WriteZutaten();
     },
     [](World& w) { return std::vector<std::string>{w.ingredients.FilePath()}; }},
    // A file cut inside its last line is kept as a copy before it is written over: without
    // room for the copy the save stops, naming the copy and the reason.
    {"ingredients in a damaged file",
     [](World& w) {
       test::WriteAll(w.ingredients.FilePath(), "Salz\r\nZucker##1#40");
       ASSERT_TRUE(w.ingredients.ReadZutaten());
     },
     [](World& w) { return w.ingredients.WriteZutaten(); },
     [](World& w) { return std::vector<std::string>{w.ingredients.FilePath()}; }},
    {"key figures",
     [](World& w) {
       w.figures.AddKeyFigure(w.figures.MakeGeneralFigure(kFigureCosts));
       ASSERT_TRUE(w.figures.SaveKenndaten());
     },
     [](World& w) {
       for (int i = 0; i < 500; ++i)
         w.figures.AddKeyFigure(w.figures.MakeGeneralFigure(kFigureCosts));
       return w.figures.SaveKenndaten();
     },
     [](World& w) { return std::vector<std::string>{w.figures.FilePath()}; }},
    {"portion units",
     [](World&) {
       ASSERT_TRUE(PortionUnits::SavePortionUnits({"Personen",
                                                   "St\xFC"
                                                   "ck"}));
     },
     [](World&) {
       return PortionUnits::SavePortionUnits({"Personen",
                                              "St\xFC"
                                              "ck",
                                              kLongText});
     },
     [](World&) { return std::vector<std::string>{PortionUnits::FilePath()}; }},
};

TEST(FailureMessages, EverySaveOnAFullDiskNamesTheFileAndTheReason) {
  for (const char* language : {"DE", "EN"}) {
    for (const SaveCase& c : kSaves) {
      SCOPED_TRACE(std::string(language) + ": " + c.what);
      test::TmpfsMount disk(6 << 20);
      if (!disk.Mounted()) GTEST_SKIP() << disk.SkipReason();
      World w(disk.Path(), language);
      if (c.prepare) c.prepare(w);
      std::vector<std::pair<std::string, std::string>> before;
      for (const std::string& file : c.kept(w)) before.emplace_back(file, test::ReadAll(file));
      ASSERT_TRUE(disk.Fill());
      w.b.env.messages.shown.clear();
      EXPECT_FALSE(c.save(w)) << "reported done on a full disk";
      ASSERT_FALSE(w.b.env.messages.shown.empty()) << "a failure nobody was told of";
      for (const auto& shown : w.b.env.messages.shown)
        EXPECT_TRUE(NamesFileAndReason(shown.text, disk.Path(), test::kDiskFull));
      for (const auto& [file, bytes] : before) EXPECT_EQ(test::ReadAll(file), bytes) << file;
      disk.Free();
    }
  }
}

}  // namespace
}  // namespace tav

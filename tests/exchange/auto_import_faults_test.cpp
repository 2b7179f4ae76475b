// The watched folder's import killed before any one file change: the next run imports every
// recipe of the file once (never again those the book took already) and puts the file away.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "exchange/auto_import.h"
#include "import_test_support.h"
#include "platform/paths.h"
#include "recipedb/kill_points.h"
#include "services/options_store.h"

namespace tav {
namespace {

// A watched folder holding one Meal-Master file of a few recipes, imported into "Ziel" and
// renamed ".OK" afterwards.
struct WatchedFolder : test::ImportEnv {
  WatchedFolder() {
    ctx().options->SetParaString(43, "Ziel");
    ctx().options->SetParaBool(44, false);
    MakeDirs(AutoImport::WatchedFolder());
    test::WriteAll(AutoImport::WatchedFolder() + "rezepte.mm",
                   test::ReadAll(test::Fixture("mealmaster_cp437_crlf.mm")));
  }
  // A fresh run over the folder, as the next start makes it.
  void RunAgain() {
    AutoImport next;
    next.importFile = [this](const std::string& file, const std::string& book, int stored) {
      return importer.ImportFileIntoBook(file, book, stored);
    };
    next.RunAutoImport();
  }
  std::map<std::string, int> Titles() {
    std::map<std::string, int> titles;
    for (const REZINDEX& e : Entries("Ziel"))
      if (e.deleted == 0) ++titles[e.Title()];
    return titles;
  }
};

TEST(AutoImportFaults, AKilledRunNeverImportsARecipeTwice) {
  std::map<std::string, int> whole;
  test::ForEachKillPoint<WatchedFolder>(
      [](WatchedFolder& w) { return [&w] { w.RunAgain(); }; },
      [&whole](WatchedFolder& w, int step) {
        if (step < 0) {
          whole = w.Titles();
          ASSERT_FALSE(whole.empty());
          for (const auto& [title, count] : whole) EXPECT_EQ(count, 1) << title;
        } else {
          w.RunAgain();
        }
        EXPECT_EQ(w.Titles(), whole);
        EXPECT_FALSE(FileExists(AutoImport::WatchedFolder() + "rezepte.mm"));
        EXPECT_TRUE(FileExists(AutoImport::WatchedFolder() + "rezepte.mm.OK"));
        EXPECT_TRUE(AutoImport::ListWatchedFolder(0).empty());
      });
}

}  // namespace
}  // namespace tav

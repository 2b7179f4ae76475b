// An import killed before any one of its file changes: the target book opens with each imported
// recipe at most once, and an index rebuild brings back none whose entry was never written.
#include <gtest/gtest.h>

#include <map>

#include "import_test_support.h"
#include "platform/paths.h"
#include "recipedb/kill_points.h"

namespace tav {
namespace {

TEST(ImportKillPoints, AMealMasterFileIntoABook) {
  // What the whole import stores, title by title.
  test::WantedBook all;
  {
    test::ImportEnv reference;
    ASSERT_EQ(reference.ImportFixture("mealmaster_cp437_crlf.mm"), 2);
    for (const REZBLOCK& r : reference.Recipes("Ziel")) all.texts[r.title].insert(r.text);
  }
  ASSERT_EQ(all.texts.size(), 2u);
  test::ForEachKillPoint<test::ImportEnv>(
      [](test::ImportEnv& b) { return [&b] { b.ImportFixture("mealmaster_cp437_crlf.mm"); }; },
      [&all](test::ImportEnv& b, int step) {
        test::WantedBook want = all;
        if (step >= 0)
          for (const auto& [title, texts] : all.texts) want.optional.insert(title);
        test::ExpectBookOpensWhole(b, want);
      });
}

// The second recipe goes to a follow-on book: each book has its own marker, and a kill at any
// point leaves both books whole, the follow-on book's making included.
TEST(ImportKillPoints, AFileIntoABookAndItsFollowOnBook) {
  std::map<std::string, test::WantedBook> all;
  {
    test::ImportEnv reference;
    reference.env.Options().SetParaInt(74, 1);
    ASSERT_EQ(reference.ImportFixture("mealmaster_cp437_crlf.mm"), 2);
    for (const char* book : {"Ziel", "Ziel-2"})
      for (const REZBLOCK& r : reference.Recipes(book)) all[book].texts[r.title].insert(r.text);
  }
  ASSERT_EQ(all["Ziel"].texts.size(), 1u);
  ASSERT_EQ(all["Ziel-2"].texts.size(), 1u);
  test::ForEachKillPoint<test::ImportEnv>(
      [](test::ImportEnv& b) {
        b.env.Options().SetParaInt(74, 1);
        return [&b] { b.ImportFixture("mealmaster_cp437_crlf.mm"); };
      },
      [&all](test::ImportEnv& b, int step) {
        for (const char* book : {"Ziel", "Ziel-2"}) {
          SCOPED_TRACE(book);
          // The follow-on book is listed whole, with the id it was made with, or not at all.
          if (!test::ExpectListedWholeOrNotAtAll(b, book)) {
            EXPECT_GE(step, 0) << "no follow-on book after the whole run";
            continue;
          }
          b.env.Options().SetParaString(6, book);
          test::WantedBook want = all[book];
          if (step >= 0)
            for (const auto& [title, texts] : want.texts) want.optional.insert(title);
          test::ExpectBookOpensWhole(b, want);
        }
      });
}

// A run of three files, each file's recipes synced while the next one is read: a kill at any
// point leaves the book whole, each recipe at most once, and the recipes in it are those of the
// files' order up to some point (no file's recipes without those of the files before).
TEST(ImportKillPoints, AFileSyncedWhileTheNextIsRead) {
  const std::vector<std::vector<std::string>> files = {
      {"Eins", "Zwei"}, {"Drei"}, {"Vier", "Sieben", "Sechs"}};
  std::vector<std::string> order;
  test::WantedBook all;
  for (const auto& titles : files)
    for (const std::string& t : titles) {
      order.push_back(t);
      all.texts[t].insert(t + " kochen.");
    }
  test::ForEachKillPoint<test::ImportEnv>(
      [&](test::ImportEnv& b) {
        std::vector<std::string> paths;
        for (size_t i = 0; i < files.size(); ++i)
          paths.push_back(
              b.WriteSource("teil" + std::to_string(i) + ".mm", test::MealMasterRecipes(files[i])));
        return [&b, paths] {
          b.importer.clipboardSource = false;
          b.importer.files = paths;
          b.importer.StartImport();
        };
      },
      [&](test::ImportEnv& b, int step) {
        test::WantedBook want = all;
        if (step >= 0)
          for (const std::string& t : order) want.optional.insert(t);
        test::ExpectBookOpensWhole(b, want);
        std::vector<std::string> titles;
        for (const REZBLOCK& r : b.Recipes("Ziel")) titles.push_back(r.title);
        ASSERT_LE(titles.size(), order.size());
        EXPECT_EQ(titles, std::vector<std::string>(order.begin(), order.begin() + titles.size()));
      });
}

}  // namespace
}  // namespace tav

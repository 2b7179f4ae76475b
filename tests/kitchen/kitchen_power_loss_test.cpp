// A lost machine while the kitchen's files change: the whole data root is journalled, and each
// tree a loss could leave is put into a fresh one and read as the next start reads it. What was
// there stays; what was reported saved is there.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kitchen/lexicon/lexicon_files.h"
#include "kitchen/shopping/shopping_list.h"
#include "platform/file_change.h"
#include "recipedb/recipe_model.h"
#include "support/power_loss_run.h"
#include "support/test_env.h"

namespace tav {
namespace {

using test::PowerLossRun;

// A data root with a shopping list of one recipe and a lexicon of three entries.
struct KitchenRoot {
  KitchenRoot() {
    env.LoadLanguage("DE");
    env.Options();
    test::WriteAll(env.DataFolder() + "Kauflist.dat", "65533#17#-1#Zwiebelkuchen\r\n");
    test::WriteAll(lexicon.DataPath(),
                   "SAPLEX_1.00\r\n#\r\nB1\r\n>Blanchieren\r\nF0\r\nKurz kochen.\r\n#\r\n"
                   "B1\r\n>Legieren\r\nF0\r\nMit Eigelb binden.\r\n#\r\n"
                   "B2\r\n>Roux\r\nF0\r\nMehlschwitze.\r\n#\r\n");
  }
  std::string Root() const { return env.Root(); }
  std::vector<std::string> ShoppingTitles() const {
    ShoppingList list;
    list.LoadKaufList();
    std::vector<std::string> titles;
    for (const KAUFLIST& e : list.Entries()) titles.push_back(e.title);
    return titles;
  }
  std::multimap<std::string, std::string> Lexicon() const {
    std::vector<LEXINDEX> index;
    EXPECT_TRUE(lexicon.LoadLexiconIndex(index));
    std::multimap<std::string, std::string> live;
    for (const LEXINDEX& e : index) live.emplace(e.title, lexicon.ReadLexiconEntry(e).text);
    return live;
  }
  test::TestEnv env;
  LexiconFiles lexicon{env.DataFolder() + "DE/"};
};

std::string RootOf(KitchenRoot& k) {
  return k.Root();
}

TEST(KitchenPowerLoss, AnEntryAddedToTheShoppingList) {
  KitchenRoot k;
  const PowerLossRun run = test::RunUntilLoss(k.Root(), [] {
    ShoppingList list;
    list.LoadKaufList();
    REZINDEX e;
    e.SetTitle("Apfelstrudel");
    e.bookId = -2;
    e.number = 4;
    return list.AddToKaufList(e, 6);
  });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  const std::vector<std::string> before{"Zwiebelkuchen"}, added{"Zwiebelkuchen", "Apfelstrudel"};
  test::ForEachLoss<KitchenRoot>(run, RootOf, [&](KitchenRoot& fresh, bool after) {
    const std::vector<std::string> titles = fresh.ShoppingTitles();
    if (after)
      EXPECT_EQ(titles, added);
    else
      EXPECT_TRUE(titles == before || titles == added) << titles.size() << " entries";
  });
}

// The entry editor's order: the new version appended, then the old one marked. Neither may be
// lost on the way, and both are live only between the two steps.
TEST(KitchenPowerLoss, ANewAndAChangedLexiconEntry) {
  const std::multimap<std::string, std::string> old = {{"Blanchieren", "Kurz kochen."},
                                                       {"Legieren", "Mit Eigelb binden."},
                                                       {"Roux", "Mehlschwitze."}};
  struct Case {
    const char* name;
    bool changed;
  };
  for (const Case c : {Case{"a new entry", false}, Case{"a changed entry", true}}) {
    SCOPED_TRACE(c.name);
    KitchenRoot k;
    const PowerLossRun run = test::RunUntilLoss(k.Root(), [&k, &c] {
      std::vector<LEXINDEX> index;
      if (!k.lexicon.LoadLexiconIndex(index) || index.size() != 3) return false;
      const std::string title = c.changed ? "Legieren" : "Zimt";
      if (!k.lexicon.AppendLexiconEntry(1, title, {}, "Mit Eigelb und Sahne.")) return false;
      return !c.changed || k.lexicon.MarkLexiconEntryDeleted(index[1]);
    });
    ASSERT_TRUE(run.reported);
    std::multimap<std::string, std::string> wanted = old, both = old;
    if (c.changed) {
      wanted.find("Legieren")->second = "Mit Eigelb und Sahne.";
      both.emplace("Legieren", "Mit Eigelb und Sahne.");
    } else {
      wanted.emplace("Zimt", "Mit Eigelb und Sahne.");
      both = wanted;
    }
    test::ForEachLoss<KitchenRoot>(run, RootOf, [&](KitchenRoot& fresh, bool after) {
      const auto live = fresh.Lexicon();
      if (after)
        EXPECT_EQ(live, wanted);
      else
        EXPECT_TRUE(live == old || live == wanted || live == both) << live.size() << " entries";
    });
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tav

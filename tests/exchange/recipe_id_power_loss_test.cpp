// A lost machine while new recipes get their identifiers: the counter lives in the user
// settings (`user.ini`, "IDCounter"), which may lie far from the data root, and the records that
// carry its values in the book. Both trees are journalled together; whatever a loss leaves of
// them, the counter the next start reads stands at or above every value a surviving record
// carries, so no identifier is handed out twice.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "import_test_support.h"
#include "recipedb/record_file.h"
#include "recipes/recipe_edit.h"
#include "recipes/record_scan.h"
#include "services/dates.h"
#include "support/power_loss_run.h"

namespace tav {
namespace {

constexpr uint32_t kCounterBits = 0xFFFFF;

// The import's target book with the user settings in a settings folder of their own, outside
// the data root: "Tavolin/user.ini" below a folder of its own, holding the counter at 5000, or
// not there yet (the first write makes the folder).
struct IdWorld : test::ImportEnv {
  explicit IdWorld(bool settingsThere) {
    if (settingsThere)
      test::WriteAll(SettingsFolder() + "user.ini",
                     "[Software\\Brimo\\Tavolin\\Param]\nIDCounter=5000\n\n");
    settings = std::make_unique<IniSettingsStore>(SettingsFolder() + "user.ini", false);
    ctx().userSettings = settings.get();
  }
  ~IdWorld() { ctx().userSettings = &env.userSettings; }
  std::string SettingsFolder() const { return settingsParent.Path() + "Tavolin/"; }

  test::TempDir settingsParent;
  std::unique_ptr<IniSettingsStore> settings;
};
template <bool kSettingsThere>
struct IdWorldOf : IdWorld {
  IdWorldOf() : IdWorld(kSettingsThere) {}
};

// The counter values of every record in the book's record file, live or not.
std::multiset<uint32_t> CountersInBook(IdWorld& w) {
  std::multiset<uint32_t> counters;
  BookRecordScanner scan;
  if (!scan.Open(w.File("Ziel", ".bok"), false)) return counters;
  char* data = nullptr;
  int32_t length = 0;
  long long offset = 0;
  while (scan.Next(data, length, offset)) {
    REZBLOCK r;
    DecodeRecipeRecord(std::string_view(data, static_cast<size_t>(length)), r);
    counters.insert(static_cast<uint32_t>(r.recipeIdLow) & kCounterBits);
  }
  return counters;
}

// Two new recipes as the editor makes them: the identifier when the recipe is begun, the
// record when it is saved.
bool TwoRecipesFromTheEditor() {
  bool ok = true;
  for (const char* title : {"Linsensuppe", "K\xE4sesp\xE4tzle"}) {
    REZBLOCK r;
    ResetNewRecipe(r);
    FillNewRecipe(r);
    r.title = title;
    r.text = "Zwiebeln w\xFCrfeln und glasig d\xFCnsten.\n";
    EditedRecipeKey key;
    REZINDEX entry;
    ok = StoreEditedRecipe(r, key, entry) && ok;
  }
  return ok;
}

struct Case {
  const char* name;
  std::function<bool(IdWorld&)> op;
  int recipes;  // in the book once the operation has returned
};

const Case kCases[] = {
    {"two recipes from the editor", [](IdWorld&) { return TwoRecipesFromTheEditor(); }, 2},
    {"an import of a Meal-Master file",
     [](IdWorld& w) {
       return w.ImportFixture("mealmaster_numbered_steps_after_the_ingredients.mm") == 3;
     },
     3},
};

template <bool kSettingsThere>
void NoIdentifierTwiceAfterALoss() {
  using World = IdWorldOf<kSettingsThere>;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    World w;
    const test::PowerLossRun run = test::RunUntilLoss(
        std::vector<std::string>{w.Data(), w.settingsParent.Path()}, [&w, &c] { return c.op(w); });
    ASSERT_TRUE(run.reported);
    test::ForEachLossOfTrees<World>(
        run,
        [](World& fresh) {
          return std::vector<std::string>{fresh.Data(), fresh.settingsParent.Path()};
        },
        [&c](World& fresh, bool after) {
          const std::multiset<uint32_t> counters = CountersInBook(fresh);
          if (after) {
            EXPECT_EQ(counters.size(), static_cast<size_t>(c.recipes));
          }
          // The next start: its settings as the loss left them, and a recipe begun.
          ASSERT_TRUE(fresh.settings->Reload() || counters.empty());
          std::string stored;
          const bool there = fresh.settings->ReadString(kRegParam, "IDCounter", stored);
          for (const uint32_t k : counters) {
            ASSERT_TRUE(there) << "the counter is gone, a record with " << k << " is not";
            // Ahead of every identifier used, counted round: the counter wraps at 2^20 and
            // starts anywhere (a block reserved near the top ends past 0).
            const auto ahead = static_cast<uint32_t>(std::stoul(stored) - k) & kCounterBits;
            EXPECT_LT(ahead, kCounterBits / 2)
                << "a record's identifier " << k << " above the counter " << stored;
          }
          int32_t id[2];
          NewRecipeId(id);
          EXPECT_EQ(counters.count(static_cast<uint32_t>(id[0]) & kCounterBits), 0u)
              << "handed out again";
        });
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RecipeIdPowerLoss, TheSettingsFolderThere) {
  NoIdentifierTwiceAfterALoss<true>();
}

TEST(RecipeIdPowerLoss, TheSettingsFolderMadeByTheFirstWrite) {
  NoIdentifierTwiceAfterALoss<false>();
}

}  // namespace
}  // namespace tav

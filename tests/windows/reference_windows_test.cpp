// The category, units and ingredient windows own their tables: each reads its file when it is
// created and is the store the rest of the program reaches through ctx().
#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "recipedb/ui/category_dialog.h"
#include "recipedb/ui/ingredients_dialog.h"
#include "recipedb/ui/units_dialog.h"
#include "services/options_store.h"
#include "support/file_failure_text.h"
#include "support/test_env.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

// Each test starts with German set as the user's language, and Ship copies one shipped data file
// into this test's own Data/DE folder.
class ReferenceWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    env.userSettings.Write(kRegParam, "AktLanguage", "DE");
    env.Options();
  }
  void Ship(const std::string& name) {
    WriteAll(env.Root() + "Data/DE/" + name,
             ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/DE/" + name));
  }
  test::TestEnv env;
};

TEST_F(ReferenceWindows, EachWindowReadsItsTableWhenCreatedAndIsTheStore) {
  // The tables are copied before any window exists, because each window reads its file when it is
  // constructed.
  for (const char* f : {"Gattung.dat", "einheit.dat", "zutaten.dat"}) Ship(f);
  {
    // The windows live only in this block, so the checks after it see ctx() once they are
    // destroyed.
    TGattDlg gatt;
    TEinheitenDlg units;
    TZutatenDlg zutaten;
    EXPECT_TRUE(env.messages.shown.empty());
    ASSERT_EQ(ctx().categories, &gatt.categories);
    ASSERT_EQ(ctx().units, &units.units);
    ASSERT_EQ(ctx().ingredients, &zutaten.catalogue);

    std::string name;
    EXPECT_TRUE(ctx().categories->GetGattName(2, name));
    EXPECT_EQ(name, "Suppen");
    EXPECT_EQ(ctx().units->units.front().name, "Becher");  // sorted by name
    // The literal is split so that the hex escape ends at F6 and is not extended by the following
    // "ffel".
    std::string code =
        "Essl\xF6"
        "ffel";
    // UnitTextToCode replaces the unit's name in place with its code.
    EXPECT_TRUE(ctx().units->UnitTextToCode(code));
    EXPECT_EQ(code, "EL");
    REZZUTATEN z;
    EXPECT_EQ(ctx().ingredients->FindZutatForText("Zwiebeln", z), 1);
    EXPECT_EQ(z.pieceWeight, 80);
  }
  // Destroying the windows sets each ctx() table back to null.
  EXPECT_EQ(ctx().categories, nullptr);
  EXPECT_EQ(ctx().units, nullptr);
  EXPECT_EQ(ctx().ingredients, nullptr);
}

TEST_F(ReferenceWindows, MissingFilesLeaveEmptyTablesAndSayWhatIsMissing) {
  // A missing category file shows no message; only units and ingredients report theirs, in the
  // order the windows are created.
  TGattDlg gatt;  // no message for categories
  EXPECT_TRUE(env.messages.shown.empty());
  TEinheitenDlg units;
  TZutatenDlg zutaten;
  ASSERT_EQ(env.messages.shown.size(), 2u);
  // The missing files by name.
  EXPECT_EQ(env.messages.shown[0].text,
            test::FailureText(118, units.units.FilePath(), test::kNotThere));
  EXPECT_EQ(env.messages.shown[1].text,
            test::FailureText(114, zutaten.catalogue.FilePath(), test::kNotThere));
  // Each failed read leaves its table empty rather than stopping the window from being created.
  EXPECT_TRUE(gatt.categories.gatt.empty());
  EXPECT_TRUE(units.units.units.empty());
  EXPECT_TRUE(zutaten.catalogue.zutaten.empty());
}

}  // namespace
}  // namespace tav

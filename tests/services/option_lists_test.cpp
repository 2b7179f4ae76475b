// The lists kept with the options: nutrients stored with recipes, weight-chart parts, the book
// order of the duplicate search and the external tools.
#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "services/options_store.h"
#include "support/test_env.h"

namespace tav {
namespace {

std::string Param(test::TestEnv& env, const std::string& name) {
  return env.userSettings.Read(kRegParam, name, "<none>");
}

// The list is read from BLSRezStoff_0 upward and stops at the first -1, so index 3 stays out;
// saving writes a -1 after the last entry.
TEST(OptionLists, NutrientListIsWrittenWithItsEndMarkAndReadBack) {
  test::TestEnv env;
  env.userSettings.Write(kRegParam, "BLSRezStoff_0", "7");
  env.userSettings.Write(kRegParam, "BLSRezStoff_1", "2");
  env.userSettings.Write(kRegParam, "BLSRezStoff_2", "-1");
  env.userSettings.Write(kRegParam, "BLSRezStoff_3", "9");  // after the end: not read
  OptionsStore& o = env.Options();
  EXPECT_EQ(o.blsRezStoffe, (std::vector<int32_t>{7, 2}));
  o.SaveBlsRezStoffe({4});
  EXPECT_EQ(Param(env, "BLSRezStoff_0"), "4");
  EXPECT_EQ(Param(env, "BLSRezStoff_1"), "-1");
  o.LoadBlsRezStoffe();
  EXPECT_EQ(o.blsRezStoffe, (std::vector<int32_t>{4}));
  // GetNextRezStoff after the last entry answers -1.
  EXPECT_EQ(o.GetFirstRezStoff(), 4);
  EXPECT_EQ(o.GetNextRezStoff(4), -1);
}

TEST(OptionLists, WeightChartPartsAndTheirText) {
  test::TestEnv env;
  // Each sign and digit pair is one chart part, the digit giving its position and the sign whether
  // it shows; "-0" is part 1 at position 0, hidden.
  env.userSettings.Write(kRegParam, "GEWCHART", "+1-0+2+3+4+5");
  OptionsStore& o = env.Options();
  EXPECT_EQ(o.GetGewChartPos(0), 1);
  EXPECT_EQ(o.GetGewChartPos(1), 0);
  EXPECT_FALSE(o.GetGewChartVisible(1));
  EXPECT_TRUE(o.GetGewChartVisible(5));
  // Part numbers outside 0 to 5 give position 0 and hidden rather than failing.
  EXPECT_EQ(o.GetGewChartPos(6), 0);
  EXPECT_FALSE(o.GetGewChartVisible(6));
  EXPECT_FALSE(o.GetGewChartVisible(-1));
  // WeightChartText rebuilds the stored form from the parts, so the round trip returns the same
  // text.
  EXPECT_EQ(o.WeightChartText(), "+1-0+2+3+4+5");
}

// Fixture for the book order of the duplicate search: each test writes the AutoDelName and
// AutoDelNever pairs first, then loads the options and sets o, so the load sees those pairs.
class BookOrder : public ::testing::Test {
 protected:
  void Store(size_t n, const std::string& name, const std::string& never) {
    env.userSettings.Write(kRegParam, "AutoDelName" + std::to_string(n), name);
    env.userSettings.Write(kRegParam, "AutoDelNever" + std::to_string(n), never);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const AUTODELKBOOK& e : o->autoDelBooks) names.push_back(e.name);
    return names;
  }
  test::TestEnv env;
  OptionsStore* o = nullptr;
};

TEST_F(BookOrder, ReadUpToTheFirstEmptyNameWithTheMarkOnlyForOne) {
  Store(0, "Backen", "1");
  Store(1, "Suppen", "0");
  // Reading stops at the empty name in pair 3, so Reste is never listed.
  Store(2, "Salate", "2");
  Store(3, "", "1");
  Store(4, "Reste", "1");
  o = &env.Options();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Backen", "Suppen", "Salate"}));
  EXPECT_TRUE(o->autoDelBooks[0].neverDelete);
  EXPECT_FALSE(o->autoDelBooks[1].neverDelete);
  EXPECT_FALSE(o->autoDelBooks[2].neverDelete);  // only exactly 1 is set
}

TEST_F(BookOrder, CreatedBooksAreAppendedRenamedKeepTheirPlaceRemovedLeave) {
  Store(0, "Backen", "0");
  o = &env.Options();
  // With first argument 1, a book not yet listed is appended with the never-delete mark and the
  // given id; a later call for a listed name changes nothing.
  o->ChangeAutoDelBook(1, "Suppen", "", -1234);
  o->ChangeAutoDelBook(1, "Salate", "", -77);
  o->ChangeAutoDelBook(1, "Suppen", "", -9);  // already listed: nothing
  EXPECT_EQ(Names(), (std::vector<std::string>{"Backen", "Suppen", "Salate"}));
  EXPECT_TRUE(o->autoDelBooks[1].neverDelete);
  EXPECT_EQ(o->autoDelBooks[1].bookId, -1234);
  // With 2, the entry found under the old name takes the new name and keeps its place.
  o->ChangeAutoDelBook(2, "Suppen", "Eintoepfe");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Backen", "Eintoepfe", "Salate"}));
  // With 0, the entry is removed and the ones after it move up.
  o->ChangeAutoDelBook(0, "Backen", "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Eintoepfe", "Salate"}));
  // Stored as it stands; the pair after the last is gone, so a reload ends there.
  EXPECT_EQ(Param(env, "AutoDelName0"), "Eintoepfe");
  // Eintoepfe keeps the mark it got when it was created as Suppen.
  EXPECT_EQ(Param(env, "AutoDelNever0"), "1");
  EXPECT_EQ(Param(env, "AutoDelName1"), "Salate");
  // Removal rewrites the pairs from index 0 and deletes the pair past the new end.
  EXPECT_EQ(Param(env, "AutoDelName2"), "<none>");
  EXPECT_EQ(Param(env, "AutoDelNever2"), "<none>");
  o->LoadAutoDelBooks();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Eintoepfe", "Salate"}));
}

TEST_F(BookOrder, ChangesOfBooksThatAreNotListedWriteNothing) {
  Store(0, "Backen", "1");
  o = &env.Options();
  // An unchanged ChangeCount shows that removing or renaming a book that is not in the list leaves
  // the settings untouched.
  const int before = env.userSettings.ChangeCount();
  o->ChangeAutoDelBook(0, "Suppen", "");
  o->ChangeAutoDelBook(2, "Suppen", "Salate");
  EXPECT_EQ(env.userSettings.ChangeCount(), before);
}

TEST_F(BookOrder, ALookUpThatMissesLeavesTheCallersFlag) {
  o = &env.Options();
  bool never = true;
  // FindAutoDelBook returns the index of the entry with that book id, or kNoAutoDelBook, and
  // writes the flag only on a hit.
  EXPECT_EQ(o->FindAutoDelBook(-5, &never), kNoAutoDelBook);  // empty list
  EXPECT_TRUE(never);
  o->autoDelBooks = {{"A", -1, false}, {"B", -2, true}};
  never = false;
  EXPECT_EQ(o->FindAutoDelBook(-5, &never), kNoAutoDelBook);
  EXPECT_FALSE(never);  // not the last entry's mark
  EXPECT_EQ(o->FindAutoDelBook(-2, &never), 1);
  EXPECT_TRUE(never);
  EXPECT_EQ(o->FindAutoDelBook(-1, &never), 0);
  EXPECT_FALSE(never);
}

TEST_F(BookOrder, SyncDropsLostBooksAppendsNewOnesAndTakesTheIds) {
  Store(0, "Alt1", "0");
  Store(1, "Alt2", "0");
  Store(2, "Suppen", "0");
  Store(3, "Backen", "1");
  o = &env.Options();
  // Stored names missing from the given books (Alt1, Alt2) are dropped, those present keep their
  // stored order and take the new ids, and new names are appended in the given order with the mark
  // set.
  o->SyncAutoDelBooks({{"Backen", -10}, {"Neu", -11}, {"Suppen", -12}});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Suppen", "Backen", "Neu"}));
  EXPECT_EQ(o->autoDelBooks[0].bookId, -12);
  EXPECT_FALSE(o->autoDelBooks[0].neverDelete);
  EXPECT_EQ(o->autoDelBooks[1].bookId, -10);
  EXPECT_EQ(o->autoDelBooks[2].bookId, -11);
  EXPECT_TRUE(o->autoDelBooks[2].neverDelete);
  o->SyncAutoDelBooks({});  // no books at all: the order is left alone
  EXPECT_EQ(o->autoDelBooks.size(), 3u);
}

TEST(OptionLists, ToolsLoadUpToTheFirstGapAndSaveWithAnEndMark) {
  test::TestEnv env;
  // Tools are stored as Tool, ToolP and ToolC with the index for name, path and arguments; loading
  // stops at the first missing name, so Tool2 after the gap at 1 is not read.
  env.userSettings.Write(kRegParam, "Tool0", "Editor");
  env.userSettings.Write(kRegParam, "ToolP0", "/usr/bin/editor.exe");
  env.userSettings.Write(kRegParam, "ToolC0", "-n");
  env.userSettings.Write(kRegParam, "Tool2", "Rechner");
  OptionsStore& o = env.Options();
  o.LoadTools();
  ASSERT_EQ(o.tools.size(), 1u);
  EXPECT_EQ(o.tools[0], (EXTTOOL{"Editor", "/usr/bin/editor.exe", "-n"}));

  // Entries with an empty name are skipped on save, Tools gets the count, and an empty Tool name
  // after the last entry marks the end.
  o.SaveTools({{"", "/ignored", ""}, {"Notizen", "notes.txt", ""}});
  EXPECT_EQ(Param(env, "Tools"), "1");
  EXPECT_EQ(Param(env, "Tool0"), "Notizen");
  EXPECT_EQ(Param(env, "ToolP0"), "notes.txt");
  EXPECT_EQ(Param(env, "Tool1"), "");
  o.LoadTools();
  EXPECT_EQ(o.tools.size(), 1u);

  // Saving only an unnamed tool leaves Tool0 empty, which a load reads as no tools at all.
  o.SaveTools({{"", "", ""}});  // the only tool deleted
  EXPECT_EQ(Param(env, "Tool0"), "");
  o.LoadTools();
  EXPECT_TRUE(o.tools.empty());
}

TEST(OptionLists, AToolStartsEveryToolOfItsMenuTextAndReportsFailure) {
  test::TestEnv env;
  OptionsStore& o = env.Options();
  o.SaveTools({{"Zwei", "/opt/a.exe", "-x"},
               {"Eins", "https://example.org/", ""},
               {"Zwei", "/opt/b.exe", ""}});
  // Each tool with that menu text is started in list order with its own program and arguments, and
  // the call returns true.
  EXPECT_TRUE(o.StartTool("Zwei"));
  ASSERT_EQ(env.launcher.started.size(), 2u);
  EXPECT_EQ(env.launcher.started[0].program, "/opt/a.exe");
  EXPECT_EQ(env.launcher.started[0].arguments, "-x");
  EXPECT_EQ(env.launcher.started[1].program, "/opt/b.exe");
  // The path of this tool goes to the shell's open rather than to the launcher.
  EXPECT_TRUE(o.StartTool("Eins"));
  EXPECT_EQ(env.shell.opened.back(), "https://example.org/");
  // A name that matches no tool gives false, as does a launcher that fails.
  EXPECT_FALSE(o.StartTool("Drei"));
  env.launcher.succeed = false;
  EXPECT_FALSE(o.StartTool("Zwei"));
  o.SaveTools({{"Leer", "", ""}});
  EXPECT_FALSE(o.StartTool("Leer"));  // an empty path starts nothing
}

}  // namespace
}  // namespace tav

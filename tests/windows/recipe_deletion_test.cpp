// Deleting recipes whose book's index cannot be made durable (the disk refuses its sync), inside
// the whole program, offscreen, driven as the user drives it: the Delete key on the list, moving
// recipes to another book, deleting the marked ones, the duplicate search's automatic delete.
// A deletion is whole or not at all: the recipe's record, its shopping-list entry and the list
// change only once its index entry is on the disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <ostream>

#include "platform/file_change.h"
#include "recipes/ui/duplicate_search_dialog.h"
#include "services/options_store.h"
#include "support/file_failure_text.h"
#include "support/test_seams.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

using test::Dish;
using test::ReadAll;

class RecipeDeletion;

// A delete as the user starts it: `prepare` runs with the disk working, `act` with the index's
// sync refused.
struct DeleteCase {
  const char* name;
  std::function<void(RecipeDeletion&)> prepare, act;
  std::vector<std::string> gone;  // the titles the action deletes from "Kochbuch"
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.name;
}

class RecipeDeletion : public test::KitchenProgram,
                       public ::testing::WithParamInterface<DeleteCase> {
 public:
  using KitchenProgram::ClickRecipe;
  void SetUp() override {
    KitchenProgram::SetUp();
    // "Suppe" stands in both books; "Kochbuch" lists Gulasch, Pfannkuchen, Suppe.
    MakeBook({Dish("Suppe", 2, {}, "Kochen.")}, "Zweitbuch");
    MakeBook({Dish("Pfannkuchen", 4, {}, "Teig backen."), Dish("Suppe", 2, {}, "Kochen."),
              Dish("Gulasch", 6, {}, "Schmoren.")},
             "Kochbuch");
    env.userSettings.Write(kRegParam, "KBook", "Kochbuch");
    Start();
    env.messages.defaultAnswer = IDYES;  // every question of a delete answered Yes
    // Suppe and Gulasch onto the shopping list, through the main menu.
    ClickRecipe("Suppe");
    ClickRecipe("Gulasch", Qt::ControlModifier);
    ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "zurEinkaufsliste1"}));
    ASSERT_EQ(ShoppingEntries(), 2);
    env.messages.shown.clear();
  }
  void TearDown() override {
    test::SetSyncFault({});
    KitchenProgram::TearDown();
  }

  std::string Data() const { return env.DataFolder(); }
  int ShoppingEntries() const {
    const std::string bytes = ReadAll(Data() + "Kauflist.dat");
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  }
  // The deleted byte of the record that the book's index entry of that title names (-1: none).
  int RecordDeleted(const std::string& book, const std::string& title) const {
    int32_t counter = 0;
    std::vector<REZINDEX> entries;
    EXPECT_TRUE(ReadIndexFile(Data() + book + ".idx", counter, entries));
    const std::string records = ReadAll(Data() + book + ".bok");
    for (const REZINDEX& e : entries)
      if (e.Title() == title && e.offset + 5 < static_cast<int>(records.size()))
        return records[static_cast<size_t>(e.offset) + 5];
    return -1;
  }
  std::vector<std::string> LiveTitles(const std::string& book) const {
    std::vector<std::string> titles;
    for (const REZINDEX& e : IndexEntries(book)) titles.push_back(e.Title());
    std::sort(titles.begin(), titles.end());
    return titles;
  }
  std::vector<std::string> ListTitles() const {
    std::vector<std::string> titles;
    REZINDEX e;
    for (int row = 0; row < list->Count(); ++row)
      if (list->RowEntry(row, e)) titles.push_back(e.Title());
    return titles;
  }
  // Messages of that number, alone or followed by a file and a reason.
  int Said(int message) const {
    const std::vector<std::string> all = Messages();
    const std::string text = GetLangText(message);
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& m) {
      return m == text || m.rfind(text + "\n\n", 0) == 0;
    }));
  }
  // The message of a sync the disk refused, naming the file of the data folder.
  int SaidOfRefusedSync(int message, const std::string& file) const {
    const std::vector<std::string> all = Messages();
    return static_cast<int>(std::count(all.begin(), all.end(),
                                       test::FailureText(message, Data() + file, test::kIoError)));
  }
  void RefuseSyncsOf(const std::string& file) {
    test::SetSyncFault([file](std::string_view path) { return path.ends_with(file); });
  }
  // The duplicate search over every book, opened from the main menu and started with its
  // button; the question of the automatic delete is answered Yes.
  void RunDuplicateSearch() {
    ASSERT_TRUE(WhileModal(
        [] {
          ASSERT_TRUE(test::Click(DupesDlg->BookAllRdb));
          ASSERT_TRUE(test::Click(DupesDlg->OKBtn));
          ASSERT_TRUE(test::Click(DupesDlg->CloseBtn));
        },
        [] {
          EXPECT_TRUE(test::ClickMenuPath(MainFrm, {"Aktionen1", "MnDupeSearch"}));
        }));
  }
};

const std::vector<std::string> kAll = {"Gulasch", "Pfannkuchen", "Suppe"};

const DeleteCase kDeleteCases[] = {
    {"DeleteKey",
     [](RecipeDeletion& t) { t.ClickRecipe("Suppe"); },
     [](RecipeDeletion&) { test::PressKey(Qt::Key_Delete); },
     {"Suppe"}},
    {"MoveToAnotherBook",
     [](RecipeDeletion& t) {
       t.ClickRecipe("Suppe");
       t.ClickRecipe("Gulasch", Qt::ControlModifier);
     },
     [](RecipeDeletion&) {
       ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "MnMoveRez", "Zweitbuch"}));
     },
     {"Gulasch", "Suppe"}},
    {"DeleteMarked",
     [](RecipeDeletion& t) {
       t.ClickRecipe("Suppe");
       t.ClickRecipe("Gulasch", Qt::ControlModifier);
       ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Markierung1", "markRezept"}));
     },
     [](RecipeDeletion&) {
       ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Markierung1", "MnDelMarked"}));
     },
     {"Gulasch", "Suppe"}},
};

TEST_P(RecipeDeletion, ARefusedIndexSyncChangesNothingThatPointsAtTheRecipe) {
  const DeleteCase& c = GetParam();
  c.prepare(*this);
  env.messages.shown.clear();
  const std::string shopping = ReadAll(Data() + "Kauflist.dat");
  const std::vector<std::string> listed = ListTitles();
  RefuseSyncsOf("Kochbuch.idx");
  c.act(*this);
  test::SetSyncFault({});
  // Said once (the run stops at the first refusal) with the index and the reason, and no
  // shopping-list notice.
  EXPECT_EQ(Said(41), 1);
  EXPECT_EQ(SaidOfRefusedSync(41, "Kochbuch.idx"), 1);
  EXPECT_EQ(Said(215), 0);
  EXPECT_EQ(ListTitles(), listed);
  const auto unchanged = [&] {
    for (const std::string& title : c.gone) EXPECT_EQ(RecordDeleted("Kochbuch", title), 0) << title;
    EXPECT_EQ(LiveTitles("Kochbuch"), kAll);
    EXPECT_EQ(ReadAll(Data() + "Kauflist.dat"), shopping);
  };
  unchanged();
  // Nothing follows at the end of the program either.
  EndProgram();
  unchanged();
}

TEST_P(RecipeDeletion, WithTheDiskWorkingTheSameActionDeletesWithTheShoppingList) {
  const DeleteCase& c = GetParam();
  c.prepare(*this);
  env.messages.shown.clear();
  c.act(*this);
  EXPECT_EQ(Said(41), 0);
  EXPECT_EQ(Said(215), static_cast<int>(c.gone.size()));
  const std::vector<std::string> listed = ListTitles();
  for (const std::string& title : c.gone) {
    EXPECT_EQ(RecordDeleted("Kochbuch", title), 1) << title;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), title), 0) << title;
  }
  EXPECT_EQ(LiveTitles("Kochbuch").size(), kAll.size() - c.gone.size());
  EXPECT_EQ(ShoppingEntries(), 2 - static_cast<int>(c.gone.size()));
}

INSTANTIATE_TEST_SUITE_P(Actions, RecipeDeletion, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DuplicateDeletion : public RecipeDeletion {};

// The duplicate search deletes the current book's copy of "Suppe" (the second book comes first
// in its order): refused, nothing of it changes and no success is reported; run again with the
// disk working, the copy goes with its shopping-list entry.
TEST_F(DuplicateDeletion, TheAutomaticDeleteIsWholeOrNotAtAll) {
  ctx().options->autoDelBooks = {{"Zweitbuch", 0, false}, {"Kochbuch", 0, false}};
  const std::string shopping = ReadAll(Data() + "Kauflist.dat");
  RefuseSyncsOf("Kochbuch.idx");
  RunDuplicateSearch();
  test::SetSyncFault({});
  EXPECT_EQ(Said(41), 1);
  EXPECT_EQ(SaidOfRefusedSync(41, "Kochbuch.idx"), 1);
  EXPECT_EQ(Said(442), 0);
  EXPECT_EQ(Said(215), 0);
  EXPECT_EQ(RecordDeleted("Kochbuch", "Suppe"), 0);
  EXPECT_EQ(LiveTitles("Kochbuch"), kAll);
  EXPECT_EQ(ReadAll(Data() + "Kauflist.dat"), shopping);
  EXPECT_EQ(ListTitles(), (std::vector<std::string>{"Suppe", "Suppe"}));

  env.messages.shown.clear();
  RunDuplicateSearch();
  EXPECT_EQ(Said(442), 1);
  EXPECT_EQ(Said(215), 1);
  EXPECT_EQ(RecordDeleted("Kochbuch", "Suppe"), 1);
  EXPECT_EQ(LiveTitles("Kochbuch"), (std::vector<std::string>{"Gulasch", "Pfannkuchen"}));
  EXPECT_EQ(ShoppingEntries(), 1);
  EXPECT_EQ(LiveTitles("Zweitbuch"), std::vector<std::string>{"Suppe"});
}

// The copy in the other book is the one to go, and its index is the one the disk refuses.
TEST_F(DuplicateDeletion, TheAutomaticDeleteInAnotherBookIsWholeOrNotAtAll) {
  ctx().options->autoDelBooks = {{"Kochbuch", 0, false}, {"Zweitbuch", 0, false}};
  const std::string records = ReadAll(Data() + "Zweitbuch.bok");
  RefuseSyncsOf("Zweitbuch.idx");
  RunDuplicateSearch();
  test::SetSyncFault({});
  EXPECT_EQ(Said(41), 1);
  EXPECT_EQ(SaidOfRefusedSync(41, "Zweitbuch.idx"), 1);
  EXPECT_EQ(Said(442), 0);
  EXPECT_EQ(ReadAll(Data() + "Zweitbuch.bok"), records);
  EXPECT_EQ(LiveTitles("Zweitbuch"), std::vector<std::string>{"Suppe"});
  // The search result the list shows keeps both copies.
  EXPECT_EQ(ListTitles(), (std::vector<std::string>{"Suppe", "Suppe"}));
}

}  // namespace
}  // namespace tav

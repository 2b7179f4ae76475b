// The statistics window: book figures with waste and advice, recipes per main category, counts
// of the reference data, and compressing from the window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "platform/qt/qt_text.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "recipedb/category_table.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/index_file.h"
#include "recipedb/ingredient_catalogue.h"
#include "recipedb/record_file.h"
#include "recipedb/ui/reorg_dialog.h"
#include "recipedb/ui/statistics_dialog.h"
#include "recipedb/unit_table.h"
#include "services/tools_module.h"
#include "services/ui/lang_dialog.h"
#include "support/test_env.h"
#include "window_test_support.h"
#include "windows/user_actions.h"
#include "windows/user_gestures.h"
#include "windows/window_checks.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

// "Backen": 40 live entries, 2 deleted and 6 rewrites; "Suppen": 12 live in category 2.
class StatisticsWindow : public ::testing::Test {
 protected:
  // Each table reads its data from the language's copied reference files, and each is registered
  // in ctx() before the window is built, so the window is created only after every table is in
  // place.
  explicit StatisticsWindow(const std::string& lang = "DE") {
    language = std::make_unique<test::WindowLanguage>(env, lang);
    // The shipped category, unit and ingredient files are copied into the test root, so the tables
    // read real reference data for the chosen language.
    for (const char* f : {"Gattung.dat", "einheit.dat", "zutaten.dat"})
      WriteAll(env.Root() + "Data/" + lang + "/" + f,
               ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/" + lang + "/" + f));
    // Backen gets 40 live plus 2 deleted index entries (42 in all), and its first 6 entries are
    // rewrites. All of them are in category 1, and the book id is -100.
    Book("Backen", 40, 2, 6, 1, -100);
    Book("Suppen", 12, 0, 0, 2, -200);
    // The scan runs only after both books are on disk, so the list holds both of them.
    books.ScanKBooks();
    ctx().books = &books;
    categories.ReadGattungen();
    ctx().categories = &categories;
    units.ReadEinheiten();
    ctx().units = &units;
    ingredients.ReadZutaten();
    ctx().ingredients = &ingredients;
    dlg = std::make_unique<TStatistikDlg>();
  }
  // The window is destroyed first. Only then are the ctx() pointers cleared, before the tables
  // they point to go out of scope.
  ~StatisticsWindow() override {
    dlg.reset();
    ctx().books = nullptr;
    ctx().categories = nullptr;
    ctx().units = nullptr;
    ctx().ingredients = nullptr;
  }
  // `live` live and `deleted` deleted entries in category `cat`, rewrites spread over the first.
  void Book(const std::string& name, int live, int deleted, int rewrites, int cat, int16_t id) {
    // The index starts with its header. Then one raw REZINDEX record is appended per entry, so the
    // file layout follows the struct's layout in memory.
    std::string idx = NewIndexBytes();
    for (int i = 0; i < live + deleted; ++i) {
      REZINDEX e;
      e.SetTitle("Rezept " + std::to_string(i));
      e.number = i + 1;
      // Entries from index `live` on are marked deleted. For Backen's 40 and 2, that is the
      // entries numbered 41 and 42.
      e.deleted = i >= live ? 1 : 0;
      e.rewriteCount = static_cast<uint8_t>(i < rewrites ? 1 : 0);
      e.categories[0] = static_cast<uint16_t>(cat);
      idx.append(reinterpret_cast<const char*>(&e), sizeof e);
    }
    const std::string data = env.DataFolder();
    ASSERT_TRUE(WriteFileAtomic(data + name + ".bok", TextModeRecordFileHeader()));
    ASSERT_TRUE(WriteFileAtomic(data + name + ".idx", idx));
    // The second line of the .inf holds the id as an unsigned 16-bit number, so -100 is written as
    // 65436.
    ASSERT_TRUE(WriteTextLines(data + name + ".inf",
                               {"", std::to_string(static_cast<uint16_t>(id)), "1", ""}));
  }
  // A cell that has no item reads as an empty string instead of crashing.
  std::string Cell(QTableWidget* g, int row, int column) const {
    const QTableWidgetItem* item = g->item(row, column);
    return item ? fromQ(item->text()) : std::string();
  }
  // This returns -1 when no row's first column holds the name.
  int GattRow(const std::string& name) const {
    for (int r = 0; r < dlg->GattGrd->rowCount(); ++r)
      if (Cell(dlg->GattGrd, r, 0) == name) return r;
    return -1;
  }

  test::TestEnv env;
  CookbookList books;
  CategoryTable categories;
  UnitTable units;
  IngredientCatalogue ingredients;
  std::unique_ptr<test::WindowLanguage> language;
  std::unique_ptr<TStatistikDlg> dlg;
};

TEST_F(StatisticsWindow, FiguresOfEveryBookWithWasteAndAdvice) {
  EXPECT_TRUE(dlg->WaitTxt->isVisibleTo(dlg.get()));
  EXPECT_FALSE(dlg->OKBtn->isVisibleTo(dlg.get()));
  // Until ComputeStatistics runs, the wait text shows and OK is hidden; afterwards it is the other
  // way round.
  dlg->ComputeStatistics();
  EXPECT_FALSE(dlg->WaitTxt->isVisibleTo(dlg.get()));
  EXPECT_TRUE(dlg->OKBtn->isVisibleTo(dlg.get()));
  ASSERT_EQ(dlg->DBGrd->rowCount(), 3);
  EXPECT_EQ(fromQ(dlg->DBGrd->horizontalHeaderItem(4)->text()), GetLangText(193));
  // Waste is deleted plus rewritten entries against live ones. Backen has 8 of 40, giving 20 %,
  // and the total has 8 of 52, giving 15 %. Suppen has none, so it gets the other advice text (209
  // instead of 210).
  const std::vector<std::string> total = {GetLangText(195), "52", "2", "6", "15 %",
                                          GetLangText(210)};
  const std::vector<std::string> backen = {"Backen", "40", "2", "6", "20 %", GetLangText(210)};
  const std::vector<std::string> suppen = {"Suppen", "12", "0", "0", "0 %", GetLangText(209)};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(Cell(dlg->DBGrd, 0, c), total[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(Cell(dlg->DBGrd, 1, c), backen[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(Cell(dlg->DBGrd, 2, c), suppen[static_cast<size_t>(c)]) << c;
  }
  // Category 1 carries Backen's 42 entries, deleted ones included.
  std::string name1, name2;
  ASSERT_TRUE(categories.GetGattName(1, name1));
  ASSERT_TRUE(categories.GetGattName(2, name2));
  ASSERT_NE(GattRow(name1), -1);
  EXPECT_EQ(Cell(dlg->GattGrd, GattRow(name1), 1), "42");
  EXPECT_EQ(Cell(dlg->GattGrd, GattRow(name2), 1), "12");
  EXPECT_EQ(Cell(dlg->GattGrd, GattRow(name2), 2), "2");
  int main = 0, sub = 0, free = 0, fixedUnits = 0, converting = 0, count = 0;
  categories.CountGattKinds(main, sub, free);
  units.CountUnitKinds(fixedUnits, converting);
  ingredients.CountZutaten(count);
  // The first figure is the two books. The next six come from the tables' own counting methods, so
  // the test does not depend on the size of the shipped files.
  const std::vector<int> others = {2, main, sub, free, fixedUnits, converting, count, 0, 0};
  for (int r = 0; r < 9; ++r) {
    // The row labels are the consecutive language texts 200 to 208.
    EXPECT_EQ(Cell(dlg->SonstGrd, r, 0), GetLangText(200 + r));
    EXPECT_EQ(Cell(dlg->SonstGrd, r, 1), std::to_string(others[static_cast<size_t>(r)])) << r;
  }
}

TEST_F(StatisticsWindow, ABookRowOffersItsCompressionAndTheWindowCountsAgain) {
  TReorgDlg reorg;
  dlg->ComputeStatistics();
  dlg->show();
  ASSERT_TRUE(test::ClickCell(dlg->DBGrd, 0, 0));
  // The totals row stands for no single book, so it offers no single compression.
  EXPECT_FALSE(dlg->reorgOneBtn->isVisibleTo(dlg.get()));  // the totals row
  ASSERT_TRUE(test::ClickCell(dlg->DBGrd, 1, 0));
  ASSERT_TRUE(dlg->reorgOneBtn->isVisibleTo(dlg.get()));
  // The button's caption puts the book name between texts 212 and 213.
  EXPECT_EQ(fromQ(dlg->reorgOneBtn->text()), GetLangText(212) + "Backen" + GetLangText(213));
  EXPECT_TRUE(test::WhileModal(
      [&] {
        EXPECT_TRUE(reorg.ExactRdb->isChecked());
        const QList<QListWidgetItem*> chosen = reorg.KBookLiBo->selectedItems();
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(fromQ(chosen[0]->text()), "Backen");
        // Rewriting the book while the compression window is open imitates its result. The figures
        // checked after it closes then show that the window recounted.
        Book("Backen", 40, 0, 0, 1, -100);  // as the compression leaves it
        reorg.reject();
      },
      [&] { EXPECT_TRUE(test::Click(dlg->reorgOneBtn)); }));
  EXPECT_EQ(Cell(dlg->DBGrd, 1, 2), "0");  // counted again after the compression window
  EXPECT_EQ(Cell(dlg->DBGrd, 1, 3), "0");
  EXPECT_TRUE(test::WhileModal(
      [&] {
        EXPECT_TRUE(reorg.AllRdb->isChecked());
        reorg.reject();
      },
      [&] { EXPECT_TRUE(test::Click(dlg->reorgAllBtn)); }));
  // Help opens the window's page and leaves the window open.
  TToolsMod tools;
  // Help goes through ctx().tools. The pointer is cleared right after the click, because `tools`
  // lives only on this stack.
  ctx().tools = &tools;
  EXPECT_TRUE(test::Click(dlg->HelpBtn));
  ctx().tools = nullptr;
  // The help page is taken from the language's Help folder; the shell fake records what it opened.
  EXPECT_EQ(test::LastOf(env.shell.opened), env.Root() + "Data/DE/Help/Dlg_Statis.htm");
  // "Schließen" takes the window away.
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(StatisticsWindow, Screenshot) {
  dlg->ComputeStatistics();
  dlg->show();
  // A book row is selected so the screenshot shows a chosen book.
  dlg->DBGrd->selectRow(1);
  test::Shot(dlg.get(), "statistics_DE");
  dlg->hide();
}

class StatisticsWindowEnglish : public StatisticsWindow {
 protected:
  // This is the same fixture on the English data. It checks that the totals row carries the
  // English label.
  StatisticsWindowEnglish() : StatisticsWindow("EN") {}
};

TEST_F(StatisticsWindowEnglish, Screenshot) {
  dlg->ComputeStatistics();
  dlg->show();
  EXPECT_EQ(Cell(dlg->DBGrd, 0, 0), "Total");
  test::Shot(dlg.get(), "statistics_EN");
  dlg->hide();
}

}  // namespace
}  // namespace tav

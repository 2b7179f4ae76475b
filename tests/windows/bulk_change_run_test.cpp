// The bulk change over a whole book inside the whole program, offscreen: its progress bar and
// its "Abbrechen" pressed while it runs, and the recipes it, copy and move cannot read, named.
// The books are written through the store before the start and read back from their files.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/ui/startup.h"
#include "platform/paths.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "recipes/ui/bulk_change_dialog.h"
#include "recipes/ui/recipe_list_box.h"
#include "recipes/ui/recipe_list_window.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/test_env.h"
#include "user_gestures.h"
#include "window_checks.h"
#include "window_test_support.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

class BulkChangeRun : public ::testing::Test {
 protected:
  test::TestEnv env;
  test::TempDir program;
  std::string savedProgram = ProgramFolder();
  TChooseRezDlg* list = nullptr;

  void TearDown() override {
    DestroyAllWindows();
    SetProgramFolder(savedProgram);
  }

  // The book `name` with recipes of these titles, each by "Oma Erna", stored as the import
  // stores them (as a real book of thousands comes to be).
  void WriteBook(const std::string& name, const std::vector<std::string>& titles) {
    std::vector<REZBLOCK> recipes;
    for (const std::string& title : titles) {
      REZBLOCK r;
      ClearRezBlock(r);
      r.title = title;
      r.createdBy = "Oma Erna";
      r.text = "Alles gut verr\xFChren und bei 180 Grad backen.\r\n";
      r.servings = 4;
      r.lines = {{"250", "g", "Mehl", "", 0, 0}, {"2", "", "Eier", "", 0, 0}};
      recipes.push_back(r);
    }
    test::BuildBookBeforeStart(env, name, recipes, true);
  }

  void Start(const std::string& current) {
    SetProgramFolder(program.Path());
    for (const char* file : {"GUI.klf", "Gattung.dat"})
      WriteAll(env.DataFolder() + "DE/" + file,
               ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/DE/" + file));
    env.userSettings.Write(kRegParam, "KBook", current);
    env.userSettings.Write(kRegParam, "ShowMode", "1");
    env.userSettings.Write(kRegParam, "AktLanguage", "DE");
    test::StartOrFail(env.messages);
    MainFrm->FormActivate();
    QApplication::processEvents();
    list = ChooseRezDlg;
    env.messages.shown.clear();
  }

  // The record of the entry at `position` made no record: its first byte is no longer '#'.
  void DamageRecord(const std::string& book, int position) {
    const std::string idx = ReadAll(env.DataFolder() + book + ".idx");
    REZINDEX e;
    std::memcpy(&e, idx.data() + 23 + 104 * position, sizeof e);
    std::string bok = ReadAll(env.DataFolder() + book + ".bok");
    bok[static_cast<size_t>(e.offset)] = 'X';
    WriteAll(env.DataFolder() + book + ".bok", bok);
  }

  // The creators of the book's live recipes, read back from its files.
  std::vector<std::string> Creators(const std::string& book) {
    TdbList reopened;
    TdbList* saved = ctx().dbList;
    RecipeListView* shown = ctx().recipeList;  // the window's list stays as it is
    ctx().dbList = &reopened;
    ctx().recipeList = nullptr;
    const std::string current = ctx().options->Str(6);
    ctx().options->SetParaString(6, book);
    EXPECT_TRUE(reopened.LoadBookIndex());
    std::vector<std::string> out;
    for (size_t i = 0; i < reopened.BookIndex().size(); ++i) {
      if (reopened.BookIndex()[i].deleted != 0) continue;
      REZBLOCK r;
      out.push_back(reopened.ReadRezBlock("", nullptr, static_cast<int>(i), r) ? r.createdBy
                                                                               : "(unread)");
    }
    ctx().options->SetParaString(6, current);
    ctx().dbList = saved;
    ctx().recipeList = shown;
    return out;
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : env.messages.shown) out.push_back(m.text);
    return out;
  }
};

std::vector<std::string> Titles(int n) {
  std::vector<std::string> titles;
  for (int i = 0; i < n; ++i) titles.push_back("K\xE4sekuchen Nr. " + std::to_string(1000 + i));
  return titles;
}

// "Abbrechen" clicked, or Esc pressed, while the run shows its progress: the run stops at the
// next recipe (the window lets events run every 256 recipes), the recipes before it are changed
// on the disk, every other one is as it was, and the message says how many of how many.
TEST_F(BulkChangeRun, StopPressedMidRunLeavesEachRecipeChangedOrAsItWas) {
  WriteBook(
      "Gro\xDF"
      "buch",
      Titles(1000));
  Start(
      "Gro\xDF"
      "buch");
  ASSERT_EQ(list->Count(), 1000);
  TMultiChangeDlg* dlg = MultiChangeDlg;
  dlg->ProgressAfterMs = 0;  // the bar from the first moment, so that it is there to be seen
  struct Case {
    const char* how;
    const char* author;
    std::function<void()> stop;
  };
  const std::vector<Case> cases = {
      {"Abbrechen clicked", "Bert", [&] { EXPECT_TRUE(test::Click(dlg->Button1)); }},
      {"Esc pressed", "Berta", [&] { QTest::keyClick(dlg, Qt::Key_Escape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    env.messages.shown.clear();
    dlg->show();
    ASSERT_TRUE(test::WhenActive(dlg));
    ASSERT_TRUE(test::ClickBox(dlg->AlleRecipesRdb));
    dlg->AutorEdt->clear();
    ASSERT_TRUE(test::TypeInto(dlg->AutorEdt, c.author));
    bool barShown = false;
    int stoppedAt = -1;
    const QMetaObject::Connection watch =
        QObject::connect(dlg->ProgressBar, &QProgressBar::valueChanged, dlg, [&](int value) {
          if (stoppedAt >= 0 || value < 256) return;
          barShown = dlg->ProgressBar->isVisible();
          stoppedAt = value;
          c.stop();
        });
    ASSERT_TRUE(test::Click(dlg->OKBtn));
    QObject::disconnect(watch);
    EXPECT_EQ(stoppedAt, 256);
    EXPECT_TRUE(barShown);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->ProgressBar->isVisible());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{FormatLangText(GetLangText(1360), {"256", "1000"})});
    const std::vector<std::string> creators = Creators(
        "Gro\xDF"
        "buch");
    ASSERT_EQ(creators.size(), 1000u);
    // The first 256 of the list (the same rows both times) changed, the others as they were.
    EXPECT_EQ(std::count(creators.begin(), creators.end(), c.author), 256);
    EXPECT_EQ(std::count(creators.begin(), creators.end(), "Oma Erna"), 744);
  }
  // Run to its end, the whole book changes and the usual message counts it.
  env.messages.shown.clear();
  dlg->show();
  ASSERT_TRUE(test::WhenActive(dlg));
  dlg->AutorEdt->clear();
  ASSERT_TRUE(test::TypeInto(dlg->AutorEdt, "Carla"));
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_EQ(Messages(), std::vector<std::string>{GetLangText(646) + "1000" + GetLangText(647)});
  const std::vector<std::string> creators = Creators(
      "Gro\xDF"
      "buch");
  EXPECT_EQ(std::count(creators.begin(), creators.end(), "Carla"), 1000);
}

// A recipe whose record cannot be read stays as it was and is named by its title: by the bulk
// change (beside the count of the others), and by copy and move into another book (the others
// go, it stays where it is).
TEST_F(BulkChangeRun, RecipesThatCannotBeReadAreNamed) {
  WriteBook("Zielbuch", {"Brot"});
  WriteBook("Hauptbuch", {"Apfelkuchen", "Birnenkuchen", "Zwetschgenkuchen"});
  DamageRecord("Hauptbuch", 1);  // Birnenkuchen
  Start("Hauptbuch");
  ASSERT_EQ(list->Count(), 3);
  const std::string damaged = FormatLangText(GetLangText(831), {"Hauptbuch"});
  const std::string named = FormatLangText(GetLangText(1361), {"1"}) + "\nBirnenkuchen";

  TMultiChangeDlg* dlg = MultiChangeDlg;
  dlg->show();
  ASSERT_TRUE(test::WhenActive(dlg));
  ASSERT_TRUE(test::ClickBox(dlg->AlleRecipesRdb));
  ASSERT_TRUE(test::TypeInto(dlg->AutorEdt, "Bert"));
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{damaged, named, GetLangText(646) + "2" + GetLangText(647)}));
  EXPECT_EQ(Creators("Hauptbuch"), (std::vector<std::string>{"Bert", "(unread)", "Bert"}));

  struct Case {
    const char* command;
    bool move;
  };
  for (const Case& c : {Case{"copy", false}, Case{"move", true}}) {
    SCOPED_TRACE(c.command);
    env.messages.shown.clear();
    for (int row = 0; row < list->Count(); ++row) list->ChooseLiBo->SetSelected(row, true);
    if (c.move)
      MainFrm->MNMoveRezClick("Zielbuch");
    else
      MainFrm->MNCopyRezClick("Zielbuch");
    EXPECT_EQ(Messages(), std::vector<std::string>{named});
  }
  // The two readable recipes went into the target by the copy and again by the move; the
  // damaged one never.
  const std::vector<std::string> target = Creators("Zielbuch");
  EXPECT_EQ(target.size(), 5u);
  EXPECT_EQ(std::count(target.begin(), target.end(), "(unread)"), 0);
  EXPECT_EQ(list->Count(), 1);  // the move left only the recipe it could not read
}

}  // namespace
}  // namespace tav

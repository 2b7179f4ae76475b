// The bulk change, and copy and move of many recipes, over a whole book inside the whole
// program, offscreen: their progress and "Abbrechen" pressed while they run, and the recipes
// they cannot read, named.
// The books are written through the store before the start and read back from their files.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/ui/startup.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "recipes/ui/bulk_change_dialog.h"
#include "recipes/ui/recipe_list_box.h"
#include "recipes/ui/recipe_list_window.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "services/ui/run_progress.h"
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

  void Start(const std::string& current, const std::string& lang = "DE") {
    SetProgramFolder(program.Path());
    for (const char* file : {"GUI.klf", "Gattung.dat"})
      WriteAll(env.DataFolder() + lang + "/" + file,
               ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/" + lang + "/" + file));
    env.userSettings.Write(kRegParam, "KBook", current);
    env.userSettings.Write(kRegParam, "ShowMode", "1");
    env.userSettings.Write(kRegParam, "AktLanguage", lang);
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
    std::vector<std::string> out;
    for (const auto& [title, creator] : LiveRecipes(book)) out.push_back(creator);
    return out;
  }

  // The titles and creators of the book's live recipes, read back from its files.
  std::vector<std::pair<std::string, std::string>> LiveRecipes(const std::string& book) {
    TdbList reopened;
    TdbList* saved = ctx().dbList;
    RecipeListView* shown = ctx().recipeList;  // the window's list stays as it is
    ctx().dbList = &reopened;
    ctx().recipeList = nullptr;
    const std::string current = ctx().options->Str(6);
    ctx().options->SetParaString(6, book);
    EXPECT_TRUE(reopened.LoadBookIndex());
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < reopened.BookIndex().size(); ++i) {
      if (reopened.BookIndex()[i].deleted != 0) continue;
      REZBLOCK r;
      const bool read = reopened.ReadRezBlock("", nullptr, static_cast<int>(i), r);
      out.emplace_back(read ? r.title : reopened.BookIndex()[i].Title(),
                       read ? r.createdBy : "(unread)");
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

// Copy and move of a thousand recipes into another book, "Abbrechen" clicked or Esc pressed
// in the run's progress window: the run stops at the next recipe, the recipes before it are
// in the target whole (on a move: gone from the source), every other one is where it was and
// nowhere else, and the message says how many of how many. Run to its end, a move takes every
// recipe and empties the list.
TEST_F(BulkChangeRun, CopyAndMoveStoppedMidRunLeaveEachRecipeWholeInItsBooks) {
  const std::string source =
      "Gro\xDF"
      "buch";
  WriteBook("Zielbuch", {"Brot"});
  WriteBook(source, Titles(1000));
  Start(source);
  ASSERT_EQ(list->Count(), 1000);
  TRunProgressDlg* dlg = RunProgressWindow();
  dlg->ShowAfterMs = 0;  // the window from the first moment, so that it is there to be seen
  struct Case {
    const char* how;
    bool move;
    std::function<void()> stop;
  };
  const std::vector<Case> cases = {
      {"copy, Abbrechen clicked", false, [&] { EXPECT_TRUE(test::Click(dlg->StopBtn)); }},
      {"move, Abbrechen clicked", true, [&] { EXPECT_TRUE(test::Click(dlg->StopBtn)); }},
      {"move, Esc pressed", true, [&] { QTest::keyClick(dlg, Qt::Key_Escape); }},
  };
  std::vector<std::string> inTarget = {"Brot"};  // titles, each once for every copy
  int inSource = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    env.messages.shown.clear();
    ASSERT_EQ(list->Count(), inSource);
    list->ChooseLiBo->SelectAll(true);
    std::vector<std::string> listed;
    REZINDEX e;
    for (int row = 0; row < list->Count(); ++row)
      if (list->RowEntry(row, e)) listed.push_back(e.Title());
    bool shown = false;
    int stoppedAt = -1;
    const QMetaObject::Connection watch =
        QObject::connect(dlg->ProgressBar, &QProgressBar::valueChanged, dlg, [&](int value) {
          if (stoppedAt >= 0 || value < 256) return;
          shown = dlg->isVisible();
          stoppedAt = value;
          c.stop();
        });
    if (c.move)
      MainFrm->MNMoveRezClick("Zielbuch");
    else
      MainFrm->MNCopyRezClick("Zielbuch");
    QObject::disconnect(watch);
    EXPECT_EQ(stoppedAt, 256);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{FormatLangText(GetLangText(c.move ? 1253 : 1252),
                                                      {"256", std::to_string(inSource)})});
    // The first 256 rows went, in the list's order.
    inTarget.insert(inTarget.end(), listed.begin(), listed.begin() + 256);
    if (c.move) inSource -= 256;
    EXPECT_EQ(list->Count(), inSource);
    std::vector<std::string> target, left;
    for (const auto& [title, creator] : LiveRecipes("Zielbuch")) target.push_back(title);
    for (const auto& [title, creator] : LiveRecipes(source)) left.push_back(title);
    std::sort(target.begin(), target.end());
    std::vector<std::string> wanted = inTarget;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(target, wanted);
    EXPECT_EQ(static_cast<int>(left.size()), inSource);
    // A moved recipe is in the target alone.
    if (c.move) {
      for (auto it = listed.begin(); it != listed.begin() + 256; ++it)
        EXPECT_EQ(std::count(left.begin(), left.end(), *it), 0) << *it;
    }
  }
  // Run to its end, the move takes the rest and says nothing.
  env.messages.shown.clear();
  list->ChooseLiBo->SelectAll(true);
  MainFrm->MNMoveRezClick("Zielbuch");
  EXPECT_EQ(Messages(), std::vector<std::string>());
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(LiveRecipes(source).size(), 0u);
  std::set<std::string> titles;
  for (const auto& [title, creator] : LiveRecipes("Zielbuch")) titles.insert(title);
  EXPECT_EQ(titles.size(), 1001u);  // every recipe of the book, and Brot
}

// The run's progress window as the user sees it mid-run, in German and in English: whole, every
// caption in the window's language, and its button stops the run.
TEST_F(BulkChangeRun, TheRunProgressWindowIsWholeInBothLanguages) {
  WriteBook("Zielbuch", {"Brot"});
  WriteBook("Quelle", Titles(600));
  for (const char* lang : {"DE", "EN"}) {
    SCOPED_TRACE(lang);
    Start("Quelle", lang);
    TRunProgressDlg* dlg = RunProgressWindow();
    dlg->ShowAfterMs = 0;
    list->ChooseLiBo->SelectAll(true);
    bool seen = false;
    const QMetaObject::Connection watch =
        QObject::connect(dlg->ProgressBar, &QProgressBar::valueChanged, dlg, [&](int value) {
          if (seen || value < 256 || !dlg->isVisible()) return;
          seen = true;
          EXPECT_EQ(fromQ(dlg->TitleTxt->text()), GetLangText(1250));
          test::Shot(dlg, std::string("run_progress_") + lang);
          EXPECT_TRUE(test::Click(dlg->StopBtn));
        });
    MainFrm->MNCopyRezClick("Zielbuch");
    QObject::disconnect(watch);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{FormatLangText(GetLangText(1252), {"256", "600"})});
    DestroyAllWindows();
  }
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

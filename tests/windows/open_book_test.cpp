// The open book written by other paths than the editor (the watched folder by its timer or its
// button, the quick import, copy and move, the duplicate search, the bulk change) with the
// default options: the recipe list shows what the book holds at once, and the editor's saves
// afterwards land on their own entries. The program is ended as the user ends it and the index
// file read afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <set>

#include "exchange/ui/auto_import_dialog.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "recipedb/index_file.h"
#include "recipes/ui/bulk_change_dialog.h"
#include "recipes/ui/duplicate_search_dialog.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/recipe_editor_window.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/book_write_watch.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

std::string MealMaster(const std::string& title) {
  return "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: " + title +
         "\r\n Categories: Salate\r\n      Yield: 2\r\n\r\n      1    Ei\r\n\r\nKochen.\r\n\r\n"
         "MMMMM\r\n";
}

class OpenBook : public test::KitchenProgram {
 protected:
  // The first start of a new installation: the default book is made and opened.
  void StartNewInstallation() {
    ASSERT_TRUE(env.userSettings.DeleteValue(kRegParam, "KBook"));
    Start();
    book = ctx().options->Str(6);
    ASSERT_FALSE(book.empty());
    ASSERT_EQ(ctx().books->Books().size(), 1u);
  }
  std::string Watched(const std::string& name) const { return env.Root() + "Auto-Import/" + name; }
  std::vector<std::string> ListTitles() const {
    std::vector<std::string> out;
    REZINDEX e;
    for (int row = 0; row < list->Count(); ++row)
      out.push_back(list->RowEntry(row, e) ? e.Title() : "?");
    std::sort(out.begin(), out.end());
    return out;
  }
  // Every entry of the open book's index file, deleted ones too.
  std::vector<REZINDEX> AllEntries() const {
    int32_t counter = 0;
    std::vector<REZINDEX> entries;
    EXPECT_TRUE(ReadIndexFile(env.DataFolder() + book + ".idx", counter, entries));
    return entries;
  }
  // The store's book index is the index file's, and the list shows its live entries (in search
  // mode the live hits, each as the index file holds it).
  void ExpectListIsTheBook() {
    const std::vector<REZINDEX> disk = AllEntries();
    const std::vector<REZINDEX>& memory = dbList->BookIndex();
    ASSERT_EQ(memory.size(), disk.size());
    std::vector<std::string> live;
    for (size_t i = 0; i < disk.size(); ++i) {
      EXPECT_EQ(memory[i].number, disk[i].number) << i;
      EXPECT_EQ(memory[i].offset, disk[i].offset) << i;
      EXPECT_EQ(memory[i].deleted, disk[i].deleted) << i;
      if (disk[i].deleted == 0) live.push_back(disk[i].Title());
    }
    if (!list->IsSearchMode()) {
      std::sort(live.begin(), live.end());
      EXPECT_EQ(ListTitles(), live);
      return;
    }
    REZINDEX hit;
    for (int row = 0; row < list->Count(); ++row) {
      ASSERT_TRUE(list->RowEntry(row, hit));
      if (hit.bookId != dbList->BookId()) continue;
      const auto it = std::find_if(disk.begin(), disk.end(),
                                   [&](const REZINDEX& e) { return e.number == hit.number; });
      ASSERT_NE(it, disk.end()) << hit.Title();
      EXPECT_EQ(it->deleted, 0) << hit.Title();
      EXPECT_EQ(it->offset, hit.offset) << hit.Title();
      EXPECT_EQ(it->Title(), hit.Title());
    }
  }
  // "Neues Rezept", the title typed, "Übernehmen".
  void NewRecipe(const QString& title) {
    ASSERT_TRUE(test::Click(MainFrm->MainToolBar->widgetForAction(MainFrm->Action("TBNew"))));
    ASSERT_TRUE(EditRezDlg->isVisible());
    ASSERT_TRUE(test::TypeInto(NEditDlg->TitelEdt, title));
    ASSERT_TRUE(test::TypeInto(NEditDlg->TextRtf, QStringLiteral("Kochen.")));
    ASSERT_TRUE(test::Click(EditRezDlg->OKBtn));
    ASSERT_FALSE(EditRezDlg->isVisible());
  }
  // F2 on the recipe in the list, the title changed, "Übernehmen".
  void ChangeTitle(const std::string& title, const QString& changed) {
    ClickRecipe(title);
    QTest::keyClick(list->ChooseLiBo, Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_TRUE(EditRezDlg->isVisible());
    ASSERT_EQ(EditRezDlg->WorkRecipe.title, title);
    ASSERT_TRUE(test::TypeInto(NEditDlg->TitelEdt, changed));
    ASSERT_TRUE(test::Click(EditRezDlg->OKBtn));
    ASSERT_FALSE(EditRezDlg->isVisible());
  }
  // After the end of the program: the index holds these live titles in this order, each entry
  // a number of its own, and no other entry.
  void ExpectIndex(const std::vector<std::string>& titles) {
    std::vector<std::string> got;
    std::set<int32_t> numbers;
    for (const REZINDEX& e : AllEntries()) {
      EXPECT_EQ(e.deleted, 0) << e.Title();
      got.push_back(e.Title());
      EXPECT_TRUE(numbers.insert(e.number).second) << "number " << e.number << " twice";
    }
    EXPECT_EQ(got, titles);
  }
  // The watched folder's import by its timer, or by "Auto-Import jetzt ausführen" in its window.
  void AutoImport(bool byTimer) {
    if (byTimer) {
      AutoImpDlg->AutoImpTimer->setInterval(20);
      QElapsedTimer t;
      t.start();
      while (FileExists(Watched("rezepte.mm")) && t.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
      }
      AutoImpDlg->AutoImpTimer->setInterval(3 * 60000);
    } else {
      ASSERT_TRUE(test::WhileModal(
          [] {
            EXPECT_TRUE(test::Click(AutoImpDlg->StartBtn));
            EXPECT_TRUE(test::Click(AutoImpDlg->IDCancelBtn));
          },
          [] {
            ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"FileMenu", "MnAutoImp"}));
          }));
    }
    ASSERT_FALSE(FileExists(Watched("rezepte.mm")));
  }

  std::string book;
};

// Option 43 names "Auto-Import", which no book is called, so the watched folder's recipes go
// into the first book, the one open. A new recipe and its change afterwards take entries of
// their own; the imported recipes stay.
TEST_F(OpenBook, TheWatchedFolderByItsTimerAndTheEditorKeepTheBookWhole) {
  StartNewInstallation();
  const test::BookWriteWatch watch(env.DataFolder());
  ASSERT_TRUE(MakeDirs(Watched("")));
  test::WriteAll(Watched("rezepte.mm"), MealMaster("Erstes Rezept") + MealMaster("Zweites Rezept"));
  AutoImport(true);
  EXPECT_EQ(ListTitles(), (std::vector<std::string>{"Erstes Rezept", "Zweites Rezept"}));
  ExpectListIsTheBook();
  NewRecipe(QStringLiteral("Neu"));
  ChangeTitle("Neu", QStringLiteral("Neu geaendert"));
  ExpectListIsTheBook();
  EndProgram();
  ExpectIndex({"Erstes Rezept", "Zweites Rezept", "Neu geaendert"});
  EXPECT_EQ(watch.Strays(), std::vector<std::string>{});
}

TEST_F(OpenBook, TheWatchedFolderByItsButtonAndTheEditorKeepTheBookWhole) {
  StartNewInstallation();
  const test::BookWriteWatch watch(env.DataFolder());
  ASSERT_TRUE(MakeDirs(Watched("")));
  test::WriteAll(Watched("rezepte.mm"), MealMaster("Erstes Rezept") + MealMaster("Zweites Rezept"));
  NewRecipe(QStringLiteral("Vorher"));
  AutoImport(false);
  EXPECT_EQ(ListTitles(), (std::vector<std::string>{"Erstes Rezept", "Vorher", "Zweites Rezept"}));
  ExpectListIsTheBook();
  ChangeTitle("Vorher", QStringLiteral("Vorher geaendert"));
  NewRecipe(QStringLiteral("Neu"));
  ChangeTitle("Neu", QStringLiteral("Neu geaendert"));
  EndProgram();
  ExpectIndex({"Vorher geaendert", "Erstes Rezept", "Zweites Rezept", "Neu geaendert"});
  EXPECT_EQ(watch.Strays(), std::vector<std::string>{});
}

// Each other path that writes the open book leaves its list as the book is, and the editor's
// save after it lands on its own entry. None of them changes a book's files but through the
// recipe store.
TEST_F(OpenBook, EveryOtherPathIntoTheOpenBookKeepsItsListTrue) {
  MakeBook({test::Dish("Zweitrezept", 2, {test::Line("1", "", "Ei")}, "Kochen.")}, "Zweitbuch");
  MakeBook({test::Dish("Pfannkuchen", 4, {test::Line("250", "g", "Mehl")}, "Backen."),
            test::Dish("Linsensuppe", 4, {test::Line("300", "g", "Linsen")}, "Kochen."),
            test::Dish("Pfannkuchen", 4, {test::Line("250", "g", "Mehl")}, "Backen."),
            test::Dish("Notiz", 1, {test::Line("1", "", "Ei")}, "Merken.")});
  Start();
  book = "Hausbuch";
  ctx().options->autoDelBooks = {{"Hausbuch", 0, false}, {"Zweitbuch", 0, true}};
  struct Path {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Path> paths = {
      {"quick import",
       [&] {
         env.clipboard.text = MealMaster("Aus der Zwischenablage");
         test::WhileModal([] {},  // the notice of the count
                          [] {
                            ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"FileMenu", "QuickImport"}));
                          });
       }},
      {"copy into the open book",
       [&] {
         ClickRecipe("Linsensuppe");
         ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "MnCopyRez", "Hausbuch"}));
       }},
      {"move out of the open book",
       [&] {
         ClickRecipe("Aus der Zwischenablage");
         ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "MnMoveRez", "Zweitbuch"}));
       }},
      {"duplicate search",
       [&] {
         env.messages.answers = {IDYES};  // the copies are deleted
         ASSERT_TRUE(test::WhileModal(
             [] {
               DupesDlg->BookAllRdb->setChecked(true);
               EXPECT_TRUE(test::Click(DupesDlg->OKBtn));
             },
             [] {
               ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Aktionen1", "MnDupeSearch"}));
             }));
         ASSERT_TRUE(list->IsSearchMode());  // the list shows the copies kept
         ExpectListIsTheBook();
         // Back to the whole book.
         ASSERT_TRUE(test::ChooseInCombo(list->GattLiBo, list->GattLiBo->itemText(0)));
       }},
      {"bulk change",
       [&] {
         ClickRecipe("Pfannkuchen");
         ASSERT_TRUE(test::WhileModal(
             [] {
               EXPECT_TRUE(test::TypeInto(MultiChangeDlg->StichwortEdt, QStringLiteral("neu")));
               EXPECT_TRUE(test::Click(MultiChangeDlg->OKBtn));
             },
             [] {
               ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Aktionen1", "MultidataChangeMnu"}));
             }));
       }},
  };
  std::string note = "Notiz";
  for (const Path& p : paths) {
    SCOPED_TRACE(p.what);
    const test::BookWriteWatch watch(env.DataFolder());
    p.act();
    EXPECT_EQ(watch.Strays(), std::vector<std::string>{});
    QApplication::processEvents();
    ExpectListIsTheBook();
    const std::string changed = "Notiz " + std::string(p.what);
    ChangeTitle(note, toQ(changed));
    note = changed;
    ExpectListIsTheBook();
  }
  EndProgram();
  std::multiset<std::string> live;
  std::set<int32_t> numbers;
  for (const REZINDEX& e : AllEntries()) {
    if (e.deleted != 0) continue;
    live.insert(e.Title());
    EXPECT_TRUE(numbers.insert(e.number).second) << "number " << e.number << " twice";
  }
  EXPECT_EQ(live, (std::multiset<std::string>{"Pfannkuchen", "Linsensuppe", note}));
}

// The ceiling of an index lowered to three entries while it lives, so that the books stay small.
struct CeilingOfThree {
  CeilingOfThree() { SetIndexCeilingBytes(IndexEntryPos(3)); }
  ~CeilingOfThree() { SetIndexCeilingBytes(0); }
};

std::vector<std::string> Sorted(std::vector<std::string> titles) {
  std::sort(titles.begin(), titles.end());
  return titles;
}

// An earlier build wrote five recipes into "Altbuch"; an index holds three here. Opened from
// the book menu, it lists the recipes of its first three entries and says so once, with its
// index, the entries it holds and the recipes shown. A delete is refused and said (1274), a
// copy out of it reaches the other book, and at the end both of its files are as they were.
TEST_F(OpenBook, ABookOfAnEarlierBuildPastTheCeilingOpensWithTheRecipesBelowIt) {
  const std::vector<std::string> titles = {"Apfelstrudel", "K\xF6nigsberger Klopse", "Linsensuppe",
                                           "Pfannkuchen", "R\xF6sti"};
  std::vector<REZBLOCK> old;
  for (const std::string& title : titles)
    old.push_back(test::Dish(title, 4, {test::Line("1", "", "Ei")}, "Kochen."));
  MakeBook(old, "Altbuch");
  MakeBook({test::Dish("Zwiebelkuchen", 4, {test::Line("500", "g", "Zwiebeln")}, "Backen.")});
  const CeilingOfThree ceiling;
  Start();
  book = "Altbuch";
  const std::string idx = env.DataFolder() + "Altbuch.idx", bok = env.DataFolder() + "Altbuch.bok";
  const std::string indexBefore = test::ReadAll(idx), recordsBefore = test::ReadAll(bok);

  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"KBMenu", "Altbuch"}));
  QApplication::processEvents();
  EXPECT_EQ(ListTitles(), Sorted({titles[0], titles[1], titles[2]}));
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            FormatLangText(GetLangText(1273), {NativePath(idx), "5", "3", "3"})});

  env.messages.shown.clear();
  env.messages.answers = {IDYES};  // the question before the delete
  ClickRecipe("Linsensuppe");
  test::PressKey(Qt::Key_Delete);
  QApplication::processEvents();
  ASSERT_FALSE(env.messages.shown.empty());
  EXPECT_EQ(env.messages.shown.back().text, FormatLangText(GetLangText(1274), {"Altbuch"}));
  EXPECT_EQ(ListTitles(), Sorted({titles[0], titles[1], titles[2]}));

  // A new recipe typed and taken is refused and said; the editor keeps it until the user drops
  // it (No to the question of its changes).
  env.messages.shown.clear();
  ASSERT_TRUE(test::Click(MainFrm->MainToolBar->widgetForAction(MainFrm->Action("TBNew"))));
  ASSERT_TRUE(EditRezDlg->isVisible());
  ASSERT_TRUE(test::TypeInto(NEditDlg->TitelEdt, QStringLiteral("Neues Gericht")));
  ASSERT_TRUE(test::TypeInto(NEditDlg->TextRtf, QStringLiteral("Kochen.")));
  ASSERT_TRUE(test::Click(EditRezDlg->OKBtn));
  EXPECT_TRUE(EditRezDlg->isVisible());
  EXPECT_EQ(Messages(), std::vector<std::string>{FormatLangText(GetLangText(1274), {"Altbuch"})});
  env.messages.answers = {IDNO};
  ASSERT_TRUE(test::Click(EditRezDlg->CancelBtn));
  ASSERT_FALSE(EditRezDlg->isVisible());

  // A move is refused before it copies anything, as its delete would be.
  env.messages.shown.clear();
  ClickRecipe("Apfelstrudel");
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "MnMoveRez", "Hausbuch"}));
  EXPECT_EQ(Messages(), std::vector<std::string>{FormatLangText(GetLangText(1274), {"Altbuch"})});
  ASSERT_EQ(IndexEntries("Hausbuch").size(), 1u);
  EXPECT_EQ(ListTitles(), Sorted({titles[0], titles[1], titles[2]}));

  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "MnCopyRez", "Hausbuch"}));
  std::vector<std::string> home;
  for (const REZINDEX& e : IndexEntries("Hausbuch")) home.push_back(e.Title());
  EXPECT_EQ(Sorted(home), Sorted({"Apfelstrudel", "Zwiebelkuchen"}));

  // Opened again in the session, the book says nothing more.
  env.messages.shown.clear();
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"KBMenu", "Hausbuch"}));
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"KBMenu", "Altbuch"}));
  QApplication::processEvents();
  EXPECT_EQ(ListTitles(), Sorted({titles[0], titles[1], titles[2]}));
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  // Its five live recipes do not fit an index: the rebuild from the menu writes none (1275).
  env.messages.answers = {IDYES};
  MainFrm->resize(1280, 860);  // a desktop's screen: the whole menu bar in view
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"HelpMenu", "DoNewIniz"}));
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                GetLangText(16), FormatLangText(GetLangText(1275), {NativePath(bok), "5", "3"})}));
  EXPECT_EQ(ListTitles(), Sorted({titles[0], titles[1], titles[2]}));
  EndProgram();
  EXPECT_TRUE(test::ReadAll(idx) == indexBefore);
  EXPECT_TRUE(test::ReadAll(bok) == recordsBefore);
}

// The rebuild from the menu at the ceiling's edge: a book of three recipes, two of them changed
// in the editor (their old versions stay in the record file, deleted), holds five records; the
// new index takes the three recipes, not the old versions, and opens whole.
TEST_F(OpenBook, TheRebuildFromTheMenuWritesNoIndexPastTheCeiling) {
  MakeBook({test::Dish("Apfelstrudel", 6, {test::Line("3", "", "\xC4pfel")}, "Backen."),
            test::Dish("R\xF6sti", 2, {test::Line("4", "", "Kartoffeln")}, "Braten."),
            test::Dish("Linsensuppe", 4, {test::Line("300", "g", "Linsen")}, "Kochen.")});
  const CeilingOfThree ceiling;
  Start();
  book = "Hausbuch";
  ChangeTitle("Apfelstrudel", QStringLiteral("Apfelstrudel mit Rosinen"));
  ChangeTitle("Linsensuppe", QStringLiteral("Linsensuppe mit Speck"));
  env.messages.shown.clear();
  env.messages.answers = {IDYES};
  MainFrm->resize(1280, 860);  // a desktop's screen: the whole menu bar in view
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"HelpMenu", "DoNewIniz"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{GetLangText(16), GetLangText(18)}));
  EXPECT_LE(FileSize(env.DataFolder() + "Hausbuch.idx"), IndexCeilingBytes());
  EXPECT_EQ(ListTitles(),
            Sorted({"Apfelstrudel mit Rosinen", "Linsensuppe mit Speck", "R\xF6sti"}));
  ExpectListIsTheBook();
  EndProgram();
  ExpectIndex({"R\xF6sti", "Apfelstrudel mit Rosinen", "Linsensuppe mit Speck"});
}

// Copy and move at the ceiling's edge with no limit of recipes per book (option 74 at 0): the
// target takes recipes up to the ceiling, the rest go into its follow-on book, and each opens
// from the book menu with all its recipes and no word.
TEST_F(OpenBook, CopyAndMoveAtTheCeilingGoOnInAFollowOnBook) {
  MakeBook({test::Dish("Gr\xFCne So\xDF"
                       "e",
                       4, {test::Line("1", "Bund", "Kr\xE4uter")}, "R\xFChren.")},
           "Ziel");
  MakeBook({test::Dish("Zwiebelkuchen", 4, {test::Line("500", "g", "Zwiebeln")}, "Backen."),
            test::Dish("Apfelstrudel", 6, {test::Line("3", "", "\xC4pfel")}, "Backen."),
            test::Dish("R\xF6sti", 2, {test::Line("4", "", "Kartoffeln")}, "Braten.")});
  const CeilingOfThree ceiling;
  Start();
  ctx().options->SetParaInt(74, 0);
  ClickRecipe("Zwiebelkuchen");
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "MnCopyRez", "Ziel"}));
  // The first fills "Ziel" to the ceiling, the second goes on in "Ziel-2".
  ClickRecipe("Apfelstrudel");
  ClickRecipe("R\xF6sti", Qt::ControlModifier);
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "MnMoveRez", "Ziel"}));
  EXPECT_EQ(ListTitles(), std::vector<std::string>{"Zwiebelkuchen"});
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  const std::vector<std::pair<std::string, std::vector<std::string>>> books = {
      {"Ziel",
       {"Apfelstrudel",
        "Gr\xFCne So\xDF"
        "e",
        "Zwiebelkuchen"}},
      {"Ziel-2", {"R\xF6sti"}},
  };
  for (const auto& [name, titles] : books) {
    SCOPED_TRACE(name);
    EXPECT_LE(FileSize(env.DataFolder() + name + ".idx"), IndexCeilingBytes());
    book = name;
    ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"KBMenu", name.c_str()}));
    QApplication::processEvents();
    EXPECT_EQ(ListTitles(), Sorted(titles));
    ExpectListIsTheBook();
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tav

// Damaged files met by the whole program: each made before the start, the program started as a
// user starts it, the window that shows the file opened and saved from as a user does, and then
// every file of the data root compared byte for byte with what it should be: the damaged file
// as it was or kept as "<file>.damaged" before anything was written over it, nothing written
// from what was not read, and a store read in another encoding saved with every row.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "app/ui/main_window.h"
#include "diary/ui/intake_tables_dialog.h"
#include "diary/ui/person_data_dialog.h"
#include "exchange/ui/export_dialog.h"
#include "exchange/ui/import_dialog.h"
#include "kitchen/ui/dealers_dialog.h"
#include "kitchen/ui/freezer_dialog.h"
#include "kitchen/ui/lexicon_chapters_dialog.h"
#include "kitchen/ui/lexicon_dialog.h"
#include "kitchen/ui/lexicon_entry_dialog.h"
#include "kitchen/ui/menu_course_dialog.h"
#include "nutrients/ui/filter_group_dialog.h"
#include "nutrients/ui/food_browser_dialog.h"
#include "recipedb/ui/units_dialog.h"
#include "recipes/ui/data_pane_window.h"
#include "recipes/ui/edit_standard_page_window.h"
#include "recipes/ui/key_figures_dialog.h"
#include "recipes/ui/portions_dialog.h"
#include "recipes/ui/recipe_editor_window.h"
#include "services/text_tools.h"
#include "services/ui/context_list_box.h"
#include "support/test_seams.h"
#include "windows/kitchen_program.h"
#include "windows/user_input.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;
using test::ReadAll;
using test::WriteAll;

// Frees whatever the FIFO at `path` holds up once `seconds` passed (a hang, which the test then
// reports instead of hanging): it opens the FIFO as a writer and closes it again, so a waiting
// open goes on and its read meets the end, over and over until the guard ends.
class FifoHangGuard {
 public:
  FifoHangGuard(const std::string& path, int seconds)
      : thread_([this, path, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
          while (!cv_.wait_until(lock, until, [this] { return done_; })) {
            freed_ = true;
            const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
          }
        }) {}
  ~FifoHangGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  FifoHangGuard(const FifoHangGuard&) = delete;
  FifoHangGuard& operator=(const FifoHangGuard&) = delete;
  bool Freed() const { return freed_; }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::atomic<bool> freed_{false};
  std::thread thread_;
};

class DamagedFilesProgram : public test::KitchenProgram {
 protected:
  void TearDown() override {
    test::SetFileChooser(nullptr);
    test::SetFilesChooser(nullptr);
    KitchenProgram::TearDown();
  }
  // The program started as the user starts it; what it said at the start is kept.
  void StartKeepingMessages() {
    env.userSettings.Write(kRegParam, "AktLanguage", "DE");
    test::StartOrFail(env.messages);
    MainFrm->FormActivate();
    QApplication::processEvents();
    list = ChooseRezDlg;
    if (AssistDlg && AssistDlg->isVisible()) test::ClickThroughWindow(AssistDlg->IDCanc);
  }
  // A run before the damage, as a user who has used the program: what a first start makes (the
  // version file, the books of the first start) is there, and the damage is all that differs.
  void RunOnceBefore() {
    StartKeepingMessages();
    EndProgram();
    env.messages.shown.clear();
  }
  std::string Data(const std::string& name) const { return env.DataFolder() + name; }
  // The data root's entry of a data folder file, as EveryFile names it.
  static std::string InRoot(const std::string& name) { return "Data/" + name; }
  bool Said(const std::string& text) const {
    for (const auto& m : env.messages.shown)
      if (m.text == text) return true;
    return false;
  }
  std::string AllSaid() const {
    std::string all;
    for (const auto& m : env.messages.shown) all += "\n  [" + m.text + "]";
    return all;
  }
};

// A record file that lost its last two bytes (the closing NUL bytes of the record saved last,
// its content all there), as a machine that lost power after a save leaves it: the start keeps
// the file as "<book>.bok.damaged", gives the record its bytes again and says so naming the
// record file and the record (1266); it is listed (a recipe opens), and a recipe saved from the
// editor is written after it. No other file changes. The record saved last is a recipe from the
// editor or a menu from the menu planner.
TEST_F(DamagedFilesProgram, ARecordFileTwoBytesShortKeepsItsLastRecord) {
  struct Case {
    const char* book;
    const char* last;                // the title of the record saved last
    std::function<void()> saveLast;  // how the user saved it
  };
  const auto newRecipe = [](const QString& title, const QString& text) {
    ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "NeuesRezept"}));
    ASSERT_NE(NEditDlg, nullptr);
    ASSERT_TRUE(test::TypeInto(NEditDlg->TitelEdt, title));
    ASSERT_TRUE(test::TypeInto(NEditDlg->TextRtf, text));
    ASSERT_TRUE(test::Click(EditRezDlg->OKBtn));
  };
  const Case cases[] = {
      {"Familie", "Rezept 0077 neu",
       [&] {
         newRecipe(QStringLiteral("Rezept 0077 neu"), QStringLiteral("Sch\u00e4len, kochen."));
       }},
      {"Feste", "Sonntagsmen\xFC",
       [] {
         ASSERT_TRUE(test::WhileModal(
             [] {
               EXPECT_TRUE(
                   test::TypeInto(MenuEditDlg->TitleEdt, QStringLiteral("Sonntagsmen\u00fc")));
               EXPECT_TRUE(test::TypeInto(MenuEditDlg->ServingEdt, QStringLiteral("6")));
               EXPECT_TRUE(test::Click(MenuEditDlg->OKBtn));
             },
             [] {
               ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "NewMenuMnu"}));
             }));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    MakeBook({Dish("Apfelkuchen", 4, {Line("500", "g", "\xC4pfel")}, "Backen."),
              Dish("Birnenkompott", 2, {Line("4", "", "Birnen")}, "Kochen.")},
             c.book);
    env.userSettings.Write(kRegParam, "KBook", c.book);
    env.messages.shown.clear();
    StartKeepingMessages();
    c.saveLast();
    EndProgram();
    ASSERT_TRUE(env.messages.shown.empty()) << AllSaid();
    const std::string bok = Data(std::string(c.book) + ".bok");
    const std::string whole = ReadAll(bok);
    const std::string cut = whole.substr(0, whole.size() - 2);
    ASSERT_EQ(whole.substr(whole.size() - 2), std::string(2, '\0'));
    WriteAll(bok, cut);
    test::FolderBytes expected = test::EveryFile(env.Root());

    StartKeepingMessages();
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              FormatLangText(GetLangText(1266), {bok, c.last, bok + ".damaged"})});
    EXPECT_EQ(ReadAll(bok + ".damaged"), cut);
    EXPECT_EQ(ReadAll(bok), whole);
    // The record saved last is listed; a recipe opens.
    ASSERT_EQ(list->Count(), 3);
    ASSERT_GE(RowOf(c.last), 0);
    if (std::string(c.book) == "Familie") {
      ClickRecipe(c.last);
      EXPECT_EQ(DataRezDlg->ShownRecipe.title, c.last);
      EXPECT_EQ(DataRezDlg->ShownRecipe.text, "Sch\xE4len, kochen.");
    }
    // A new recipe saved from the editor.
    newRecipe(QStringLiteral("Kartoffeln gekocht"), QStringLiteral("Kochen, abgie\u00dfen."));
    EXPECT_EQ(Messages().size(), 1u) << AllSaid();
    ASSERT_GE(RowOf("Kartoffeln gekocht"), 0);
    EndProgram();

    const std::string book = InRoot(c.book);
    expected[book + ".bok.damaged"] = cut;
    EXPECT_TRUE(
        test::HoldsEveryFile(env.Root(), expected, {"Tavolin.log", book + ".bok", book + ".idx"}));
    // The record file holds every record it held, the new one after them; the index names it.
    const std::string now = ReadAll(bok);
    ASSERT_GT(now.size(), whole.size());
    EXPECT_EQ(now.substr(0, whole.size()), whole);
    std::vector<std::string> titles;
    for (const REZINDEX& e : IndexEntries(c.book)) titles.push_back(e.Title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Apfelkuchen", "Birnenkompott", c.last,
                                                "Kartoffeln gekocht"}));
  }
}

// A nutrient table cut inside a line (a copy that stopped) is no table: the start says so with
// the file, and the filter-group window's "Schlie\u00dfen" writes no group file from it (a short
// table would write the user's group with most nutrients gone). No file changes.
TEST_F(DamagedFilesProgram, ANutrientTableCutInsideALineWritesNoFilterGroup) {
  const std::string fields = Data("DE/Fields.bls");
  const std::string sound = ReadAll(fields);
  const size_t lineEnd = sound.find("\r\n", sound.size() / 3);
  ASSERT_NE(lineEnd, std::string::npos);
  RunOnceBefore();
  WriteAll(fields, sound.substr(0, lineEnd + 2 + 4));  // four bytes into the next line
  const test::FolderBytes expected = test::EveryFile(env.Root());

  StartKeepingMessages();
  EXPECT_EQ(Messages(), (std::vector<std::string>{FormatLangText(GetLangText(1261), {fields}),
                                                  GetLangText(382)}));
  ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"BLS1", "BLSShowDlgMnu"}));
  ASSERT_TRUE(QTest::qWaitFor([] { return BLSMainDlg->isVisible(); }, 1000));
  ASSERT_TRUE(test::WhileModal(
      [] {
        // The user's group chosen where the window lists it, then the window closed.
        if (BLSFilterDlg->FiltGrpCoBo->findText(QStringLiteral("Mineralstoffe")) >= 0) {
          EXPECT_TRUE(
              test::ChooseInCombo(BLSFilterDlg->FiltGrpCoBo, QStringLiteral("Mineralstoffe")));
        }
        EXPECT_TRUE(test::Click(BLSFilterDlg->CloseBtn));
      },
      [] {
        test::ActivateForClick(BLSMainDlg);
        ASSERT_TRUE(test::ClickMenuItem(BLSMainDlg->MainMnu, BLSMainDlg->DefIStoffMnu));
      }));
  EndProgram();
  EXPECT_TRUE(test::HoldsEveryFile(env.Root(), expected, {"Tavolin.log"}));
}

// A store an editor saved as "Unicode" (UTF-16 with its mark), or whose end is NUL bytes: its
// window shows what the sound file shows, and the save keeps the file as "<file>.damaged" (said,
// 1076) before it writes it anew in the program's characters with every row, as the same save
// writes from the sound file. Nothing else changes: the persons keep their requirement rows in
// Users.dat, which the intake tables fill.
TEST_F(DamagedFilesProgram, AStoreInUtf16OrEndingInNulBytesIsSavedWithEveryRowAfterACopy) {
  // A person with requirement rows (without values of their own: the intake tables give them),
  // and the user's own dealers, as a user who has used both.
  WriteAll(Data("Users.dat"),
           "#\r\n>NAnna M\xFCller\r\n>G05031970\r\n>W70\r\n>H170\r\n>SF\r\n>TN\r\n"
           "GCAL#N\r\nVC#N\r\nMNA#J\r\nEPRO#N58.00\r\n#\r\n");
  env.userSettings.Write(kRegParam, "LastLogin", "Anna M\xFCller");
  WriteAll(Data("Haendler.dat"), ReadAll(Data("DE/Haendler.dat")));
  RunOnceBefore();
  struct Case {
    const char* file;                    // in the data folder
    std::function<void()> open;          // the window opened as the user opens it
    std::function<std::string()> shows;  // what the window shows of the file's rows
    std::function<void()> save;          // the save as the user makes it
    bool modal = true;                   // the window runs its own loop
  };
  const auto menu = [](const char* top, const char* item) {
    return [top, item] { ASSERT_TRUE(test::ClickMenuPath(MainFrm, {top, item})); };
  };
  const auto texts = [](const QListWidget* l) {
    std::string out;
    for (int r = 0; r < l->count(); ++r) out += fromQ(l->item(r)->text()) + "|";
    return out;
  };
  const auto cells = [](const QTableWidget* g) {
    std::string out;
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c)
        out += (g->item(r, c) ? fromQ(g->item(r, c)->text()) : std::string()) + "|";
    return out;
  };
  const auto combo = [](const QComboBox* b) {
    std::string out;
    for (int i = 0; i < b->count(); ++i) out += fromQ(b->itemText(i)) + "|";
    return out;
  };
  const std::vector<Case> cases = {
      {"StoffCalc.dat", menu("ErnaehrungMnu", "ZufuhrMnu"),
       [=] { return cells(ZufuhrDlg->StoffGrd) + combo(ZufuhrDlg->StoffChooseCoBo); },
       [] {
         ASSERT_TRUE(test::Click(ZufuhrDlg->OKBtn));
         // The person's data saved after it: the requirement rows the tables fill are all kept.
         ASSERT_TRUE(test::WhileModal(
             [] { ASSERT_TRUE(test::Click(PersDataDlg->OKBtn)); },
             [] {
               ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"ErnaehrungMnu", "StammdatenMnu"}));
             }));
       }},
      {"Users.dat", menu("ErnaehrungMnu", "StammdatenMnu"),
       [=] { return fromQ(PersDataDlg->NameEdt->text()) + "|" + cells(PersDataDlg->StoffGrd); },
       [] { ASSERT_TRUE(test::Click(PersDataDlg->OKBtn)); }},
      {"Haendler.dat", menu("Extras1", "ThekeMnu"), [=] { return texts(ThekeDlg->HaendlerLiBo); },
       [] { ASSERT_TRUE(test::Click(ThekeDlg->OKBtn)); }},
      {"DE/Portions.dat", menu("Extras1", "PortionsMnu"),
       [=] { return cells(PortionsDlg->PortionsGrd); },
       [] { ASSERT_TRUE(test::Click(PortionsDlg->OKBtn)); }},
      {"DE/Kenndaten.dat", menu("Extras1", "KennDatenMnu"),
       [] {
         std::string out;
         for (QTreeWidgetItemIterator it(KenndatenDlg->ShowDataTree); *it; ++it)
           out += fromQ((*it)->text(0)) + "|";
         return out;
       },
       [] { ASSERT_TRUE(test::Click(KenndatenDlg->OKBtn)); }},
      {"DE/Lexika.lbk", menu("Extras1", "InpLexBegriffe"),
       [=] { return texts(LexBookDlg->LBookLiBo); },
       [] {
         // A chapter renamed: clicked, its new name typed, taken over.
         QListWidget* chapters = LexBookDlg->LBookLiBo;
         const QList<QListWidgetItem*> found = chapters->findItems("Sonstiges", Qt::MatchExactly);
         ASSERT_EQ(found.size(), 1);
         ASSERT_TRUE(test::ClickCell(chapters, chapters->row(found[0])));
         ASSERT_TRUE(test::TypeInto(LexBookDlg->AktBookEdt, QStringLiteral("Allerlei")));
         ASSERT_TRUE(test::Click(LexBookDlg->overtakeBtn));
       }},
      {"DE/CoolBoxes.dat",
       [] {
         ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"FileMenu", "CoolMnu"}));
         ASSERT_TRUE(QTest::qWaitFor([] { return CoolDlg->isVisible(); }, 1000));
       },
       [=] { return combo(CoolDlg->SchrankCoBo) + combo(CoolDlg->FachChooseCoBo); },
       [] {
         // Closed by its menu, which saves it.
         test::ActivateForClick(CoolDlg);
         ASSERT_TRUE(test::ClickMenuItem(CoolDlg->MainMenu, CoolDlg->ExitMnu));
         ASSERT_TRUE(QTest::qWaitFor([] { return !CoolDlg->isVisible(); }, 1000));
       },
       false},
  };
  // `work` while the case's window is up.
  const auto inWindow = [](const Case& c, const std::function<void()>& work) {
    if (c.modal) return test::WhileModal(work, c.open);
    c.open();
    work();
    return true;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Data(c.file);
    const std::string original = ReadAll(path);
    ASSERT_FALSE(original.empty());
    // The same save from the sound file: what the window shows, what the save writes.
    StartKeepingMessages();
    std::string shown;
    ASSERT_TRUE(inWindow(c, [&] {
      shown = c.shows();
      c.save();
    }));
    EndProgram();
    ASSERT_TRUE(env.messages.shown.empty()) << AllSaid();
    ASSERT_NE(shown, "");
    const std::string saved = ReadAll(path);
    WriteAll(path, original);

    const std::pair<const char*, std::string> damages[] = {
        {"UTF-16", test::AsUtf16(original)},
        // The blocks a machine lost after the file grew: NUL bytes after the sound lines.
        {"NUL bytes at its end", original + std::string(4096, '\0')},
    };
    for (const auto& [form, damaged] : damages) {
      SCOPED_TRACE(form);
      WriteAll(path, damaged);
      test::FolderBytes expected = test::EveryFile(env.Root());
      StartKeepingMessages();
      EXPECT_TRUE(env.messages.shown.empty()) << AllSaid();
      ASSERT_TRUE(inWindow(c, [&] {
        EXPECT_EQ(c.shows(), shown);
        c.save();
      }));
      EXPECT_EQ(Messages(), std::vector<std::string>{
                                FormatLangText(GetLangText(1076), {path, path + ".damaged"})});
      EndProgram();
      expected[InRoot(c.file)] = saved;
      expected[InRoot(c.file) + ".damaged"] = damaged;
      EXPECT_TRUE(test::HoldsEveryFile(env.Root(), expected, {"Tavolin.log"}));
      WriteAll(path, original);
      (void)RemoveFile(path + ".damaged");
      env.messages.shown.clear();
    }
  }
}

// Users.dat empty (never written empty: a machine lost while it was replaced) or holding lines
// none of which is a person: the person's data command says the file and what is wrong with it,
// then that the diaries stay (1268), never "no person yet" (443). The persons' diaries and every
// other file stay as they are, whatever the person list that follows is left with.
TEST_F(DamagedFilesProgram, AUsersFileWithoutAPersonIsSaidWithItsReason) {
  WriteAll(Data("Konten/Anna/Weight.dat"), "05012024:073081,5#92#\r\n");
  env.userSettings.Write(kRegParam, "LastLogin", "Anna");
  RunOnceBefore();
  const std::string path = Data("Users.dat");
  struct Case {
    const char* name;
    std::string bytes;
    int said;
  } cases[] = {
      {"empty", "", 1260},
      {"lines, none a person", "Kalium ohne Raute\r\nNatrium ohne Raute\r\n", 1267},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(path, c.bytes);
    const test::FolderBytes expected = test::EveryFile(env.Root());
    env.messages.shown.clear();
    StartKeepingMessages();
    EXPECT_TRUE(env.messages.shown.empty()) << AllSaid();
    // The person list that follows the message, closed without a choice.
    (void)test::WhileModal(
        [] {},
        [] {
          ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"ErnaehrungMnu", "StammdatenMnu"}));
        });
    EXPECT_EQ(Messages(), std::vector<std::string>{FormatLangText(GetLangText(c.said), {path}) +
                                                   "\n\n" + GetLangText(1268)});
    EndProgram();
    EXPECT_TRUE(test::HoldsEveryFile(env.Root(), expected, {"Tavolin.log"}));
  }
}

// A page or index template whose end is NUL bytes (a machine lost after the template was edited)
// gives no export: the HTML export from the export window is refused with the file named
// (1264), and the pages an earlier export wrote stay as they were, as does every other file.
TEST_F(DamagedFilesProgram, ATemplateEndingInNulBytesGivesNoExportOverTheEarlierOne) {
  MakeBook({Dish("Apfelkuchen", 4, {Line("500", "g", "\xC4pfel")}, "Backen."),
            Dish("Zwiebelkuchen", 8, {Line("1", "kg", "Zwiebeln")}, "Schmoren, backen.")});
  test::SetFileChooser([this](std::string& name) {
    name = env.Root() + "Export/Rezepte.html";
    return true;
  });
  // The whole book exported as HTML from the export window, as the user starts it.
  const auto exportBook = [] {
    ASSERT_TRUE(test::WhileModal(
        [] {
          EXPECT_TRUE(test::Click(ExportDlg->mAllRezRdb));
          EXPECT_TRUE(test::Click(ExportDlg->mHTMLFmtRdb));
          EXPECT_TRUE(test::Click(ExportDlg->FileRdb));
          EXPECT_TRUE(test::Click(ExportDlg->OKBtn));
        },
        [] {
          ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"FileMenu", "FileExport"}));
        }));
  };
  RunOnceBefore();
  StartKeepingMessages();
  exportBook();
  ASSERT_TRUE(env.messages.shown.empty()) << AllSaid();
  ASSERT_NE(ReadAll(env.Root() + "Export/Rezepte.html").find("</html>"), std::string::npos);
  for (const char* name : {"IndexTPL.html", "ViewTPL.html"}) {
    SCOPED_TRACE(name);
    const std::string templ = env.Root() + "HTML/" + name;
    const std::string sound = ReadAll(templ);
    WriteAll(templ, sound + std::string(2048, '\0'));
    const test::FolderBytes expected = test::EveryFile(env.Root());
    env.messages.shown.clear();
    env.messages.defaultAnswer = IDYES;  // a question to write over the earlier export
    exportBook();
    EXPECT_TRUE(Said(FormatLangText(GetLangText(1264), {templ}))) << AllSaid();
    EXPECT_TRUE(test::HoldsEveryFile(env.Root(), expected, {"Tavolin.log"}));
    WriteAll(templ, sound);
  }
}

// The umlaut exception words (umlconvs.dat) whose end is NUL bytes: the words before them would
// load and the rest be spelled with umlauts ("Ritülle"). A Meal-Master import from the import
// window is refused and said with the file and what is wrong with it (1263, 1264); no book and
// no other file changes.
TEST_F(DamagedFilesProgram, UmlautExceptionsEndingInNulBytesStopTheImport) {
  MakeBook({Dish("Apfelkuchen", 4, {Line("500", "g", "\xC4pfel")}, "Backen.")});
  RunOnceBefore();
  const std::string words = Data("DE/umlconvs.dat");
  const std::string sound = ReadAll(words);
  WriteAll(words, sound.substr(0, sound.size() / 2) + std::string(sound.size() / 2, '\0'));
  const std::string file = env.Root() + "Import/torte.mm";
  WriteAll(file,
           "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n"
           "      Title: Rituelle Blues-Torte mit Obst\r\n Categories: Backen\r\n"
           "      Yield: 12 Stueck\r\n\r\n    200 g  Mehl\r\n      1    Ei\r\n\r\n"
           "  Ruehren, backen.\r\n\r\nMMMMM\r\n");
  const test::FolderBytes expected = test::EveryFile(env.Root());
  StartKeepingMessages();
  env.messages.shown.clear();
  test::SetFilesChooser([&](std::vector<std::string>& files) {
    files = {file};
    return true;
  });
  ASSERT_TRUE(test::WhileModal(
      [] {
        EXPECT_TRUE(test::Click(ImportDlg->FileRdb));
        EXPECT_TRUE(test::Click(ImportDlg->OKBtn));
      },
      [] {
        ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"FileMenu", "FileImport"}));
      }));
  EXPECT_EQ(Messages(),
            std::vector<std::string>{FormatLangText(GetLangText(1263), {words}) + "\n\n" +
                                     FormatLangText(GetLangText(1264), {words})});
  EXPECT_EQ(list->Count(), 1);
  EndProgram();
  EXPECT_TRUE(test::HoldsEveryFile(env.Root(), expected, {"Tavolin.log"}));
}

// A FIFO in a store's place (Kauflist.dat read at the start, einheit.dat, Lexika.ldt when the
// lexicon opens) holds nothing up: the program starts, the window opens, the FIFO is said as a
// file that is there but unread, with its name, and a save from the window (a recipe put on the
// shopping list, the units' OK, a new lexicon entry) writes nothing into it or over it after a
// No; the FIFO stays as it is, as does every other file.
TEST_F(DamagedFilesProgram, AFifoInAStoresPlaceHoldsNothingUpAndIsSaid) {
  MakeBook({Dish("Apfelkuchen", 4, {Line("500", "g", "\xC4pfel")}, "Backen.")});
  struct Case {
    const char* file;
    std::function<void()> open;  // the window that reads it, after the start
    int said;                    // the text that names it as a file that is there but unread
    std::function<void()> save;  // the save as the user makes it
  };
  const Case cases[] = {
      {"Kauflist.dat",
       {},
       1137,
       [this] {
         ClickRecipe("Apfelkuchen");
         ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Rezepte1", "zurEinkaufsliste1"}));
       }},
      {"DE/einheit.dat",
       {},
       1131,
       [] {
         ASSERT_TRUE(test::WhileModal(
             [] { EXPECT_TRUE(test::Click(EinheitenDlg->OKBtn)); },
             [] {
               ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Extras1", "Masseinheiten"}));
             }));
       }},
      {"DE/Lexika.ldt",
       [] {
         ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"Aktionen1", "StartLexikon"}));
         ASSERT_TRUE(QTest::qWaitFor([] { return LexShowDlg->isVisible(); }, 1000));
       },
       1137,
       [] {
         // A new entry typed and stored.
         ASSERT_TRUE(test::WhileModal(
             [] {
               EXPECT_TRUE(test::TypeInto(LexInpDlg->TitelTxt, QStringLiteral("Rouladen")));
               EXPECT_TRUE(
                   test::ChooseInCombo(LexInpDlg->KapitelCoBo, QStringLiteral("Garverfahren")));
               EXPECT_TRUE(
                   test::TypeInto(LexInpDlg->TextTxt, QStringLiteral("D\u00fcnn klopfen.")));
               EXPECT_TRUE(test::Click(LexInpDlg->IDOk));
             },
             [] { EXPECT_TRUE(test::Click(LexShowDlg->NewBtn)); }));
       }},
  };
  RunOnceBefore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Data(c.file);
    const std::string sound = ReadAll(path);
    (void)RemoveFile(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    const test::FolderBytes expected = test::EveryFile(env.Root());
    env.messages.shown.clear();
    env.messages.defaultAnswer = IDNO;
    {
      FifoHangGuard guard(path, 20);
      StartKeepingMessages();
      if (c.open) c.open();
      // With what stands there in the file's place.
      EXPECT_TRUE(Said(FormatLangText(GetLangText(c.said), {path}) + "\n\n" + GetLangText(1265)))
          << AllSaid();
      c.save();
      EXPECT_FALSE(guard.Freed()) << "the program waited on the FIFO";
    }
    EndProgram();
    EXPECT_TRUE(test::HoldsEveryFile(env.Root(), expected, {"Tavolin.log"}));
    ASSERT_TRUE(RemoveFile(path));
    if (!sound.empty()) WriteAll(path, sound);
  }
}

}  // namespace
}  // namespace tav

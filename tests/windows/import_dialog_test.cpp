#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <filesystem>
#include <optional>

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "exchange/ui/import_dialog.h"
#include "platform/paths.h"
#include "platform/process_mark.h"
#include "platform/qt/qt_text.h"
#include "platform/raw_file.h"
#include "platform/text_file.h"
#include "recipedb/book_test_util.h"
#include "recipedb/import_marker.h"
#include "recipedb/index_file.h"
#include "recipes/ui/alert_dialog.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "services/ui/lang_dialog.h"
#include "support/test_seams.h"
#include "user_gestures.h"
#include "window_test_support.h"

namespace tav {
namespace {

std::string MealMaster(const std::string& title) {
  return "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: " + title +
         "\r\n Categories: Salate\r\n      Yield: 2\r\n\r\n      1    "
         "Ei\r\n\r\nKochen.\r\n\r\nMMMMM\r\n";
}

// Two books ("Andere" and the current "Ziel"); the window translated from the German file.
class ImportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    lang = std::make_unique<TLangDlg>();
    lang->FormCreate(nullptr);
    LangDlg = lang.get();
    KBOOK other;
    other.name = "Andere";
    ASSERT_TRUE(b.books.CreateKBook(other));
    dlg = std::make_unique<TImportDlg>();
  }
  void TearDown() override {
    dlg.reset();
    LangDlg = nullptr;
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    for (int i = 0; i < dlg->LogLiBo->count(); ++i)
      out.push_back(fromQ(dlg->LogLiBo->item(i)->text()));
    return out;
  }
  int Entries(const std::string& book) { return CountIndexEntries(b.File(book, ".idx"), false); }

  test::BookEnv b{"Ziel"};
  std::unique_ptr<TLangDlg> lang;
  std::unique_ptr<TImportDlg> dlg;
};

TEST_F(ImportWindow, ClipboardRecipesAreFoundWhenTheWindowOpensAndImported) {
  EXPECT_EQ(fromQ(dlg->windowTitle()), "Rezepte importieren");
  EXPECT_EQ(fromQ(dlg->ZielGrp->title()), "Ziel-Kochbuch");
  EXPECT_EQ(fromQ(dlg->CancelBtn->text()),
            "&Schlie\xDF"
            "en");
  EXPECT_TRUE(dlg->FileRdb->isChecked());
  b.env.clipboard.text = MealMaster("Salat") + MealMaster("Suppe");
  dlg->show();
  EXPECT_TRUE(dlg->ClipRdb->isChecked());
  ASSERT_EQ(dlg->ImportLiBo->count(), 2);
  EXPECT_EQ(fromQ(dlg->ImportLiBo->currentItem()->text()), "Ziel");

  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_EQ(Log(), (std::vector<std::string>{"Lese Rezepte aus der Zwischenablage ...",
                                             "-> 2 Meal-Master-Rezepte importiert", "",
                                             "Import beendet."}));
  EXPECT_EQ(dlg->LogLiBo->currentRow(), 3);
  EXPECT_EQ(fromQ(dlg->OKBtn->text()), GetLangText(172));
  EXPECT_TRUE(dlg->CancelBtn->isEnabled());
  EXPECT_EQ(Entries("Ziel"), 2);
  EXPECT_EQ(b.store.BookIndex().size(), 2u);  // the list shows them
  dlg->resize(560, 330);
  test::Shot(dlg.get(), "import_window");
}

TEST_F(ImportWindow, ChosenFilesGoIntoTheChosenBook) {
  const std::string path = b.env.Root() + "Import/zwei.mm";
  test::WriteAll(path, MealMaster("Eins") + MealMaster("Zwei"));
  b.env.clipboard.text = "Einkaufsliste";  // text without recipes: file mode
  dlg->show();
  EXPECT_TRUE(dlg->FileRdb->isChecked());
  ASSERT_TRUE(test::ClickCell(dlg->ImportLiBo, 0));  // "Andere"
  test::SetFilesChooser([&](std::vector<std::string>& files) {
    EXPECT_EQ(fromQ(dlg->OKBtn->text()), GetLangText(172));  // not yet running
    files = {path};
    return true;
  });
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_EQ(Entries("Andere"), 2);
  EXPECT_EQ(Entries("Ziel"), 0);
  EXPECT_EQ(Log().front(), "Lese Datei '" + path + "'");
  test::SetFilesChooser([](std::vector<std::string>&) { return false; });
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_TRUE(Log().empty());  // cancelled: nothing read
  EXPECT_FALSE(dlg->IsRunning());
}

// Three files chosen at once: the window's log names each file with its count under it, in the
// order chosen (each file's recipes are synced while the next one is read).
TEST_F(ImportWindow, ChosenFilesAreLoggedOneAfterTheOther) {
  std::vector<std::string> paths;
  for (int f = 0; f < 3; ++f) {
    std::string text;
    for (int r = 0; r <= f; ++r)
      text += MealMaster("Datei " + std::to_string(f) + " Nr " + std::to_string(r));
    paths.push_back(b.env.Root() + "Import/teil" + std::to_string(f) + ".mm");
    test::WriteAll(paths.back(), text);
  }
  b.env.clipboard.text = "Einkaufsliste";
  dlg->show();
  test::SetFilesChooser([&](std::vector<std::string>& files) {
    files = paths;
    return true;
  });
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_EQ(Entries("Ziel"), 6);
  // The current book's list shows the last file's recipes too, synced behind the run's end.
  EXPECT_EQ(b.store.BookIndex().size(), 6u);
  const std::vector<std::string> expected = {"Lese Datei '" + paths[0] + "'",
                                             "-> 1 Meal-Master-Rezepte importiert",
                                             "",
                                             "Lese Datei '" + paths[1] + "'",
                                             "-> 2 Meal-Master-Rezepte importiert",
                                             "",
                                             "Lese Datei '" + paths[2] + "'",
                                             "-> 3 Meal-Master-Rezepte importiert",
                                             "",
                                             "Import beendet."};
  EXPECT_EQ(Log(), expected);
}

// A large file is read in pieces on reader threads: the window shows the same log, and a click
// on the start button while the pieces are read stops the run with what was stored.
TEST_F(ImportWindow, ALargeFileReadInPiecesCanBeStoppedFromTheWindow) {
  struct Pieces {
    RecipeImporter::PieceSizes before = RecipeImporter::SetPieces({0, 4096, 4 << 20});
    ~Pieces() { RecipeImporter::SetPieces(before); }
  } pieces;
  ctx().options->SetParaInt(74, 0);  // one book, however many recipes
  // Long enough that the window takes its messages during the run (every 40 ms).
  constexpr int kRecipes = 150000;
  std::string many;
  for (int i = 0; i < kRecipes; ++i) many += MealMaster("Rezept " + std::to_string(i));
  const std::string path = b.env.Root() + "Import/viele.mm";
  test::WriteAll(path, many);
  b.env.clipboard.text = "Einkaufsliste";
  dlg->show();
  bool click = true;
  // The click arrives with the first messages the window takes once the log shows recipes
  // stored (it takes them at other moments too: while the first piece is read).
  QTimer clicker;
  clicker.setInterval(0);
  QObject::connect(&clicker, &QTimer::timeout, dlg.get(), [&] {
    const std::vector<std::string> lines = Log();
    if (lines.empty() || lines.back().rfind("-> ", 0) != 0) return;
    clicker.stop();
    EXPECT_TRUE(dlg->IsRunning());
    EXPECT_TRUE(test::Click(dlg->OKBtn));
  });
  test::SetFilesChooser([&](std::vector<std::string>& files) {
    files = {path};
    if (click) clicker.start();
    return true;
  });
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_FALSE(clicker.isActive());
  EXPECT_FALSE(dlg->IsRunning());
  EXPECT_EQ(Log().back(), "Der Import wurde abgebrochen.");
  const int stopped = Entries("Ziel");
  EXPECT_GT(stopped, 0);
  EXPECT_LT(stopped, kRecipes);
  const std::string counted = "-> " + std::to_string(stopped) + " Meal-Master-Rezepte importiert";
  std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), counted), log.end());
  // Once more without a click: every recipe, in pieces.
  click = false;
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_EQ(Entries("Ziel"), stopped + kRecipes);
  EXPECT_GT(dlg->PiecesOfLastSource(), 1);
  log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "-> " + std::to_string(kRecipes) + " Meal-Master-Rezepte importiert"),
            log.end());
  EXPECT_EQ(log.back(), "Import beendet.");
}

// The file dialog starts in the import folder of the options, else in the data root's, else in
// the home folder; never in the working folder.
TEST_F(ImportWindow, TheFileDialogStartsInAnImportFolderOrAtHome) {
  OptionsStore& options = *ctx().options;
  const std::string root = options.Str(2).substr(0, options.Str(2).size() - 5);
  const std::string own = root + "Eingang/";
  ASSERT_TRUE(MakeDirs(own));
  ASSERT_TRUE(MakeDirs(root + "Import/"));
  options.SetParaString(3, own);
  EXPECT_EQ(TImportDlg::ImportStartFolder(), own);
  options.SetParaString(3, root + "fehlt/");
  EXPECT_EQ(TImportDlg::ImportStartFolder(), root + "Import/");
  std::filesystem::remove(root + "Import");
  EXPECT_EQ(TImportDlg::ImportStartFolder(), fromQ(QDir::homePath()) + "/");
}

TEST_F(ImportWindow, QuickImportTakesTheClipboardIntoTheCurrentBook) {
  b.env.clipboard.text = "Einkaufsliste";
  dlg->show();
  dlg->ImportLiBo->setCurrentRow(0);
  dlg->hide();
  b.env.clipboard.text = MealMaster("Schnell") + MealMaster("Schneller");
  TAlertDlg alert;
  std::string notice, caption;
  QTimer::singleShot(0, &alert, [&] {  // the notice is modal: read it, then close it
    notice = fromQ(alert.AlertTxt->text());
    caption = fromQ(alert.windowTitle());
    alert.close();
  });
  EXPECT_EQ(dlg->QuickImport(), 2);
  EXPECT_EQ(notice, "Es wurden 2 Rezepte importiert.");
  EXPECT_EQ(caption, "Quick-Import");
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(Entries("Ziel"), 2);  // the current book, whatever was chosen before
  EXPECT_EQ(dlg->ImportFileIntoBook(b.env.Root() + "fehlt.mm", "Ziel"), 0);
  dlg->show();
  EXPECT_EQ(dlg->ImportFileIntoBook(b.env.Root() + "fehlt.mm", "Ziel"), -1);  // window open
  AlertDlg = nullptr;
}

// Another import into the data folder runs (its marker names a living process of the program,
// with its start mark): the user's import says so, naming that import's book, instead of a
// failed write; nothing reaches the book, and the other import's marker stays.
TEST_F(ImportWindow, AnImportRefusedForAnotherRunningImportSaysSo) {
  std::optional<test::OtherProcess> running(std::in_place);
  const long long other = running->Pid();
  ASSERT_GT(other, 0);
  const std::string marker = b.Data() + kImportMarker;
  ASSERT_TRUE(WriteTextLines(marker, {"Andere", std::to_string(FileSize(b.File("Andere", ".bok"))),
                                      "0", std::to_string(other), ProcessStartMark(other)}));
  const std::string before = test::ReadAll(marker);
  b.env.clipboard.text = MealMaster("Salat") + MealMaster("Suppe");
  dlg->show();
  ASSERT_TRUE(dlg->ClipRdb->isChecked());
  b.env.messages.shown.clear();
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  running.reset();
  std::vector<std::string> said;
  for (const auto& m : b.env.messages.shown) said.push_back(m.text);
  EXPECT_EQ(said, std::vector<std::string>{FormatLangText(GetLangText(1151), {"Andere"})});
  EXPECT_EQ(Entries("Ziel"), 0);
  EXPECT_EQ(test::ReadAll(marker), before);
}

}  // namespace
}  // namespace tav

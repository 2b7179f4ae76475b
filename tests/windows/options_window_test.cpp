// The options window: every option shown and stored by OK, nothing written by showing or
// Cancel, the languages, and the pages of the lists kept with the options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "app/ui/options_dialog.h"
#include "nutrients/nutrient_table.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "recipedb/index_file.h"
#include "recipedb/record_file.h"
#include "recipedb/ui/cookbook_dialog.h"
#include "services/tools_module.h"
#include "services/ui/tips_access.h"
#include "support/test_env.h"
#include "user_actions.h"
#include "user_gestures.h"
#include "window_checks.h"
#include "window_test_support.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

// The tips window, as far as the options window asks it for a tip.
struct FakeTips : TipsAccess {
  // Enters itself into Registered<TipsAccess> on construction and leaves on destruction, so the
  // options window can reach this fake only while the object lives; in the template test it is
  // created after Make() but before show().
  FakeTips() { Registered<TipsAccess>::Enter(this); }
  ~FakeTips() override { Registered<TipsAccess>::Leave(this); }
  // Records every request in order as a (tip, mode) pair, so a test can compare the whole sequence
  // at once, e.g. exactly {{3, 2}} after one click.
  void ShowTip(uint16_t tip, int mode, QWidget*) override { shown.push_back({tip, mode}); }
  std::vector<std::pair<int, int>> shown;
};

// Each test gets a fresh environment holding the DE and EN language lists copied from the shipped
// data, three HTML templates, a window language, the fixture's tools module in the context, and a
// temporary program folder; the destructor undoes the folder change.
class OptionsWindow : public ::testing::Test {
 protected:
  // The default of "DE" makes German the window language; OptionsWindowEnglish passes "EN" to run
  // the same helpers in English.
  explicit OptionsWindow(const std::string& lang = "DE") {
    // Both lists must exist for the language box to offer two entries; the language test expects
    // codes DE and EN from these copies.
    for (const char* l : {"DE", "EN"})
      WriteAll(env.Root() + "Data/" + l + "/Languages.dat",
               ReadAll(std::string(TAVOLIN_SHIPPED_DATA) + "/Data/" + l + "/Languages.dat"));
    // These three files are what the template boxes list: the template test expects a count of 3,
    // with ViewTPL.html shown by default.
    WriteAll(env.Root() + "HTML/ViewTPL.html", "<html>");
    WriteAll(env.Root() + "HTML/QViewTPL.html", "<html>");
    WriteAll(env.Root() + "HTML/Karte.html", "<html>");
    // Created after the language files are written, since the window language is built from them.
    language = std::make_unique<test::WindowLanguage>(env, lang);
    // The dialog reaches the tools module through ctx(); the fixture's member outlives dlg because
    // the destructor resets dlg first.
    ctx().tools = &tools;
    // savedProgram has already captured the previous folder by now, because member initialisers
    // run before the constructor body.
    SetProgramFolder(program.Path());
  }
  // The dialog is destroyed before the program folder is restored, so it goes away under the same
  // folder it was made with.
  ~OptionsWindow() override {
    dlg.reset();
    SetProgramFolder(savedProgram);
  }
  // A second call replaces the old dialog with one that reads the settings anew, which is how a
  // test stands in for the next start of the program.
  void Make() { dlg = std::make_unique<TParaDlg>(); }
  std::string Param(const std::string& name) const {
    std::string v = "<none>";
    ctx().userSettings->ReadString(kRegParam, name, v);
    return v;
  }
  // Collects the item texts of a list top to bottom, for comparing a whole list with one vector.
  std::vector<std::string> Texts(const QListWidget* list) const {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(fromQ(list->item(i)->text()));
    return out;
  }
  // A cell without an item reads as an empty string, so an untouched cell and one cleared to ""
  // compare equal.
  static std::string Cell(const QTableWidget* g, int row, int column) {
    const QTableWidgetItem* item = g->item(row, column);
    return item ? fromQ(item->text()) : std::string();
  }
  // The page's tab, clicked.
  void ToPage(const char* page) {
    // Finds the page by its objectName rather than by index, so tests do not depend on tab order;
    // the tab is clicked by its visible text and must then be current.
    for (int i = 0; i < dlg->ParamSheet->count(); ++i)
      if (dlg->ParamSheet->widget(i)->objectName() == QLatin1String(page)) {
        ASSERT_TRUE(test::ClickTab(dlg->ParamSheet->tabBar(), dlg->ParamSheet->tabText(i)));
        ASSERT_EQ(dlg->ParamSheet->currentIndex(), i);
        return;
      }
    // Reached only when no page carries that name; the failure is fatal for this helper.
    FAIL() << "no page " << page;
  }
  // Types through the widget as a user would, so the dialog's change handlers run, e.g. the box
  // that ticks itself when a number is typed.
  void Type(QWidget* field, const std::string& text) {
    ASSERT_TRUE(test::TypeInto(field, toQ(text)));
  }
  // OK must hide the window; a dialog still visible after the click means it refused to close.
  void ClickOK() {
    ASSERT_TRUE(test::Click(dlg->OKBtn));
    EXPECT_FALSE(dlg->isVisible());
  }
  // Enter in a choice box confirms the window as OK does: the language chosen with the keyboard
  // in its list, Enter once more stores it with what was typed before.
  void ConfirmByEnterInTheLanguageBox(const char* choose, const char* code) {
    // A new dialog, so the language box starts from the stored language of the fixture (German or
    // English).
    Make();
    dlg->show();
    Type(dlg->AutornameEdt, "Lena");
    // The choice is made from the keyboard, which leaves the focus in the box for the following
    // Enter.
    ASSERT_TRUE(test::ChooseInCombo(dlg->LangCoBo, QString::fromLatin1(choose)));
    ASSERT_TRUE(dlg->LangCoBo->hasFocus());
    EXPECT_TRUE(dlg->isVisible());  // the Enter that took the line closed only the list
    // This second Enter is the one that must act as OK, storing both the language and the name
    // typed earlier.
    test::PressKey(Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Param("AktLanguage"), code);
    EXPECT_EQ(Param("AName"), "Lena");
  }

  // Declared first, so it is destroyed last, after the dialog and the tools that use its folders
  // and settings.
  test::TestEnv env;
  test::TempDir program;
  // Initialised before the constructor body calls SetProgramFolder, so it holds the folder in use
  // before the test.
  std::string savedProgram = ProgramFolder();
  TToolsMod tools;
  std::unique_ptr<test::WindowLanguage> language;
  // Declared last, so even without the explicit reset it would be destroyed before every other
  // member.
  std::unique_ptr<TParaDlg> dlg;
};

// Values changed on several pages must reach a dialog made afterwards, both through its accessors
// and in its fields.
TEST_F(OptionsWindow, ChangedOptionsSurviveARestart) {
  Make();
  dlg->show();
  EXPECT_EQ(fromQ(dlg->AutornameEdt->text()), "Tavolin!-Benutzer");
  EXPECT_TRUE(dlg->DelAskChk->isChecked());
  Type(dlg->AutornameEdt, "Hanna M\xFCller");
  // Leading space and trailing text are tolerated: " 6 Personen" is expected back as 6.
  Type(dlg->PersAnzEdt, " 6 Personen");
  ToPage("AllgemeinPnl");
  ASSERT_TRUE(test::ClickBox(dlg->EnergieChk));
  ASSERT_TRUE(test::ClickBox(dlg->DelAskChk));
  Type(dlg->LexURLEdt, "https://example.org/suche?q=#");
  ToPage("PrintPnl");
  Type(dlg->RezPrintLeftEdt, "15");
  ToPage("AImportPnl");
  ASSERT_TRUE(test::ClickBox(dlg->MoveImportedRdb));
  ClickOK();
  // The old dialog is gone before the new one is made, so nothing can be carried over in memory.
  dlg.reset();
  Make();  // the next start
  EXPECT_EQ(dlg->Str(10),
            "Hanna M\xFC"
            "ller");
  EXPECT_TRUE(dlg->Flag(16));
  EXPECT_EQ(dlg->Int(17), 6);
  EXPECT_EQ(dlg->Int(13), 15);
  EXPECT_EQ(dlg->Str(66), "https://example.org/suche?q=#");
  EXPECT_FALSE(dlg->Flag(18));
  EXPECT_FALSE(dlg->Flag(44));
  dlg->show();
  EXPECT_EQ(fromQ(dlg->AutornameEdt->text()),
            "Hanna M\xFC"
            "ller");
  // The radio button is restored from the stored setting when the new dialog is shown.
  EXPECT_TRUE(dlg->MoveImportedRdb->isChecked());
  dlg->hide();
}

// A real ini file replaces env.userSettings so the stored bytes can be compared before and after.
TEST_F(OptionsWindow, ShowingAndCancelLeaveTheSettingsFileAsItWas) {
  IniSettingsStore file(env.Root() + "user.ini", false);
  ctx().userSettings = &file;
  ASSERT_TRUE(file.WriteString(kRegParam, "ImpMaxRecipes", "50"));  // raised only when OK stores it
  ASSERT_TRUE(file.WriteString(kRegParam, "HTMLExpTempl", "Alt.html"));
  ASSERT_TRUE(file.WriteString(kRegParam, "AutoDelName0", "Verschwunden"));
  // Snapshot taken before the dialog exists, so even writes made while constructing or showing
  // would show up as a difference.
  const std::string before = ReadAll(file.File());
  Make();
  dlg->show();
  EXPECT_EQ(fromQ(dlg->AppendKBookEdt->text()), "50");
  Type(dlg->AutornameEdt, "Jemand");
  ToPage("AllgemeinPnl");
  ASSERT_TRUE(test::ClickBox(dlg->EnergieChk));
  ToPage("NahrungPnl");
  // Moving a weight chart part is another change that Cancel has to throw away.
  ASSERT_TRUE(test::ClickCell(dlg->GewPartLiBo, 0));
  ASSERT_TRUE(test::Click(dlg->GewPartDownLiBo));
  ToPage("ToolsPnl");
  // NewBtn adds a row and moves the focus to the new tool's text, so the keys typed next land
  // there.
  ASSERT_TRUE(test::Click(dlg->NewBtn));
  test::TypeKeys(QStringLiteral("Rechner"));  // the new tool's menu text has the focus
  EXPECT_EQ(Cell(dlg->ToolListGrd, 1, 0), "Rechner");
  ASSERT_TRUE(test::Click(dlg->CancelBtn));
  EXPECT_FALSE(dlg->isVisible());
  // Byte-for-byte equality: neither showing nor any of the edits above may have written to the
  // file.
  EXPECT_EQ(ReadAll(file.File()), before);
  // A later showing shows the tools as stored, not the cancelled one.
  dlg->show();
  EXPECT_EQ(Cell(dlg->ToolListGrd, 0, 0), "");
  // The changed flag is reset by Cancel too, not just the grid contents.
  EXPECT_FALSE(dlg->ToolsChanged());
  dlg->hide();
  // The context pointer must go back to the environment's store before the local file object is
  // destroyed at the end of the test.
  ctx().userSettings = &env.userSettings;
}

// The same dialog is reused for every case; each show() reloads the fields from what the previous
// OK stored.
TEST_F(OptionsWindow, NumbersAreReadLikeAtolAndKeptInTheirRanges) {
  env.userSettings.Write(kRegParam, "ImpMaxRecipes", "50");
  Make();
  struct Case {
    std::string text;
    int stored;
  } lengths[] = {{"80", 75}, {"10", 60}, {"abc", 60}, {" 72 Zeichen", 72}};
  for (const Case& c : lengths) {
    dlg->show();
    ToPage("ExportPnl");
    Type(dlg->MaxExportLength, c.text);
    ClickOK();
    EXPECT_EQ(dlg->Int(29), c.stored) << c.text;
  }
  EXPECT_EQ(dlg->Int(74), 100);  // a limit of 50 recipes is raised when OK stores it
  dlg->show();
  ToPage("ImportPnl");
  // Unticking the box stores 0, and the next showing presents the box unticked.
  ASSERT_TRUE(test::ClickBox(dlg->AppendKBookChk));
  ClickOK();
  EXPECT_EQ(dlg->Int(74), 0);
  dlg->show();
  ToPage("ImportPnl");
  EXPECT_FALSE(dlg->AppendKBookChk->isChecked());
  Type(dlg->AppendKBookEdt, "250");
  EXPECT_TRUE(dlg->AppendKBookChk->isChecked());  // typing a number ticks the box
  ClickOK();
  EXPECT_EQ(dlg->Int(74), 250);
  // Title normalisation: off, all capitals, word by word; a click on either way switches it on.
  dlg->show();
  ToPage("ImportPnl");
  EXPECT_TRUE(dlg->ImpNormKleinChk->isChecked());
  // Unticking NormalizeTitelChk stores 0 whichever way was selected before.
  ASSERT_TRUE(test::ClickBox(dlg->NormalizeTitelChk));
  ClickOK();
  EXPECT_EQ(dlg->Int(73), 0);
  dlg->show();
  ToPage("ImportPnl");
  // Picking the capitals way ticks NormalizeTitelChk again and stores 1.
  ASSERT_TRUE(test::ClickBox(dlg->ImpNormGrossChk));
  EXPECT_TRUE(dlg->NormalizeTitelChk->isChecked());
  ClickOK();
  EXPECT_EQ(dlg->Int(73), 1);
  dlg->show();
  ToPage("ImportPnl");
  // NormalizeTitelChk is switched off first, so the following click on ImpNormKleinChk must switch
  // it back on; the word-by-word way stores 2.
  ASSERT_TRUE(test::ClickBox(dlg->NormalizeTitelChk));
  ASSERT_TRUE(test::ClickBox(dlg->ImpNormKleinChk));
  EXPECT_TRUE(dlg->NormalizeTitelChk->isChecked());
  ClickOK();
  EXPECT_EQ(dlg->Int(73), 2);
}

TEST_F(OptionsWindow, LanguagesAreListedByNameAndOKWithoutOneKeepsTheLanguage) {
  // IT is a valid one-line list; XX lacks the separator and must not be listed.
  WriteAll(env.Root() + "Data/IT/Languages.dat", "IT#Italiano\r\n");
  WriteAll(env.Root() + "Data/XX/Languages.dat", "kein Trennzeichen\r\n");
  // An editor's UTF-8 mark is no part of the code; a file of megabytes is not read (1079).
  WriteAll(env.Root() + "Data/FR/Languages.dat",
           "\xEF\xBB\xBF"
           "FR#Fran\xC3\xA7"
           "ais\r\n");
  const std::string huge = env.Root() + "Data/NL/Languages.dat";
  WriteAll(huge, "NL#Nederlands\r\n");
  // Extends the file to 100 MiB without writing it, so its size alone must make the window skip
  // it.
  ASSERT_EQ(truncate(huge.c_str(), 100LL << 20), 0);
  Make();
  // DE and EN from the fixture plus FR and IT; XX and NL are left out.
  EXPECT_EQ(dlg->LanguageCodes(), (std::vector<std::string>{"DE", "EN", "FR", "IT"}));
  // A second load does not add a message for the file already reported.
  dlg->LoadLanguageList();
  ASSERT_EQ(env.messages.shown.size(), 1u);  // once per file and run
  EXPECT_NE(env.messages.shown[0].text.find("NL/Languages.dat"), std::string::npos);
  // The size is unchanged, so the oversized file is only reported, never rewritten or cut down.
  EXPECT_EQ(FileSize(huge), 100LL << 20);
  dlg->show();
  EXPECT_EQ(fromQ(dlg->LangCoBo->currentText()), "Deutsch");
  ASSERT_TRUE(test::ChooseInCombo(dlg->LangCoBo, QStringLiteral("English")));
  ClickOK();
  EXPECT_EQ(Param("AktLanguage"), "EN");
  EXPECT_EQ(dlg->Str(51), "DE");  // from the next start on
  dlg->show();
  EXPECT_EQ(fromQ(dlg->LangCoBo->currentText()), "English");
  dlg->LangCoBo->setCurrentIndex(-1);  // as with a stored language that is not listed
  ClickOK();
  EXPECT_EQ(Param("AktLanguage"), "EN");
  // Without EN/Languages.dat no language is listed.
  ASSERT_TRUE(RemoveFile(env.Root() + "Data/EN/Languages.dat"));
  dlg->LoadLanguageList();
  EXPECT_TRUE(dlg->LanguageCodes().empty());
  EXPECT_EQ(dlg->LangCoBo->count(), 0);
}

TEST_F(OptionsWindow, TemplatesTheTargetFrameAndTheExportTip) {
  // A template name that does not exist in the HTML folder.
  env.userSettings.Write(kRegParam, "HTMLQExpTempl", "Fehlt.html");
  Make();
  FakeTips tips;
  dlg->show();
  ToPage("HTMLPnl");
  EXPECT_EQ(dlg->HTMLExpTemplCoBo->count(), 3);
  EXPECT_EQ(fromQ(dlg->HTMLExpTemplCoBo->currentText()), "ViewTPL.html");
  // The stored name is not in the list, so the box selects nothing, yet OK keeps that name.
  EXPECT_EQ(dlg->HTMLQExpTemplCoBo->currentIndex(), -1);
  EXPECT_FALSE(dlg->HTMLLinkListChk->isEnabled());  // the default target frame is set
  // Clearing the target frame enables the link list box, which is disabled while a frame is set.
  Type(dlg->TargetFrameEdt, "");
  EXPECT_TRUE(dlg->HTMLLinkListChk->isEnabled());
  ASSERT_TRUE(test::ChooseInCombo(dlg->HTMLExpTemplCoBo, QStringLiteral("Karte.html")));
  // Showing the pages after an export is explained by a tip, once.
  ASSERT_TRUE(test::ClickBox(dlg->ShowHTMLExportChk));
  EXPECT_EQ(tips.shown, (std::vector<std::pair<int, int>>{{3, 2}}));
  ClickOK();
  EXPECT_EQ(dlg->Str(57), "Karte.html");
  EXPECT_EQ(dlg->Str(58), "Fehlt.html");  // an unknown template keeps its name
  EXPECT_EQ(dlg->Str(34), "");
  // Compared with the box itself rather than a literal, so the check holds whatever the default
  // was before the click.
  EXPECT_EQ(dlg->Flag(37), dlg->ShowHTMLExportChk->isChecked());
}

TEST_F(OptionsWindow, WeightChartPartsMoveAndAreStoredByOK) {
  Make();
  dlg->show();
  ToPage("NahrungPnl");
  // Six parts, written in GEWCHART as a sign and the part's index each, "+" when ticked, "-" when
  // not.
  ASSERT_EQ(dlg->GewPartLiBo->count(), 6);
  EXPECT_EQ(fromQ(dlg->GewPartLiBo->item(0)->text()), GetLangText(619));
  ASSERT_TRUE(test::ClickCell(dlg->GewPartLiBo, 0));
  ASSERT_TRUE(test::Click(dlg->GewPartUpLiBo));  // the top row cannot move up
  ASSERT_TRUE(test::ClickCell(dlg->GewPartLiBo, 5));
  ASSERT_TRUE(test::Click(dlg->GewPartDownLiBo));  // nor the bottom row down
  // Both no-op moves leave the stored order unchanged, "+0+1+2+3+4+5".
  EXPECT_EQ(dlg->WeightChartText(), "+0+1+2+3+4+5");
  ASSERT_TRUE(test::ClickCell(dlg->GewPartLiBo, 2));
  ASSERT_TRUE(test::Click(dlg->GewPartUpLiBo));
  EXPECT_EQ(dlg->GewPartLiBo->currentRow(), 1);
  EXPECT_EQ(fromQ(dlg->GewPartLiBo->item(1)->text()), GetLangText(621));
  // The row moved up goes back down, restoring the order before the next move.
  ASSERT_TRUE(test::Click(dlg->GewPartDownLiBo));  // and back
  ASSERT_TRUE(test::ClickCell(dlg->GewPartLiBo, 0));
  ASSERT_TRUE(test::Click(dlg->GewPartDownLiBo));
  EXPECT_EQ(dlg->GewPartLiBo->currentRow(), 1);
  EXPECT_EQ(fromQ(dlg->GewPartLiBo->item(1)->text()), GetLangText(619));
  ASSERT_TRUE(test::ClickCheckBox(dlg->GewPartLiBo, 5));
  EXPECT_EQ(dlg->GewPartLiBo->item(5)->checkState(), Qt::Unchecked);
  ClickOK();
  // Worked result: rows 0 and 1 swapped give "+1+0", and unticking part 5 turns its "+5" into
  // "-5".
  EXPECT_EQ(Param("GEWCHART"), "+1+0+2+3+4-5");
}

TEST_F(OptionsWindow, TheBookOrderOfTheDuplicateSearch) {
  // "Weg" has no book files, so the grid leaves it out; "Suppen" keeps its stored place before the
  // unlisted "Backen".
  env.userSettings.Write(kRegParam, "AutoDelName0", "Weg");
  env.userSettings.Write(kRegParam, "AutoDelNever0", "1");
  env.userSettings.Write(kRegParam, "AutoDelName1", "Suppen");
  env.userSettings.Write(kRegParam, "AutoDelNever1", "0");
  Make();
  for (const auto& [name, id] : {std::pair{"Backen", 100}, std::pair{"Suppen", 200}}) {
    WriteAll(env.DataFolder() + name + ".bok", TextModeRecordFileHeader());
    WriteAll(env.DataFolder() + name + ".idx", NewIndexBytes());
    // The number on the .inf file's second line is the book id that FindAutoDelBook looks up
    // below, 200 for Suppen.
    WriteAll(env.DataFolder() + name + ".inf", "\r\n" + std::to_string(id) + "\r\n1\r\n");
  }
  TKBookDlg books;
  dlg->show();
  ToPage("DupePnl");
  ASSERT_EQ(dlg->KBookOrderGrd->rowCount(), 2);
  EXPECT_EQ(Cell(dlg->KBookOrderGrd, 0, 0), "Suppen");
  // Column 1 shows text 424 for a book stored with AutoDelNever 0 and text 423 for a book with no
  // stored entry, whose box shows ticked.
  EXPECT_EQ(Cell(dlg->KBookOrderGrd, 0, 1), GetLangText(424));
  EXPECT_EQ(Cell(dlg->KBookOrderGrd, 1, 0), "Backen");
  EXPECT_EQ(Cell(dlg->KBookOrderGrd, 1, 1), GetLangText(423));
  ASSERT_TRUE(test::ClickCell(dlg->KBookOrderGrd, 1, 0));
  EXPECT_TRUE(dlg->KBookWrPrChk->isChecked());
  ASSERT_TRUE(test::ClickCell(dlg->KBookOrderGrd, 0, 0));
  EXPECT_FALSE(dlg->KBookWrPrChk->isChecked());  // the box follows the row clicked
  // Moving down keeps the moved row selected, so the up click that follows moves the same book
  // back.
  ASSERT_TRUE(test::Click(dlg->OrderDownBtn));
  EXPECT_EQ(Cell(dlg->KBookOrderGrd, 1, 0), "Suppen");
  EXPECT_EQ(dlg->KBookOrderGrd->currentRow(), 1);
  ASSERT_TRUE(test::Click(dlg->OrderUpBtn));
  EXPECT_EQ(Cell(dlg->KBookOrderGrd, 0, 0), "Suppen");
  ASSERT_TRUE(test::ClickCell(dlg->KBookOrderGrd, 1, 1));
  ASSERT_TRUE(test::Click(dlg->OrderUpBtn));
  EXPECT_EQ(Cell(dlg->KBookOrderGrd, 0, 0), "Backen");
  EXPECT_EQ(dlg->KBookOrderGrd->currentRow(), 0);
  // Unticking the box for the current row switches its column 1 text to 424 and keeps the
  // selection.
  ASSERT_TRUE(test::ClickBox(dlg->KBookWrPrChk));
  EXPECT_EQ(Cell(dlg->KBookOrderGrd, 0, 1), GetLangText(424));
  EXPECT_EQ(dlg->KBookOrderGrd->currentRow(), 0);
  ClickOK();
  EXPECT_EQ(Param("AutoDelName0"), "Backen");
  EXPECT_EQ(Param("AutoDelNever0"), "0");
  EXPECT_EQ(Param("AutoDelName1"), "Suppen");
  // Only the two listed books are stored; the entry for the missing "Weg" is dropped.
  EXPECT_EQ(Param("AutoDelName2"), "<none>");
  bool never = true;
  // Suppen, id 200, is found at position 1 of the stored order, with the never flag read back as
  // false.
  EXPECT_EQ(dlg->FindAutoDelBook(200, &never), 1);
  EXPECT_FALSE(never);
}

TEST_F(OptionsWindow, ExternalToolsAreEditedInTheGridAndSavedByOK) {
  env.userSettings.Write(kRegParam, "Tool0", "Editor");
  env.userSettings.Write(kRegParam, "ToolP0", "/usr/bin/editor.exe");
  Make();
  dlg->show();
  ToPage("ToolsPnl");
  EXPECT_EQ(fromQ(dlg->ToolListGrd->horizontalHeaderItem(1)->text()), GetLangText(25));
  EXPECT_EQ(fromQ(dlg->ToolPathEdt->text()), "/usr/bin/editor.exe");
  ASSERT_TRUE(test::Click(dlg->NewBtn));
  Type(dlg->ToolTextEdt, "Notizen");
  Type(dlg->ToolCmdEdt, "-n");
  // Replaces the file chooser so no window opens; the new row has no path yet, so the starting
  // folder is empty.
  dlg->chooseToolFile = [&](const std::string& folder, std::string& path) {
    EXPECT_EQ(folder, "");
    path = "/home/notizen.txt";
    return true;
  };
  ASSERT_TRUE(test::Click(dlg->SearchToolBtn));
  EXPECT_EQ(Cell(dlg->ToolListGrd, 1, 0), "Notizen");
  EXPECT_EQ(Cell(dlg->ToolListGrd, 1, 1), "/home/notizen.txt");
  EXPECT_EQ(Cell(dlg->ToolListGrd, 1, 2), "-n");
  // The new tool moves above the stored one, so it will be saved as Tool0.
  ASSERT_TRUE(test::Click(dlg->ToolUpBtn));
  EXPECT_EQ(Cell(dlg->ToolListGrd, 0, 0), "Notizen");
  EXPECT_EQ(dlg->ToolListGrd->currentRow(), 0);
  // A click on a row shows its tool in the fields.
  ASSERT_TRUE(test::ClickCell(dlg->ToolListGrd, 1, 0));
  EXPECT_EQ(fromQ(dlg->ToolTextEdt->text()), "Editor");
  ASSERT_TRUE(test::ClickCell(dlg->ToolListGrd, 0, 1));
  EXPECT_EQ(fromQ(dlg->ToolTextEdt->text()), "Notizen");
  ASSERT_TRUE(test::Click(dlg->ToolDownBtn));
  EXPECT_EQ(Cell(dlg->ToolListGrd, 1, 0), "Notizen");
  EXPECT_EQ(dlg->ToolListGrd->currentRow(), 1);
  ASSERT_TRUE(test::Click(dlg->ToolUpBtn));
  // Twenty-five more clicks, but the grid stops growing at twenty rows.
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(test::Click(dlg->NewBtn));
  EXPECT_EQ(dlg->ToolListGrd->rowCount(), 20);  // at most twenty tools
  ClickOK();
  // Tools holds "1" after OK has stored the grid.
  EXPECT_EQ(Param("Tools"), "1");
  EXPECT_EQ(Param("Tool0"), "Notizen");
  EXPECT_EQ(Param("ToolC0"), "-n");
  EXPECT_EQ(Param("Tool1"), "Editor");
  EXPECT_EQ(Param("Tool2"), "");  // empty rows are not stored
  // Only the two named tools end up in the dialog's tool list; the empty rows added above are
  // dropped.
  EXPECT_EQ(dlg->tools.size(), 2u);
  // A tool that cannot be started opens the window on its page.
  ASSERT_FALSE(dlg->isVisible());
  // With the launcher failing, starting a tool opens the options window modally; the first lambda
  // runs while it is open and records which page is current.
  env.launcher.succeed = false;
  int page = -1;
  EXPECT_TRUE(test::WhileModal([&] { page = dlg->ParamSheet->currentIndex(); },
                               [&] { dlg->StartToolOrAsk("Editor"); }));
  ASSERT_GE(page, 0);
  EXPECT_EQ(dlg->ParamSheet->widget(page)->objectName(), "ToolsPnl");
  // Deleting down to one row leaves one empty row.
  dlg->show();
  // Two deletes on the two stored tools.
  ASSERT_TRUE(test::Click(dlg->DelBtn));
  ASSERT_TRUE(test::Click(dlg->DelBtn));
  EXPECT_EQ(dlg->ToolListGrd->rowCount(), 1);
  EXPECT_EQ(Cell(dlg->ToolListGrd, 0, 0), "");
  ClickOK();
  EXPECT_EQ(Param("Tool0"), "");
}

// A tool's cells take what is typed into them, as in any grid: the edit below follows at every
// key, Escape gives the cell back what it held, and OK stores what the cells show.
TEST_F(OptionsWindow, TheToolsGridTakesWhatIsTypedIntoItsCells) {
  env.userSettings.Write(kRegParam, "Tool0", "Editor");
  env.userSettings.Write(kRegParam, "ToolP0", "/usr/bin/editor");
  Make();
  dlg->show();
  ToPage("ToolsPnl");
  ASSERT_TRUE(test::ClickCell(dlg->ToolListGrd, 0, 0));
  test::TypeKeys(QStringLiteral("Notiz"));
  EXPECT_EQ(fromQ(dlg->ToolTextEdt->text()), "Notiz");  // at every key, not only at the end
  test::TypeKeys(QStringLiteral("block"));
  EXPECT_EQ(fromQ(dlg->ToolTextEdt->text()), "Notizblock");
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(Cell(dlg->ToolListGrd, 0, 0), "Notizblock");

  ASSERT_TRUE(test::ClickCell(dlg->ToolListGrd, 0, 1));
  test::TypeKeys(QStringLiteral("/tmp/falsch"));
  EXPECT_EQ(fromQ(dlg->ToolPathEdt->text()), "/tmp/falsch");
  // The path typed here must not survive; both the cell and the field return to the stored path.
  test::PressKey(Qt::Key_Escape);  // ends the typing, not the window
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(Cell(dlg->ToolListGrd, 0, 1), "/usr/bin/editor");
  EXPECT_EQ(fromQ(dlg->ToolPathEdt->text()), "/usr/bin/editor");

  ASSERT_TRUE(test::ClickCell(dlg->ToolListGrd, 0, 2));
  // Return ends the edit, and the command field then shows the new arguments.
  test::TypeKeys(QStringLiteral("-n"));
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(fromQ(dlg->ToolCmdEdt->text()), "-n");
  ClickOK();
  EXPECT_EQ(Param("Tool0"), "Notizblock");
  EXPECT_EQ(Param("ToolP0"), "/usr/bin/editor");
  EXPECT_EQ(Param("ToolC0"), "-n");
}

TEST_F(OptionsWindow, NutrientsStoredWithRecipesPagesHelpAndTips) {
  NutrientTable nutrients;
  // "Bemerkung" is marked as text, so only the three numeric nutrients are offered.
  for (const char* name : {"Energie", "Bemerkung", "Fett", "Eiwei\xDF"}) {
    ISTOFF s;
    s.name = name;
    s.isText = std::string(name) == "Bemerkung";
    nutrients.Stoffe().push_back(s);
  }
  ctx().nutrients = &nutrients;
  env.userSettings.Write(kRegParam, "BLSRezStoff_0", "2");
  // -1 ends the stored list, so only index 2 is read, which in the table above is "Fett", list row
  // 1.
  env.userSettings.Write(kRegParam, "BLSRezStoff_1", "-1");
  Make();
  dlg->show();
  ToPage("BLSGPnl");
  EXPECT_EQ(Texts(dlg->StoffChLiBo), (std::vector<std::string>{"Energie", "Fett", "Eiwei\xDF"}));
  EXPECT_EQ(dlg->StoffChLiBo->item(1)->checkState(), Qt::Checked);
  ASSERT_TRUE(test::ClickCheckBox(dlg->StoffChLiBo, 0));
  ClickOK();
  // Worked result: ticking Energie (table index 0) next to Fett (index 2) stores {0, 2}, table
  // indices in ascending order, not list rows.
  EXPECT_EQ(dlg->blsRezStoffe, (std::vector<int32_t>{0, 2}));
  // The list written ends with -1 right after its last index.
  EXPECT_EQ(Param("BLSRezStoff_2"), "-1");
  // The table is a local, so the context must not keep pointing at it.
  ctx().nutrients = nullptr;

  dlg->SelectParaPage(9);
  EXPECT_EQ(dlg->ParamSheet->currentWidget()->objectName(), "DupePnl");
  dlg->SelectParaPage(11);
  EXPECT_EQ(dlg->ParamSheet->currentWidget()->objectName(), "DupePnl");
  dlg->show();
  ASSERT_TRUE(test::Click(dlg->HelpBtn));
  // Help opens the help page from the data folder of the window language.
  EXPECT_EQ(test::LastOf(env.shell.opened), env.Root() + "Data/DE/Help/Dlg_Param.htm");
  env.userSettings.Write("Software\\Brimo\\Tavolin\\Assist", "3", "0");
  ToPage("AllgemeinPnl");
  ASSERT_TRUE(test::Click(dlg->ReShowAssisBtn));
  // Re-showing the assistants deletes the whole Assist key rather than resetting single values,
  // and reports it with texts 21 and 22.
  EXPECT_FALSE(env.userSettings.KeyExists("Software\\Brimo\\Tavolin\\Assist"));
  EXPECT_EQ(test::LastOf(env.messages.shown).text, GetLangText(21));
  EXPECT_EQ(test::LastOf(env.messages.shown).title, GetLangText(22));
  dlg->hide();
}

// Enter in a field ends the typing and does nothing else: the window has no default button.
// Escape closes it as Cancel does.
TEST_F(OptionsWindow, EnterInAFieldNeitherClosesNorStoresAndEscapeCancels) {
  Make();
  dlg->show();
  // No push button may be default or auto-default; otherwise Enter in a line edit would be turned
  // into a click on it.
  for (QPushButton* b : dlg->findChildren<QPushButton*>())
    EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
  const std::pair<const char*, QLineEdit*> fields[] = {{"VorgabenPnl", dlg->AutornameEdt},
                                                       {"VorgabenPnl", dlg->PersAnzEdt},
                                                       {"ExportPnl", dlg->MaxExportLength},
                                                       {"ToolsPnl", dlg->ToolTextEdt}};
  for (const auto& [page, field] : fields) {
    ToPage(page);
    Type(field, "7");
    // WhileModal reports false here: pressing Enter opens no modal window.
    EXPECT_FALSE(test::WhileModal([] {}, [] { test::PressKey(Qt::Key_Return); }));
    EXPECT_TRUE(dlg->isVisible()) << field->objectName().toStdString();
    EXPECT_TRUE(field->hasFocus());
  }
  ToPage("DupePnl");
  // The book order grid receives Enter too, and must not confirm the window either.
  ASSERT_TRUE(test::Click(dlg->KBookOrderGrd));
  test::PressKey(Qt::Key_Enter);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->Str(10), "Tavolin!-Benutzer");
  test::PressKey(Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->Str(10), "Tavolin!-Benutzer");
  // Escape has not stored anything.
  EXPECT_EQ(Param("AName"), "<none>");
}

TEST_F(OptionsWindow, EnterInTheLanguageBoxConfirmsTheWindow) {
  ConfirmByEnterInTheLanguageBox("English", "EN");
}

TEST_F(OptionsWindow, Screenshots) {
  Make();
  dlg->show();
  // Pages are selected by index, not by tab click, so the shots follow SelectParaPage's numbering.
  for (int page : {0, 1, 3, 8}) {
    dlg->SelectParaPage(page);
    test::Shot(dlg.get(), "options_" + std::to_string(page) + "_DE");
  }
  dlg->hide();
}

// The same fixture with English as the window language, for checks that depend on the language
// being switched from.
class OptionsWindowEnglish : public OptionsWindow {
 protected:
  OptionsWindowEnglish() : OptionsWindow("EN") {}
};

TEST_F(OptionsWindowEnglish, EnterInTheLanguageBoxConfirmsTheWindow) {
  // Starting in English, choosing Deutsch must store "DE" as the Enter is pressed.
  ConfirmByEnterInTheLanguageBox("Deutsch", "DE");
}

TEST_F(OptionsWindowEnglish, Screenshots) {
  Make();
  dlg->show();
  for (int page : {0, 2, 4, 6, 7, 10}) {
    dlg->SelectParaPage(page);
    test::Shot(dlg.get(), "options_" + std::to_string(page) + "_EN");
  }
  dlg->hide();
}

}  // namespace
}  // namespace tav

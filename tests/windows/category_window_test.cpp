// The category window: new, changed and deleted categories, relating main and sub categories,
// choosing a recipe's categories, and the input dialog.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "platform/qt/qt_text.h"
#include "platform/settings_store.h"
#include "recipedb/recipe_model.h"
#include "recipedb/ui/category_dialog.h"
#include "recipedb/ui/category_input_dialog.h"
#include "services/context.h"
#include "services/text_tools.h"
#include "services/tools_module.h"
#include "services/ui/context_list_box.h"
#include "services/ui/lang_dialog.h"
#include "support/name_refusal_text.h"
#include "support/test_env.h"
#include "user_actions.h"
#include "user_gestures.h"
#include "window_checks.h"
#include "window_test_support.h"

namespace tav {
namespace {

using test::ReadAll;
using test::WriteAll;

// Main categories Suppen (1), Hauptgerichte (2) and Desserts (3); sub categories Eintöpfe and
// Cremesuppen (only under 1) and Brühen (under 1 and 2); the free category Resteessen.
const char* const kTable =
    ">0001 Suppen#suppe.bmp\r\n>0002 Hauptgerichte#\r\n>0003 Desserts#\r\n"
    "0004 Eint\xF6pfe\r\n0001\r\n0005 Br\xFChen\r\n0001 0002\r\n0006 Cremesuppen\r\n0001\r\n"
    "0007 Resteessen\r\n\r\n";

// Fixture for the category window. Each test writes kTable as the language's Gattung.dat, then
// builds the input dialog and the category dialog, so the dialog starts from that table.
// `ctx().tools` and the window language are set up before either dialog is constructed.
class CategoryWindow : public ::testing::Test {
 protected:
  // `lang_` is set before File() is called, because the path depends on it. For "EN" the table
  // goes to Root + "Data/EN/Gattung.dat". CategoryWindowEnglish uses that path, the other tests
  // "DE".
  explicit CategoryWindow(const std::string& lang = "DE") {
    language = std::make_unique<test::WindowLanguage>(env, lang);
    ctx().tools = &tools;
    lang_ = lang;
    WriteAll(File(), kTable);
    input = std::make_unique<TInpGattDlg>();
    dlg = std::make_unique<TGattDlg>();
  }
  // The two windows are destroyed here, category dialog first, while the language, tools and env
  // members they were built with still exist.
  ~CategoryWindow() override {
    dlg.reset();
    input.reset();
  }
  std::string File() const { return env.Root() + "Data/" + lang_ + "/Gattung.dat"; }
  // Searches the dialog's working table, not the file. The name must match exactly, letter case
  // included, and the first match is returned, or nullptr. The pointer is read right after each
  // action, because edits and deletions move entries in `gatt`.
  const REZGATT* Cat(const std::string& name) const {
    for (const REZGATT& g : dlg->categories.gatt)
      if (g.name == name) return &g;
    return nullptr;
  }
  // Row texts in the order the list shows them, converted back from QString with fromQ so they
  // compare with the Latin-1 strings of kTable.
  std::vector<std::string> Items(const TContextListBox* list) const {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(fromQ(list->item(i)->text()));
    return out;
  }
  // Index of the first row whose text equals `name`; -1 when the list has no such row.
  int RowOf(const TContextListBox* list, const std::string& name) const {
    for (int i = 0; i < list->count(); ++i)
      if (fromQ(list->item(i)->text()) == name) return i;
    return -1;
  }
  // Sets the current row directly, with no mouse events. A missing name is reported with a
  // non-fatal failure and the test goes on, passing -1 to setCurrentRow.
  void Select(TContextListBox* list, const std::string& name) {
    const int row = RowOf(list, name);
    if (row < 0) ADD_FAILURE() << name;
    list->setCurrentRow(row);
  }
  // A click on the item of that name.
  void ClickItem(TContextListBox* list, const std::string& name) {
    // A failed ASSERT here returns only from this helper, so the calling test carries on after the
    // failure is recorded.
    const int row = RowOf(list, name);
    ASSERT_GE(row, 0) << name;
    ASSERT_TRUE(test::ClickCell(list, row));
  }
  void DoubleClickItem(TContextListBox* list, const std::string& name) {
    const int row = RowOf(list, name);
    ASSERT_GE(row, 0) << name;
    ASSERT_TRUE(test::DoubleClickCell(list, row));
  }
  // Shows the category in the details: clicked in the list, then "Zeige >".
  void Show(const std::string& name) {
    // ShowBtn acts on the clicked list item, so the click has to come first.
    ClickItem(dlg->GattLiBo, name);
    ASSERT_TRUE(test::Click(dlg->ShowBtn));
  }
  // `button` clicked, and the input dialog it opens answered as a user does: the name typed
  // over the one it proposes, the radio button of `kind` clicked (none for 0), then OK.
  void ClickAndAnswer(QWidget* button, const std::string& name, uint8_t kind) {
    // The second lambda clicks the button that opens the modal input dialog, and the first lambda
    // runs inside that dialog's loop. `came` is false when no modal dialog appeared.
    const bool came = test::WhileModal(
        [&] {
          // Recorded before anything is typed. For a change it is the category's current name; for
          // a new one it is "" (see the new-category test).
          asked.push_back(fromQ(input->NameEdt->text()));
          ASSERT_TRUE(test::WhenActive(input.get()));
          EXPECT_TRUE(input->NameEdt->hasFocus());
          QWidget* field = QApplication::focusWidget();
          // Ctrl+A then Delete empties the field, so the typed name replaces the proposed one
          // rather than being appended to it.
          QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClick(field, Qt::Key_Delete);
          test::TypeText(field, toQ(name));
          // With kind 0 neither radio button is touched, so the dialog keeps the kind it proposed.
          // The rename test depends on this to keep Brühen a sub category.
          if (kind == REZGATT::kMain) {
            EXPECT_TRUE(test::ClickBox(input->MainRdb));
          } else if (kind != 0) {
            EXPECT_TRUE(test::ClickBox(input->UnterRdb));
          }
          EXPECT_TRUE(test::Click(input->OKBtn));
        },
        [&] { EXPECT_TRUE(test::Click(button)); });
    EXPECT_TRUE(came) << "no input dialog";
  }

  // Declared first, so the test environment is built before every other member and destroyed after
  // them.
  test::TestEnv env;
  TToolsMod tools;
  std::string lang_ = "DE";
  std::unique_ptr<test::WindowLanguage> language;
  std::unique_ptr<TInpGattDlg> input;
  std::unique_ptr<TGattDlg> dlg;
  // Cleared only when the fixture is rebuilt, so asked[0] is the proposal of the first dialog
  // opened in a test.
  std::vector<std::string> asked;  // the names the input dialog proposed
};

// kTable holds three main, three sub and one free category. The list shows all seven sorted by
// name, whatever their order in the file.
TEST_F(CategoryWindow, ListsAndDetailsByKind) {
  dlg->show();
  EXPECT_EQ(fromQ(dlg->windowTitle()), GetLangText(79));
  EXPECT_EQ(Items(dlg->GattLiBo),
            (std::vector<std::string>{"Br\xFChen", "Cremesuppen", "Desserts", "Eint\xF6pfe",
                                      "Hauptgerichte", "Resteessen", "Suppen"}));
  EXPECT_TRUE(dlg->Start1Txt->isVisible());  // nothing shown yet
  EXPECT_FALSE(dlg->ChangeBtn->isEnabled());
  // Tab 2 narrows the list to the sub categories: Brühen, Cremesuppen and Eintöpfe in kTable.
  ASSERT_TRUE(test::ClickTab(dlg->ArtTab, dlg->ArtTab->tabText(2)));
  EXPECT_EQ(Items(dlg->GattLiBo),
            (std::vector<std::string>{"Br\xFChen", "Cremesuppen", "Eint\xF6pfe"}));
  ASSERT_TRUE(test::ClickTab(dlg->ArtTab, dlg->ArtTab->tabText(0)));
  ClickItem(dlg->GattLiBo, "Suppen");
  EXPECT_TRUE(dlg->ChangeBtn->isEnabled());  // a click in the list enables the buttons
  EXPECT_TRUE(dlg->DelBtn->isEnabled());
  EXPECT_TRUE(dlg->Start1Txt->isVisible());  // shown only on request
  ASSERT_TRUE(test::Click(dlg->ShowBtn));
  EXPECT_FALSE(dlg->Start1Txt->isVisible());
  // Texts 72, 74 and 76 name the kind in the details: main, sub and free, as the three shown
  // categories check.
  EXPECT_EQ(fromQ(dlg->GattArtTxt->text()), GetLangText(72));
  EXPECT_EQ(fromQ(dlg->NebenTxt->text()), GetLangText(73));
  // For a main category the related list holds every sub category whose main ids include it.
  // Suppen (1) gets all three, because Brühen lists 0001 0002.
  EXPECT_EQ(Items(dlg->NebenLiBo),
            (std::vector<std::string>{"Br\xFChen", "Cremesuppen", "Eint\xF6pfe"}));
  // The symbol field is there only for main categories. The text after '#' on a main line of the
  // table fills it, so Suppen shows suppe.bmp and the sub category Brühen hides the field.
  EXPECT_TRUE(dlg->SymbolEdt->isVisible());
  EXPECT_EQ(fromQ(dlg->SymbolEdt->text()), "suppe.bmp");
  // A double click shows a category too.
  DoubleClickItem(dlg->GattLiBo, "Br\xFChen");
  EXPECT_EQ(fromQ(dlg->GattNameTxt->text()), "Br\xFChen");
  EXPECT_EQ(fromQ(dlg->GattArtTxt->text()), GetLangText(74));
  EXPECT_EQ(Items(dlg->NebenLiBo), (std::vector<std::string>{"Hauptgerichte", "Suppen"}));
  EXPECT_FALSE(dlg->SymbolEdt->isVisible());
  Show("Resteessen");
  EXPECT_EQ(fromQ(dlg->GattArtTxt->text()), GetLangText(76));
  EXPECT_TRUE(dlg->Free1Txt->isVisible());
  EXPECT_FALSE(dlg->NebenLiBo->isVisible());
  // From the related list back to the category list, with "< Zeige" and with a double click.
  Show("Suppen");
  ASSERT_TRUE(test::ClickTab(dlg->ArtTab, dlg->ArtTab->tabText(1)));
  // "< Zeige" needs an item of the related list to be clicked first.
  EXPECT_FALSE(dlg->ShowOBtn->isEnabled());
  ClickItem(dlg->NebenLiBo, "Eint\xF6pfe");
  ASSERT_TRUE(test::Click(dlg->ShowOBtn));
  // Going back switches to tab 0, so the category reached is in the list and can be made current
  // there.
  EXPECT_EQ(dlg->ArtTab->currentIndex(), 0);
  EXPECT_EQ(fromQ(dlg->GattNameTxt->text()), "Eint\xF6pfe");
  EXPECT_EQ(test::CurrentText(dlg->GattLiBo), "Eint\xF6pfe");
  DoubleClickItem(dlg->NebenLiBo, "Suppen");
  EXPECT_EQ(fromQ(dlg->GattNameTxt->text()), "Suppen");
  EXPECT_EQ(test::CurrentText(dlg->GattLiBo), "Suppen");
  dlg->hide();
}

// Suppen (1) is the only main category of Eintöpfe and Cremesuppen, while Brühen also has
// Hauptgerichte (2). Answering No must leave all kinds as they were.
TEST_F(CategoryWindow, AMainCategoryMadeFreeFreesItsOnlySubCategoriesAndSaysHowMany) {
  dlg->show();
  ClickItem(dlg->GattLiBo, "Suppen");
  env.messages.answers = {IDNO};
  ClickAndAnswer(dlg->ChangeBtn, "Suppen", REZGATT::kFree);
  EXPECT_EQ(asked.at(0), "Suppen");
  EXPECT_EQ(env.messages.shown.at(0).text, GetLangText(67));
  EXPECT_EQ(Cat("Suppen")->kind, REZGATT::kMain);  // No: nothing changes
  EXPECT_EQ(Cat("Eint\xF6pfe")->kind, REZGATT::kSub);

  ClickItem(dlg->GattLiBo, "Suppen");
  env.messages.answers = {IDYES};
  ClickAndAnswer(dlg->ChangeBtn, "Suppen", REZGATT::kFree);
  // Three messages: the question of the first try, the question of the second, and the count of
  // sub categories freed. That count is 2, Eintöpfe and Cremesuppen. Brühen does not count,
  // because it keeps main 2 and stays a sub category.
  ASSERT_EQ(env.messages.shown.size(), 3u);
  EXPECT_EQ(env.messages.shown[2].text, GetLangText(69) + "2" + GetLangText(70));
  EXPECT_EQ(env.messages.shown[2].title, GetLangText(2));
  EXPECT_EQ(Cat("Suppen")->kind, REZGATT::kFree);
  EXPECT_EQ(Cat("Eint\xF6pfe")->kind, REZGATT::kFree);
  EXPECT_EQ(Cat("Cremesuppen")->kind, REZGATT::kFree);
  EXPECT_EQ(Cat("Br\xFChen")->mainIds, (std::vector<uint16_t>{2}));
  // Its id is not handed out again while the window is open.
  EXPECT_EQ(dlg->categories.FindFreeGattId(), 8);
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(dlg->GattDlgApplied());
  // 13 + 2 + 22 = 37 characters. Suppen is now a free line, with no '>' and no '#' symbol part,
  // followed by an empty main-id line.
  EXPECT_EQ(ReadAll(File()).substr(0, 37), "0001 Suppen\r\n\r\n>0002 Hauptgerichte#\r\n");
}

// Renaming to another category's name (Desserts) is refused with text 60 and leaves Brühen in the
// table.
TEST_F(CategoryWindow, RenamingChecksForDuplicatesAndKeepsTheKind) {
  dlg->show();
  ClickItem(dlg->GattLiBo, "Br\xFChen");
  ClickAndAnswer(dlg->ChangeBtn, "Desserts", 0);
  EXPECT_EQ(env.messages.shown.at(0).text, GetLangText(60));
  EXPECT_NE(Cat("Br\xFChen"), nullptr);
  ClickItem(dlg->GattLiBo, "Br\xFChen");
  // A change of letter case only is accepted when the name is the category's own. The test of two
  // Suppen shows the same case change refused against another category's name.
  ClickAndAnswer(dlg->ChangeBtn, "br\xFChen", 0);  // differs only in letter case: accepted
  ASSERT_NE(Cat("br\xFChen"), nullptr);
  EXPECT_EQ(Cat("br\xFChen")->kind, REZGATT::kSub);
  EXPECT_EQ(Cat("br\xFChen")->mainIds, (std::vector<uint16_t>{1, 2}));
  // Only the refusal above; the accepted rename adds no message.
  EXPECT_EQ(env.messages.shown.size(), 1u);
  EXPECT_EQ(fromQ(dlg->GattNameTxt->text()), "br\xFChen");
}

// A new name equal to an existing one is refused with text 60 before any id is given out. That is
// why Salate still gets 8, after ids 1 to 7, and Sonstiges 9.
TEST_F(CategoryWindow, NewCategoriesGetAFreeIdAndUniqueNames) {
  dlg->show();
  ClickAndAnswer(dlg->NeuBtn, "Suppen", REZGATT::kMain);
  EXPECT_EQ(env.messages.shown.at(0).text, GetLangText(60));
  EXPECT_EQ(asked.at(0), "");
  ClickAndAnswer(dlg->NeuBtn, "Salate", REZGATT::kMain);
  ClickAndAnswer(dlg->NeuBtn, "Sonstiges", REZGATT::kFree);
  ASSERT_NE(Cat("Salate"), nullptr);
  EXPECT_EQ(Cat("Salate")->id, 8);
  EXPECT_EQ(Cat("Salate")->kind, REZGATT::kMain);
  ASSERT_NE(Cat("Sonstiges"), nullptr);
  EXPECT_EQ(Cat("Sonstiges")->id, 9);
  EXPECT_EQ(Cat("Sonstiges")->kind, REZGATT::kFree);
  EXPECT_EQ(fromQ(dlg->GattNameTxt->text()), "Sonstiges");
  // Escape in the input dialog cancels it.
  EXPECT_TRUE(test::WhileModal(
      [&] {
        ASSERT_TRUE(test::WhenActive(input.get()));
        test::PressKey(Qt::Key_Escape);
      },
      [&] { EXPECT_TRUE(test::Click(dlg->NeuBtn)); }));
  // 7 from kTable plus Salate and Sonstiges; the cancelled dialog added nothing.
  EXPECT_EQ(dlg->categories.gatt.size(), 9u);
}

// Text 71 is the delete question for a main category. After it comes the count of sub categories
// it freed, 2 as in the free-category test, this time under title 15.
TEST_F(CategoryWindow, DeletingTheShownCategoryOrTheLastOneLeavesValidDetails) {
  dlg->show();
  // Resteessen is the last entry of the table; Suppen the first.
  Show("Resteessen");
  ClickItem(dlg->GattLiBo, "Suppen");
  env.messages.answers = {IDYES};
  ASSERT_TRUE(test::Click(dlg->DelBtn));
  EXPECT_EQ(env.messages.shown.at(0).text, GetLangText(71));
  EXPECT_EQ(env.messages.shown.at(1).text, GetLangText(69) + "2" + GetLangText(70));
  EXPECT_EQ(env.messages.shown.at(1).title, GetLangText(15));
  EXPECT_EQ(Cat("Suppen"), nullptr);
  // Deletion moves the last entry, Resteessen at index 6, into the freed slot 0. The shown index
  // has to follow it there, which the next check verifies.
  EXPECT_EQ(dlg->categories.gatt[0].name, "Resteessen");  // the last took its place
  ASSERT_GE(dlg->Shown(), 0);
  EXPECT_EQ(dlg->categories.gatt[static_cast<size_t>(dlg->Shown())].name,
            fromQ(dlg->GattNameTxt->text()));
  // Deleting the shown one: the selection moves on and shows a category that exists.
  Show("Resteessen");
  // With no question asked, the message count stays at the two from Suppen.
  ASSERT_TRUE(test::Click(dlg->DelBtn));  // a free category goes without a question
  EXPECT_EQ(env.messages.shown.size(), 2u);
  EXPECT_EQ(Cat("Resteessen"), nullptr);
  const int shown = dlg->Shown();
  // When the shown category itself is deleted, Shown() may become -1 or point to another valid
  // entry, never past the end.
  ASSERT_TRUE(shown == -1 || shown < static_cast<int>(dlg->categories.gatt.size()));
  // Five entries are left after deleting Suppen and Resteessen (7 - 2). Each round deletes row 0,
  // and the Yes answer is reloaded in case that row is a main category that asks.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(test::ClickCell(dlg->GattLiBo, 0));
    env.messages.answers = {IDYES};
    ASSERT_TRUE(test::Click(dlg->DelBtn));
    ASSERT_LT(dlg->Shown(), static_cast<int>(dlg->categories.gatt.size()));
  }
  EXPECT_EQ(dlg->categories.gatt.size(), 0u);
  EXPECT_TRUE(dlg->Start1Txt->isVisible());
  EXPECT_FALSE(dlg->DelBtn->isEnabled());
}

TEST_F(CategoryWindow, RelatingFreeSubAndMainCategories) {
  dlg->show();
  Show("Desserts");
  // GattAddBtn stays off while the selected category is the shown one, so a category cannot be
  // related to itself.
  EXPECT_FALSE(dlg->GattAddBtn->isEnabled());  // the shown one itself is selected
  ClickItem(dlg->GattLiBo, "Resteessen");
  ASSERT_TRUE(test::Click(dlg->GattAddBtn));
  // Adding a free category to a main one turns it into a sub category with that main id.
  EXPECT_EQ(Cat("Resteessen")->kind, REZGATT::kSub);  // a free one became a sub category
  EXPECT_EQ(Items(dlg->NebenLiBo), (std::vector<std::string>{"Resteessen"}));
  // Tab 3 lists the free categories. kTable had Resteessen as its only one, so the list is now
  // empty.
  ASSERT_TRUE(test::ClickTab(dlg->ArtTab, dlg->ArtTab->tabText(3)));
  EXPECT_EQ(Items(dlg->GattLiBo), std::vector<std::string>{});
  ASSERT_TRUE(test::ClickTab(dlg->ArtTab, dlg->ArtTab->tabText(0)));
  // Removing the only main category of a sub category makes it free again.
  EXPECT_FALSE(dlg->GattDelBtn->isEnabled());
  ClickItem(dlg->NebenLiBo, "Resteessen");
  // Resteessen had only Desserts as its main category, so removing it leaves no main ids and makes
  // it free.
  ASSERT_TRUE(test::Click(dlg->GattDelBtn));
  EXPECT_EQ(Cat("Resteessen")->kind, REZGATT::kFree);
  EXPECT_TRUE(Cat("Resteessen")->mainIds.empty());
  // A main category added to a sub category, by dragging it over too.
  Show("Eint\xF6pfe");
  ClickItem(dlg->GattLiBo, "Desserts");
  ASSERT_TRUE(test::Click(dlg->GattAddBtn));
  // The drag starts from Desserts' row, the same category the button has just added.
  test::StartDragWithMouse(dlg->GattLiBo->viewport(),
                           test::CellCentre(dlg->GattLiBo, RowOf(dlg->GattLiBo, "Desserts")));
  dlg->GattAddBtnClick();  // the drop, as the platform delivers it: once only
  // Desserts (3) was already added by the button, so the second add leaves a single 3: {1, 3}, not
  // {1, 3, 3}.
  EXPECT_EQ(Cat("Eint\xF6pfe")->mainIds, (std::vector<uint16_t>{1, 3}));
  ClickItem(dlg->NebenLiBo, "Suppen");
  ASSERT_TRUE(test::Click(dlg->GattDelBtn));
  // With main 3 still left, Eintöpfe stays a sub category.
  EXPECT_EQ(Cat("Eint\xF6pfe")->mainIds, (std::vector<uint16_t>{3}));
  EXPECT_EQ(Cat("Eint\xF6pfe")->kind, REZGATT::kSub);
}

// An old Gattung.dat may hold two categories of one name: "< Zeige" shows the related item's
// own category (by its table index), never the last of its name, and a rename acts on the
// category selected; the new name may not be the other's.
TEST_F(CategoryWindow, TwoCategoriesOfOneNameInAnOldFileAreEachReached) {
  // Two main categories named Suppen, ids 1 and 8. Eintöpfe belongs to 8 and Cremesuppen to 1, so
  // each Suppen's related list tells them apart.
  WriteAll(File(),
           ">0001 Suppen#\r\n>0008 Suppen#\r\n0004 Eint\xF6pfe\r\n0008\r\n"
           "0006 Cremesuppen\r\n0001\r\n");
  // The fixture's dialog had already read kTable; a new one is built to read this file.
  dlg = std::make_unique<TGattDlg>();  // a start that reads it
  dlg->show();
  // For each sub category, going back to its Suppen must show a related list holding just that sub
  // category. Only the right one of the two Suppen entries has it.
  for (const std::string sub : {"Cremesuppen", "Eint\xF6pfe"}) {
    SCOPED_TRACE(sub);
    Show(sub);
    ClickItem(dlg->NebenLiBo, "Suppen");
    ASSERT_TRUE(test::Click(dlg->ShowOBtn));
    EXPECT_EQ(fromQ(dlg->GattNameTxt->text()), "Suppen");
    EXPECT_EQ(Items(dlg->NebenLiBo), (std::vector<std::string>{sub}));
  }
  // The one shown now is id 8: renamed to the other's name in another case, it is refused.
  ClickAndAnswer(dlg->ChangeBtn, "SUPPEN", 0);
  EXPECT_EQ(test::LastOf(env.messages.shown).text, FormatLangText(GetLangText(1306), {"Suppen"}));
  ClickAndAnswer(dlg->ChangeBtn, "Suppen (alt)", 0);
  EXPECT_EQ(fromQ(dlg->GattNameTxt->text()), "Suppen (alt)");
  EXPECT_EQ(Items(dlg->NebenLiBo), (std::vector<std::string>{"Eint\xF6pfe"}));
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  // 15 + 21 = 36 characters: id 1 keeps its name and id 8 carries the new one, in their table
  // order.
  EXPECT_EQ(ReadAll(File()).substr(0, 36), ">0001 Suppen#\r\n>0008 Suppen (alt)#\r\n");
  // A fresh dialog reads the saved file back, so Cat here sees what OK wrote.
  dlg = std::make_unique<TGattDlg>();
  ASSERT_NE(Cat("Suppen (alt)"), nullptr);
  EXPECT_EQ(Cat("Suppen (alt)")->id, 8);
}

TEST_F(CategoryWindow, CancelReadsTheFileAndTheCloseBoxAndEscapeKeepTheEdits) {
  dlg->show();
  ClickItem(dlg->GattLiBo, "Desserts");
  env.messages.answers = {IDYES};
  ASSERT_TRUE(test::Click(dlg->DelBtn));
  // Closing hides the window without writing. The working table keeps the deletion, as the next
  // checks show.
  dlg->close();  // the close box
  EXPECT_FALSE(dlg->GattDlgApplied());
  EXPECT_EQ(Cat("Desserts"), nullptr);
  EXPECT_EQ(ReadAll(File()), kTable);
  dlg->show();
  // The click puts the focus in the window, so the Escape press reaches it.
  ASSERT_TRUE(test::Click(dlg->GattLiBo));
  test::PressKey(Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(dlg->GattDlgApplied());
  EXPECT_EQ(Cat("Desserts"), nullptr);
  dlg->show();
  // Only Cancel reads Gattung.dat again, which brings Desserts back.
  ASSERT_TRUE(test::Click(dlg->CancelBtn));
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_NE(Cat("Desserts"), nullptr);
  EXPECT_EQ(ReadAll(File()), kTable);
}

// Mode 1 edits the recipe's category slots. Changes go into Codes(), and `recipe.categories` is
// written only on OK.
TEST_F(CategoryWindow, ChoosingARecipesCategoriesChangesItsCodesOnlyOnOK) {
  REZBLOCK recipe;
  recipe.title = "Linsensuppe";
  recipe.categories[0] = 2;
  recipe.categories[3] = 4;  // a sub category's id names no main category: not listed
  dlg->SetGattDlgMode(1, &recipe);
  dlg->show();
  // The window title is text 80 followed by the recipe title and a closing quote.
  EXPECT_EQ(fromQ(dlg->windowTitle()), GetLangText(80) + "Linsensuppe'");
  EXPECT_EQ(fromQ(dlg->NebenGrp->title()), GetLangText(81));
  EXPECT_FALSE(dlg->ArtTab->isVisible());
  // In this mode only main categories are offered, and the kind tabs are hidden.
  EXPECT_EQ(Items(dlg->GattLiBo),
            (std::vector<std::string>{"Desserts", "Hauptgerichte", "Suppen"}));
  EXPECT_EQ(Items(dlg->NebenLiBo), (std::vector<std::string>{"Hauptgerichte"}));
  ClickItem(dlg->GattLiBo, "Hauptgerichte");
  // Hauptgerichte is already in slot 0, so it is not added a second time.
  ASSERT_TRUE(test::Click(dlg->GattAddBtn));  // already there
  EXPECT_EQ(Items(dlg->NebenLiBo), (std::vector<std::string>{"Hauptgerichte"}));
  DoubleClickItem(dlg->GattLiBo, "Suppen");  // a double click adds
  // Slot 0 is taken, so Suppen (1) goes into slot 1, the first empty one.
  EXPECT_EQ(dlg->Codes()[1], 1);
  ClickItem(dlg->NebenLiBo, "Hauptgerichte");
  ASSERT_TRUE(test::Click(dlg->GattDelBtn));
  EXPECT_EQ(dlg->Codes()[0], 0);  // the slot is freed, the others stay where they are
  EXPECT_EQ(dlg->Codes()[3], 4);
  ASSERT_TRUE(test::Click(dlg->CancelBtn));
  EXPECT_FALSE(dlg->GattDlgApplied());
  EXPECT_EQ(recipe.categories[0], 2);  // Cancel leaves the recipe as it was
  EXPECT_EQ(recipe.categories[1], 0);

  // Every empty slot is filled with 3, Desserts, so no slot is left free.
  for (uint16_t& c : recipe.categories) c = c ? c : 3;  // ten categories already
  dlg->SetGattDlgMode(1, &recipe);
  dlg->show();
  ClickItem(dlg->GattLiBo, "Suppen");
  ASSERT_TRUE(test::Click(dlg->GattAddBtn));
  // Text 78 refuses the addition when all slots are full.
  EXPECT_EQ(test::LastOf(env.messages.shown).text, GetLangText(78));
  ClickItem(dlg->NebenLiBo, "Desserts");
  ASSERT_TRUE(test::Click(dlg->GattDelBtn));
  ClickItem(dlg->GattLiBo, "Suppen");
  ASSERT_TRUE(test::Click(dlg->GattAddBtn));
  // Removing a Desserts entry freed room. Suppen lands in slot 1 again, and slots 0 and 3 keep 2
  // and 4.
  ASSERT_TRUE(test::Click(dlg->OKBtn));
  EXPECT_TRUE(dlg->GattDlgApplied());
  EXPECT_EQ(recipe.categories[0], 2);
  EXPECT_EQ(recipe.categories[1], 1);
  EXPECT_EQ(recipe.categories[3], 4);
}

// A category of kind kFree gets title 109. The main button is checked and the second button
// carries text 110.
TEST_F(CategoryWindow, TheInputDialogChecksTheNameAndKeepsASubCategorySub) {
  REZGATT fresh;
  fresh.kind = REZGATT::kFree;
  input->SetGattInput(fresh);
  EXPECT_EQ(fromQ(input->windowTitle()), GetLangText(109));
  EXPECT_TRUE(input->MainRdb->isChecked());
  EXPECT_EQ(fromQ(input->UnterRdb->text()), GetLangText(110));
  // Ctrl+A selects the whole field, so the typed name replaces what was in it.
  const auto typeName = [&](const std::string& name) {
    ASSERT_TRUE(test::WhenActive(input.get()));
    QWidget* field = QApplication::focusWidget();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    test::TypeText(field, toQ(name));
  };
  EXPECT_TRUE(test::WhileModal(
      [&] {
        ASSERT_TRUE(test::WhenActive(input.get()));
        ASSERT_TRUE(input->NameEdt->hasFocus());
        // OK with an empty name gives text 112 and keeps the dialog open.
        EXPECT_TRUE(test::Click(input->OKBtn));
        EXPECT_EQ(test::LastOf(env.messages.shown).text, GetLangText(112));
        EXPECT_TRUE(input->NameEdt->text().isEmpty());
        // '#' separates a main category's name from its symbol in Gattung.dat (see kTable), so a
        // name containing it is refused with text 764.
        ASSERT_TRUE(test::TypeInto(input->NameEdt, toQ("Suppen#2")));
        EXPECT_TRUE(test::Click(input->OKBtn));
        EXPECT_EQ(test::LastOf(env.messages.shown).text, FormatLangText(GetLangText(764), {"#"}));
        EXPECT_TRUE(input->isVisible());  // refused: the dialog stays
        // A tab or a line break pasted with the name would end its line of Gattung.dat.
        for (const auto& [pasted, sign] :
             {std::pair{QStringLiteral("Suppen\tEint\u00F6pfe"), "\\t"},
              std::pair{QStringLiteral("Suppen\r\nEint\u00F6pfe"), "\\r"}}) {
          ASSERT_TRUE(test::PasteInto(input->NameEdt, pasted));
          EXPECT_TRUE(test::Click(input->OKBtn));
          EXPECT_EQ(test::LastOf(env.messages.shown).text, test::ControlRefused(sign));
          EXPECT_TRUE(input->isVisible());
        }
        // 250 characters are typed and only 198 are kept. The second button does not make a
        // category of this kind a sub category; it stays kFree.
        ASSERT_TRUE(test::TypeInto(input->NameEdt, QString(250, QLatin1Char('x'))));
        EXPECT_TRUE(test::ClickBox(input->UnterRdb));
        EXPECT_TRUE(test::Click(input->OKBtn));
      },
      [&] { input->exec(); }));
  EXPECT_EQ(fresh.name.size(), 198u);
  EXPECT_EQ(fresh.kind, REZGATT::kFree);

  // A copy of Brühen, so the dialog edits `sub` and not the table entry.
  REZGATT sub = *Cat("Br\xFChen");
  input->SetGattInput(sub);
  // A sub category gets title 108, and the second button is checked with text 111.
  EXPECT_EQ(fromQ(input->windowTitle()), GetLangText(108));
  EXPECT_TRUE(input->UnterRdb->isChecked());
  EXPECT_EQ(fromQ(input->UnterRdb->text()), GetLangText(111));
  EXPECT_TRUE(
      test::WhileModal([&] { EXPECT_TRUE(test::Click(input->OKBtn)); }, [&] { input->exec(); }));
  EXPECT_EQ(sub.kind, REZGATT::kSub);
  input->SetGattInput(sub);
  EXPECT_TRUE(test::WhileModal(
      [&] {
        typeName("Br\xFChen und Fonds");
        EXPECT_TRUE(test::ClickBox(input->MainRdb));
        EXPECT_TRUE(test::Click(input->OKBtn));
      },
      [&] { input->exec(); }));
  // Choosing the main button turns the sub category into a main one, and the new name is taken
  // with it.
  EXPECT_EQ(sub.kind, REZGATT::kMain);
  EXPECT_EQ(sub.name, "Br\xFChen und Fonds");
  // Cancel, and Escape, leave the category as it was.
  for (const bool escape : {false, true}) {
    input->SetGattInput(sub);
    EXPECT_TRUE(test::WhileModal(
        [&] {
          typeName("Anders");
          if (escape)
            test::PressKey(Qt::Key_Escape);
          else
            EXPECT_TRUE(test::Click(input->CancelBtn));
          EXPECT_FALSE(input->isVisible());
        },
        [&] { EXPECT_EQ(input->exec(), QDialog::Rejected); }));
    EXPECT_EQ(sub.name, "Br\xFChen und Fonds");
  }
}

// Enter ends what is typed and does nothing else: the window has no default button.
TEST_F(CategoryWindow, EnterInTheSymbolFieldAndTheListsNeitherClosesNorWrites) {
  dlg->show();
  Show("Desserts");
  ASSERT_TRUE(test::TypeInto(dlg->SymbolEdt, QStringLiteral("eis.bmp")));
  // The typed symbol reaches the table entry at once, with no button pressed.
  EXPECT_EQ(Cat("Desserts")->symbol, "eis.bmp");  // taken as it is typed
  // WhileModal returns false: Return opened no dialog, and the window stays open with its focus.
  EXPECT_FALSE(test::WhileModal([] {}, [] { test::PressKey(Qt::Key_Return); }));
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->SymbolEdt->hasFocus());
  ASSERT_TRUE(test::ClickCell(dlg->GattLiBo, 0));
  EXPECT_FALSE(test::WhileModal([] {}, [] { test::PressKey(Qt::Key_Enter); }));
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->GattDlgApplied());
  EXPECT_EQ(ReadAll(File()), kTable);
  // No push button may be default or auto-default, otherwise Enter would press it.
  for (QPushButton* b : dlg->findChildren<QPushButton*>())
    EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
  // Nor does the input dialog take Enter as OK.
  EXPECT_TRUE(test::WhileModal(
      [&] {
        ASSERT_TRUE(test::WhenActive(input.get()));
        test::TypeText(QApplication::focusWidget(), QStringLiteral("Eis"));
        test::PressKey(Qt::Key_Return);
        EXPECT_TRUE(input->isVisible());
      },
      [&] { EXPECT_TRUE(test::Click(dlg->NeuBtn)); }));
  // Return in the input dialog accepted nothing, so no category Eis was added.
  EXPECT_EQ(Cat("Eis"), nullptr);
}

TEST_F(CategoryWindow, SymbolPicturesAreTakenIntoTheSymbolFolder) {
  dlg->show();
  Show("Desserts");
  WriteAll(env.Root() + "Import/eis.bmp", "BM");
  // The hook stands in for the file chooser: it hands back a fixed path and reports success.
  dlg->chooseSymbolPicture = [&](std::string& path) {
    path = env.Root() + "Import/eis.bmp";
    return true;
  };
  ASSERT_TRUE(test::Click(dlg->SymbolBtn));
  EXPECT_EQ(Cat("Desserts")->symbol, "eis.bmp");
  EXPECT_EQ(fromQ(dlg->SymbolEdt->text()), "eis.bmp");
  // The picture is copied under Pics/Gattungen, and the symbol field keeps only its file name.
  EXPECT_EQ(ReadAll(env.Root() + "Pics/Gattungen/eis.bmp"), "BM");
  ASSERT_TRUE(test::Click(dlg->HelpBtn));
  // Help opens the window's page under the language's data folder through env.shell.
  EXPECT_EQ(test::LastOf(env.shell.opened), env.Root() + "Data/DE/Help/Dlg_Gattung.htm");
}

TEST_F(CategoryWindow, Screenshots) {
  dlg->show();
  // The details of a main category, with one of its sub categories selected in the related list.
  Show("Suppen");
  Select(dlg->NebenLiBo, "Cremesuppen");
  test::Shot(dlg.get(), "categories_DE");
  dlg->hide();
  REZBLOCK recipe;
  recipe.title = "Linsensuppe";
  recipe.categories[0] = 1;
  // The recipe mode, with Suppen already in slot 0.
  dlg->SetGattDlgMode(1, &recipe);
  dlg->show();
  test::Shot(dlg.get(), "categories_recipe_DE");
  dlg->hide();
  REZGATT g = *Cat("Suppen");
  input->SetGattInput(g);
  // show() instead of exec(), so the shot is taken without a modal loop blocking the test.
  input->show();
  test::Shot(input.get(), "category_input_DE");
  input->hide();
}

class CategoryWindowEnglish : public CategoryWindow {
 protected:
  // The English fixture writes the same kTable under Data/EN, so the German names are still found.
  CategoryWindowEnglish() : CategoryWindow("EN") {}
};

TEST_F(CategoryWindowEnglish, Screenshots) {
  dlg->show();
  Show("Br\xFChen");
  test::Shot(dlg.get(), "categories_EN");
  dlg->hide();
  // Kind kFree, so the input dialog shows its new-category title.
  REZGATT g;
  g.kind = REZGATT::kFree;
  input->SetGattInput(g);
  input->show();
  test::Shot(input.get(), "category_input_EN");
  input->hide();
}

}  // namespace
}  // namespace tav

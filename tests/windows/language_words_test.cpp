// Words and numbers of the program's own making in the user's language: a food eaten is counted
// in grams ("Gramm" in the diary's files, "grams" on an English screen), and without a locale
// that names a custom, English numbers take the decimal point, German ones the comma.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolButton>
#include <string>

#include "app/ui/main_window.h"
#include "diary/day_panel_lines.h"
#include "diary/diary_module.h"
#include "diary/diary_text.h"
#include "diary/ui/calendar_window.h"
#include "diary/ui/day_panel_window.h"
#include "nutrients/ui/food_browser_dialog.h"
#include "platform/numbers.h"
#include "services/ui/context_list_box.h"
#include "windows/kitchen_program.h"

namespace tav {
namespace {

class LanguageWords : public test::KitchenProgram {
 protected:
  void TearDown() override {
    KitchenProgram::TearDown();
    SetDecimalSep('.');
  }

  // A food of the browser put on a day of its day panel, its amount typed: how the panel shows
  // it, and what the diary's month file keeps.
  void FoodOnADay(const char* lang, const char* typed, const char* shownAmount, const char* grams) {
    SetDecimalSep(DecimalSepForLocale("", '.', lang));  // no locale set, as the program starts
    Start(lang);
    ENPERSON eva;
    eva.name = "Eva";
    ASSERT_TRUE(ENApplogMod->AddPerson(eva));
    ASSERT_TRUE(ENApplogMod->WriteUsers());
    ENApplogMod->SwitchPerson("Eva");

    ASSERT_TRUE(test::ClickMenuPath(MainFrm, {"BLS1", "BLSShowDlgMnu"}));
    ASSERT_TRUE(BLSMainDlg->isVisible());
    BLSMainDlg->ShowFood("B104000");
    test::ActivateForClick(BLSMainDlg);
    ASSERT_TRUE(
        test::ClickMenuItem(BLSMainDlg->findChild<QMenuBar*>(), BLSMainDlg->VerbrauchslisteMnu));
    TENAddDayDlg* panel = BLSMainDlg->ErnaehrPnl->findChild<TENAddDayDlg*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    panel->Calendar->SetDate(10, 4, 2024);
    panel->DayPanelDateChanged();
    ASSERT_TRUE(test::Click(panel->AddRezBtn));
    ASSERT_EQ(panel->RezLiBo->count(), 1);
    ASSERT_TRUE(test::ClickCell(panel->RezLiBo, 0));
    EXPECT_EQ(fromQ(panel->MengeTxt->text()), grams);
    ASSERT_TRUE(test::TypeInto(panel->MengeEdt, QString::fromLatin1(typed)));
    test::PressKey(Qt::Key_Return);

    const ENENTRY* e = ENApplogMod->GetDayEntry(10, 4, 2024, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->amount, 12.5);
    EXPECT_EQ(fromQ(panel->MengeEdt->text()), shownAmount);
    // The entry's second line, as the panel draws it.
    const std::string line = EntryDetailLine(*e, false);
    EXPECT_EQ(line.substr(0, std::string(shownAmount).size() + 1), std::string(shownAmount) + " ");
    EXPECT_NE(line.find(std::string(" ") + grams + " ("), std::string::npos) << line;
    Shot(BLSMainDlg, std::string("food_on_a_day_") + lang);
    BLSMainDlg->close();

    // The diary keeps the unit as its files always had it, whatever the language.
    ASSERT_TRUE(ENApplogMod->SaveAllMonths());
    const std::string month = test::ReadAll(PersonFolder("Eva") + "m052024.dat");
    EXPECT_NE(month.find("#Gramm#"), std::string::npos) << month;
    EXPECT_EQ(month.find("grams"), std::string::npos) << month;
  }
};

TEST_F(LanguageWords, AFoodIsCountedInGrammInGerman) {
  FoodOnADay("DE", "12,5", "12,5", "Gramm");
}

TEST_F(LanguageWords, AFoodIsCountedInGramsWithADecimalPointInEnglish) {
  FoodOnADay("EN", "12.5", "12.5", "grams");
}

}  // namespace
}  // namespace tav

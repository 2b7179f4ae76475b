// The diary overview offscreen over the diary test data root: the day and period tables show
// what the month files hold, amount changes and deletes are written at once, a weight cell
// lands in Weight.dat, a person changed elsewhere is followed before the weight grid can edit,
// and painting the chart reads no month file. Shots in both languages (TAVOLIN_SHOTS).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "diary/ui/calendar_window.h"
#include "diary/ui/day_panel_window.h"
#include "diary/ui/diary_overview_dialog.h"
#include "diary/ui/end_date_dialog.h"
#include "diary/ui/frozen_column_table.h"
#include "diary/ui/person_data_dialog.h"
#include "diary/ui/person_list_dialog.h"
#include "diary_window_env.h"
#include "platform/numbers.h"
#include "platform/qt/qt_text.h"
#include "window_test_support.h"
#include "windows/diary_gestures.h"
#include "windows/user_actions.h"
#include "windows/user_gestures.h"
#include "windows/user_input.h"
#include "windows/window_checks.h"
#include "windows/window_rules.h"

namespace tav {
namespace {

using test::DiaryWindowEnv;
using test::kMay;

bool Said(const test::FakeMessageBoxes& boxes, int text) {
  for (const auto& shown : boxes.shown)
    if (shown.text == GetLangText(text)) return true;
  return false;
}

// The tool-bar button of `action`, clicked.
::testing::AssertionResult ClickToolBar(QToolBar* bar, QAction* action) {
  return test::Click(bar->widgetForAction(action));
}

// Where a part of a scroll bar (an arrow, the groove beside the handle, the handle) is shown.
QRect ScrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// The overview over Anna's May: the day table, the period table with its marks, the chart and
// the weight page; the person list its person button opens.
struct OverviewWindows {
  OverviewWindows() {
    DateToDlg = &endDate;
    ENViewDayDlg = &overview;
    PersDataDlg = &personData;
    PersListDlg = &persons;
  }
  ~OverviewWindows() {
    DateToDlg = nullptr;
    ENViewDayDlg = nullptr;
    PersDataDlg = nullptr;
    PersListDlg = nullptr;
  }
  // Shown on a day of May 2024 in the weight (1) or the nutrition view (0), the day clicked
  // in its calendar.
  TENViewDayDlg& ShowOn(int day, int weightView) {
    overview.Calendar->SetDate(day, kMay, 2024);
    overview.SetOverviewMode(weightView);
    overview.show();
    test::ClickDay(overview.Calendar, day);
    return overview;
  }
  TDateToDlg endDate;
  TPersDataDlg personData;
  TPersListDlg persons;
  TENViewDayDlg overview;
};

// Anna's diary: salad and spinach on three days of May 2024, two weights and a requirement.
void FillMay(DiaryWindowEnv& w) {
  ENPERSON* anna = nullptr;
  ASSERT_TRUE(w.diary->FindPerson("Anna", &anna));
  TAGESBEDARF protein;
  protein.code = "ZE";
  protein.own = 5;
  protein.alarm = '<';
  anna->requirements.push_back(protein);
  w.diary->UpdateRequirements();
  for (int day : {3, 7, 10}) {
    ASSERT_TRUE(w.diary->AddRecipeToDay(day, kMay, 2024, w.env.store.BookId(), w.salad));
    ASSERT_TRUE(w.diary->AddFoodToDay(day, kMay, 2024, day == 7 ? "H102000" : "G101000"));
  }
  for (auto [day, kg] : {std::pair{2, "64,5"}, {12, "63"}}) {
    const int i = w.diary->AddWeightEntryAt(day, kMay, 2024, 7, 30);
    w.diary->SetWeightValue(i, 0, kg);
  }
}

TEST(DiaryOverview, TablesShowTheMonthFilesAndChangesAreWrittenAtOnce) {
  DiaryWindowEnv w;
  FillMay(w);
  w.diary->UnloadAllMonths();  // what the tables show comes from the month files
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(10, 0);
  // The day table: the two entries of 10 May under the titles, the salad calculated.
  ASSERT_EQ(v.DayGrd->rowCount(), 3);
  EXPECT_EQ(fromQ(v.DayGrd->item(0, 0)->text()), GetLangText(562));
  EXPECT_EQ(fromQ(v.DayGrd->item(1, 0)->text()), "Gr\xFCner Salat");
  EXPECT_EQ(fromQ(v.DayGrd->item(1, 2)->text()), " ");
  EXPECT_EQ(fromQ(v.DayGrd->item(2, 0)->text()), "Spinat");
  // The period (the last 30 days) lists the three days of the files, 3, 7 and 10 May.
  ASSERT_EQ(v.VerlaufGrd->rowCount(), 4);
  int row = 0;
  for (const char* date : {"3.5.2024", "7.5.2024", "10.5.2024"}) {
    EXPECT_EQ(fromQ(v.VerlaufGrd->item(++row, 0)->text()), date);
    EXPECT_EQ(fromQ(v.VerlaufGrd->item(row, 1)->text()), " ");  // complete
  }
  EXPECT_EQ(fromQ(v.VerlaufTitleTxt->text()).rfind(GetLangText(476), 0), 0u);
  // An amount change is written at once: the month read again has it.
  ASSERT_TRUE(test::ClickCell(v.DayGrd, 1, 0));
  EXPECT_EQ(fromQ(v.MengeEdt->text()), "1");
  EXPECT_TRUE(v.CalcRezeptBtn->isVisible());  // a recipe
  ASSERT_TRUE(test::TypeInto(v.MengeEdt, QStringLiteral("3")));
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(w.diary->IsMonthLoaded(kMay, 2024), 1);
  w.diary->UnloadAllMonths();
  ASSERT_TRUE(w.diary->LoadMonth(kMay, 2024));
  ASSERT_NE(w.diary->GetDayEntry(10, kMay, 2024, 0), nullptr);
  EXPECT_DOUBLE_EQ(w.diary->GetDayEntry(10, kMay, 2024, 0)->amount, 3);
  // The recalculation takes the amount in the box and is written at once too.
  ASSERT_TRUE(test::ClickCell(v.DayGrd, 1, 0));
  ASSERT_TRUE(test::TypeInto(v.MengeEdt, QStringLiteral("2")));
  ASSERT_TRUE(test::Click(v.CalcRezeptBtn));
  EXPECT_EQ(w.diary->IsMonthLoaded(kMay, 2024), 1);
  EXPECT_DOUBLE_EQ(w.diary->GetDayEntry(10, kMay, 2024, 0)->amount, 2);
  // A food has no recalculation.
  ASSERT_TRUE(test::ClickCell(v.DayGrd, 2, 0));
  EXPECT_FALSE(v.CalcRezeptBtn->isVisible());
  // Deleting is written at once and the day table follows.
  ASSERT_TRUE(test::Click(v.DelRezeptBtn));
  EXPECT_EQ(v.DayGrd->rowCount(), 2);
  w.diary->UnloadAllMonths();
  ASSERT_TRUE(w.diary->LoadMonth(kMay, 2024));
  EXPECT_EQ(w.diary->GetDayEntry(10, kMay, 2024, 1), nullptr);
  // An end date before the calendar date is refused with message 464; the same day passes.
  v.EndDate = {9, kMay, 2024};
  EXPECT_FALSE(v.CheckEndDate());
  EXPECT_TRUE(Said(w.env.messages, 464));
  EXPECT_TRUE(v.DiffDateRdb->isChecked());
  EXPECT_EQ(fromQ(v.DateToBtn->text()), GetLangText(465));
  v.EndDate = {10, kMay, 2024};
  EXPECT_TRUE(v.CheckEndDate());
  v.close();
}

// No day of the period is complete: the period table shows no values, and no nutrient title
// stands over its empty column; a complete day brings the titles back.
TEST(DiaryOverview, APeriodWithoutACompleteDayHasNoNutrientTitle) {
  DiaryWindowEnv w;
  FillMay(w);
  for (ENMONTH& m : w.diary->months)
    for (ENDAY& d : m.days) d.complete = false;
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(10, 0);
  QTableWidget* g = v.VerlaufGrd;
  ASSERT_EQ(g->rowCount(), 4);
  ASSERT_EQ(g->columnCount(), 3);
  EXPECT_EQ(fromQ(g->item(1, 1)->text()), "");  // not complete
  const auto title = [g](int column) {
    const QTableWidgetItem* item = g->item(0, column);
    return item ? fromQ(item->text()) : std::string();
  };
  EXPECT_EQ(title(0), GetLangText(466));
  EXPECT_EQ(title(2), "");
  const QTableWidgetItem* header = g->horizontalHeaderItem(2);
  EXPECT_TRUE(header && header->text().isEmpty());
  test::Shot(&v, "diary_period_without_complete_day_DE");
  // The values of a day complete again: its nutrients have their titles.
  w.diary->CalcDaySums(w.diary->GetDay(10, kMay, 2024));
  v.RefreshOverview();
  ASSERT_GT(g->columnCount(), 3);
  EXPECT_FALSE(title(2).empty());
  v.close();
}

TEST(DiaryOverview, PaintingReadsNoMonth) {
  DiaryWindowEnv w;
  FillMay(w);
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(10, 0);
  v.ViewGraphMnuClick();
  // Months dropped behind the window's back are not read by a paint.
  w.diary->UnloadAllMonths();
  v.PaintGraph->grab();
  EXPECT_EQ(w.diary->IsMonthLoaded(kMay, 2024), 0);
  EXPECT_EQ(w.diary->IsMonthLoaded(kMay - 1, 2024), 0);
  v.close();
}

TEST(DiaryOverview, AWeightCellIsStoredInWeightDat) {
  DiaryWindowEnv w;
  FillMay(w);
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(20, 1);
  EXPECT_TRUE(v.GewichtPnl->isVisible());
  ASSERT_EQ(v.GewichtGrd->rowCount(), 3);
  EXPECT_EQ(fromQ(v.GewichtGrd->item(0, 2)->text()), GetLangText(628));
  test::TypeIntoCell(v.GewichtGrd, 2, 2, QStringLiteral("62,8"));
  EXPECT_EQ(w.diary->weights[1].values[0], "62,8");
  // On disk at once, not when the window or the module goes.
  const std::string annaLog = w.env.MonthFile("Anna", "Weight.dat");
  EXPECT_NE(test::ReadAll(annaLog).find(":073062,8#"), std::string::npos);
  // A time without ':' is not stored; 7:5 is (the rule behind the time column, which shows
  // only with several entries a day).
  v.GewichtGrdSetEditText(1, 1, "7");
  EXPECT_EQ(w.diary->weights[0].minute, 30);
  v.GewichtGrdSetEditText(1, 1, "7:5");
  EXPECT_EQ(w.diary->weights[0].hour, 7);
  EXPECT_EQ(w.diary->weights[0].minute, 5);
  // A new entry for the calendar date, a second one is refused with 469 and its row chosen,
  // which "Entfernen" removes.
  ASSERT_TRUE(test::Click(v.NewGewichtBtn));
  ASSERT_EQ(w.diary->weights.size(), 3u);
  ASSERT_TRUE(test::Click(v.NewGewichtBtn));
  EXPECT_TRUE(Said(w.env.messages, 469));
  EXPECT_EQ(w.diary->weights.size(), 3u);
  ASSERT_TRUE(test::Click(v.DelGewichtBtn));
  EXPECT_EQ(w.diary->weights.size(), 2u);
  EXPECT_EQ(w.diary->weights[1].day, 12);
  ASSERT_TRUE(w.diary->ReadWeightList());  // the deletion is on disk too
  EXPECT_EQ(w.diary->weights.size(), 2u);

  // A person change in a day panel: the overview follows before its grid can edit, so an edit
  // goes to Bert's log and Anna's stays as it was.
  QWidget host;
  auto* panel = new TENAddDayDlg(&host, [](int, int, int) {});
  host.show();
  ASSERT_TRUE(test::ChooseInCombo(panel->PersonCoBo, QStringLiteral("Bert")));
  ASSERT_EQ(w.diary->GetActivePersonName(), "Bert");
  EXPECT_EQ(fromQ(v.PersonCoBo->currentText()), "Bert");
  EXPECT_FALSE(v.GewichtGrd->isEnabled());  // Bert has no weights yet
  // His first weight, typed after "Neue Eingabe" into the cell that has the keyboard.
  ASSERT_TRUE(test::Click(v.NewGewichtBtn));
  ASSERT_EQ(v.GewichtGrd->rowCount(), 2);
  QWidget* typing = QApplication::focusWidget();
  ASSERT_TRUE(typing && v.GewichtGrd->viewport()->isAncestorOf(typing));
  test::TypeKeys(QStringLiteral("80"));
  test::PressKey(Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return v.GewichtGrd->item(1, 2)->text() == "80"; }, 1000));
  v.close();
  const std::string anna = test::ReadAll(annaLog);
  EXPECT_NE(anna.find("62,8"), std::string::npos);
  EXPECT_EQ(anna.find("80#"), std::string::npos);
  EXPECT_NE(test::ReadAll(w.env.MonthFile("Bert", "Weight.dat")).find("80"), std::string::npos);
}

// The weight view opens with no cell in edit: keys typed before the user starts an edit change
// no stored weight.
TEST(DiaryOverview, TheWeightViewOpensWithNoCellInEdit) {
  DiaryWindowEnv w;
  FillMay(w);
  const std::string annaLog = w.env.MonthFile("Anna", "Weight.dat");
  const std::string stored = test::ReadAll(annaLog);
  OverviewWindows o;
  TENViewDayDlg& v = o.overview;
  v.Calendar->SetDate(20, kMay, 2024);
  v.SetOverviewMode(1);
  v.show();
  ASSERT_TRUE(test::WhenActive(&v));
  QApplication::processEvents();
  ASSERT_TRUE(v.GewichtGrd->isVisible());
  for (const QLineEdit* editor : v.GewichtGrd->viewport()->findChildren<QLineEdit*>())
    EXPECT_FALSE(editor->isVisible()) << "a cell editor is open: " << fromQ(editor->text());
  QWidget* typing = QApplication::focusWidget();
  EXPECT_FALSE(typing && v.GewichtGrd->viewport()->isAncestorOf(typing))
      << "a cell editor has the keyboard";
  test::TypeKeys(QStringLiteral("9"));
  test::PressKey(Qt::Key_Return);
  test::PressKey(Qt::Key_Escape);
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(test::ReadAll(annaLog), stored);
  ASSERT_TRUE(w.diary->ReadWeightList());
  ASSERT_EQ(w.diary->weights.size(), 2u);
  EXPECT_EQ(w.diary->weights[1].values[0], "63");
}

// After "Entfernen" the next entry is the chosen row: the amount field shows its amount, and
// neither Enter in the field nor "Berechnen" writes the removed entry's amount onto it.
TEST(DiaryOverview, AfterARemovalTheAmountFieldShowsTheNextEntry) {
  for (const bool recalculated : {false, true}) {
    SCOPED_TRACE(recalculated ? "Berechnen" : "Enter");
    DiaryWindowEnv w;
    // 20 May: a salad of 3 servings, then a second salad or spinach.
    ASSERT_TRUE(w.diary->AddRecipeToDay(20, kMay, 2024, w.env.store.BookId(), w.salad));
    if (recalculated)
      ASSERT_TRUE(w.diary->AddRecipeToDay(20, kMay, 2024, w.env.store.BookId(), w.salad));
    else
      ASSERT_TRUE(w.diary->AddFoodToDay(20, kMay, 2024, "G101000"));
    ASSERT_TRUE(w.diary->ChangeEntryAmount(20, kMay, 2024, 0, 3));
    const double next = w.diary->GetDayEntry(20, kMay, 2024, 1)->amount;
    ASSERT_NE(next, 3);
    OverviewWindows o;
    TENViewDayDlg& v = o.ShowOn(20, 0);
    ASSERT_TRUE(test::ClickCell(v.DayGrd, 1, 0));
    EXPECT_EQ(fromQ(v.MengeEdt->text()), "3");
    ASSERT_TRUE(test::Click(v.DelRezeptBtn));
    ASSERT_EQ(v.DayGrd->rowCount(), 2);
    EXPECT_EQ(fromQ(v.MengeEdt->text()), FormatGeneral(next));
    if (recalculated) {
      ASSERT_TRUE(test::Click(v.CalcRezeptBtn));
    } else {
      ASSERT_TRUE(test::Click(v.MengeEdt));
      test::PressKey(Qt::Key_Return);
    }
    test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    w.diary->UnloadAllMonths();
    ASSERT_TRUE(w.diary->LoadMonth(kMay, 2024));
    ASSERT_NE(w.diary->GetDayEntry(20, kMay, 2024, 0), nullptr);
    EXPECT_EQ(w.diary->GetDayEntry(20, kMay, 2024, 1), nullptr);
    EXPECT_DOUBLE_EQ(w.diary->GetDayEntry(20, kMay, 2024, 0)->amount, next);
  }
}

// Whether a modal window comes up while `act` runs.
bool ModalDuring(const std::function<void()>& act) {
  return test::WhileModal([] {}, act);
}

// Enter in the amount box, in a table and in a weight cell ends that edit and presses no
// button: none of the window's buttons is a default button, and the person list stays shut.
// Escape closes the window as its close box does.
TEST(DiaryOverview, EnterEndsTheEditAndPressesNoButton) {
  DiaryWindowEnv w;
  FillMay(w);
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(10, 0);
  for (const QPushButton* b : v.findChildren<QPushButton*>()) {
    EXPECT_FALSE(b->isDefault()) << fromQ(b->objectName());
    EXPECT_FALSE(b->autoDefault()) << fromQ(b->objectName());
  }
  EXPECT_EQ(v.PersonBtn->focusPolicy(), Qt::NoFocus);

  // The amount box: the amount changes, nothing opens, the keyboard stays in the box.
  ASSERT_TRUE(test::ClickCell(v.DayGrd, 1, 0));
  ASSERT_TRUE(test::TypeInto(v.MengeEdt, QStringLiteral("3")));
  EXPECT_FALSE(ModalDuring([] { test::PressKey(Qt::Key_Return); }));
  EXPECT_DOUBLE_EQ(w.diary->GetDayEntry(10, kMay, 2024, 0)->amount, 3);
  EXPECT_FALSE(o.persons.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), v.MengeEdt);
  // The day and the period table: a row chosen, nothing else.
  ASSERT_TRUE(test::ClickCell(v.DayGrd, 2, 0));
  EXPECT_FALSE(ModalDuring([] { test::PressKey(Qt::Key_Return); }));
  ASSERT_EQ(v.DayGrd->rowCount(), 3);
  ASSERT_TRUE(test::ClickCell(v.VerlaufGrd, 1, 0));
  EXPECT_FALSE(ModalDuring([] { test::PressKey(Qt::Key_Return); }));
  EXPECT_TRUE(v.isVisible());

  // A weight cell: the value is stored, and a second Enter on the grid adds no entry.
  ASSERT_TRUE(ClickToolBar(v.ENToolBar, v.TBViewModeSwitch));  // to the weight view
  ASSERT_TRUE(v.GewichtGrd->isVisible());
  EXPECT_FALSE(ModalDuring([&] { test::TypeIntoCell(v.GewichtGrd, 1, 2, QStringLiteral("64")); }));
  EXPECT_EQ(w.diary->weights[0].values[0], "64");
  EXPECT_FALSE(ModalDuring([] { test::PressKey(Qt::Key_Return); }));
  EXPECT_EQ(w.diary->weights.size(), 2u);
  EXPECT_FALSE(o.persons.isVisible());

  // Escape: the window closes and keeps its compare line, as the close box does.
  ASSERT_TRUE(test::Click(v.CompareItemChk));
  EXPECT_EQ(v.CompareMarker, -2);
  test::PressKey(Qt::Key_Escape);
  EXPECT_FALSE(v.isVisible());
  int compare = 0;
  ASSERT_TRUE(ctx().options->GetParaInt(71, &compare));
  EXPECT_EQ(compare, v.CompareItemCoBo->currentIndex() + 1);
}

// The person button opens the person list; when it closes the person box shows the active
// person, also one made in the list, whose (empty) weight log the grid then shows.
TEST(DiaryOverview, ThePersonBoxShowsTheActivePersonAfterThePersonList) {
  DiaryWindowEnv w;
  FillMay(w);
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(20, 1);
  ASSERT_EQ(fromQ(v.PersonCoBo->currentText()), "Anna");

  // Closed without a change: Anna is still shown.
  EXPECT_TRUE(test::WhileModal(
      [&] {
        ASSERT_TRUE(test::Click(o.persons.OKBtn));
        EXPECT_FALSE(o.persons.isVisible());
      },
      [&] { ASSERT_TRUE(test::Click(v.PersonBtn)); }));
  EXPECT_EQ(fromQ(v.PersonCoBo->currentText()), "Anna");
  EXPECT_EQ(v.GewichtGrd->rowCount(), 3);

  // Carla made in the list is the active person and shown.
  const auto carla = [&] {
    ASSERT_TRUE(test::TypeInto(o.personData.NameEdt, QStringLiteral("Carla")));
    ASSERT_TRUE(test::TypeInto(o.personData.GebDatEdt, QStringLiteral("7.9.1985")));
    ASSERT_TRUE(test::TypeInto(o.personData.GroesseEdt, QStringLiteral("168")));
    ASSERT_TRUE(test::TypeInto(o.personData.GewichtEdt, QStringLiteral("60")));
    ASSERT_TRUE(test::Click(o.personData.OKBtn));
  };
  EXPECT_TRUE(test::WhileModal(
      [&] {
        EXPECT_TRUE(test::WhileModal(carla, [&] { ASSERT_TRUE(test::Click(o.persons.NewBtn)); }));
        ASSERT_TRUE(test::Click(o.persons.OKBtn));
      },
      [&] { ASSERT_TRUE(test::Click(v.PersonBtn)); }));
  EXPECT_EQ(w.diary->GetActivePersonName(), "Carla");
  EXPECT_EQ(fromQ(v.PersonCoBo->currentText()), "Carla");
  EXPECT_FALSE(v.GewichtGrd->isEnabled());  // Carla has no weights yet
  // Enter now opens no list.
  test::ActivateForClick(&v);
  EXPECT_FALSE(ModalDuring([] { test::PressKey(Qt::Key_Return); }));
  v.close();
}

// The day table keeps name, amount and mark in view, the period table date and mark, the weight
// grid the date, however far the other columns scroll sideways; the fixed columns take clicks
// and double clicks for the grid, and the keyboard walks the grid as before.
TEST(DiaryOverview, TheFixedColumnsStayWhenTheTablesScrollSideways) {
  DiaryWindowEnv w;
  FillMay(w);
  for (int day = 1; day <= 20; ++day) {
    const int i = w.diary->AddWeightEntryAt(day, kMay - 1, 2024, 7, 0);
    w.diary->SetWeightValue(i, 0, "65");
  }
  OverviewWindows o;
  TENViewDayDlg& v = o.overview;
  v.resize(700, 640);
  TENViewDayDlg& shown = o.ShowOn(10, 0);
  ASSERT_EQ(&shown, &v);
  auto* day = dynamic_cast<FrozenColumnTable*>(v.DayGrd);
  ASSERT_NE(day, nullptr);
  for (int c = 3; c < day->columnCount(); ++c) day->setColumnWidth(c, 120);  // room to scroll
  QTableView* fixed = day->FrozenView();
  ASSERT_TRUE(fixed->isVisible());
  EXPECT_EQ(fixed->width(), day->columnWidth(0) + day->columnWidth(1) + day->columnWidth(2));
  for (int c = 0; c < day->columnCount(); ++c) EXPECT_EQ(fixed->isColumnHidden(c), c >= 3) << c;
  EXPECT_TRUE(fixed->isRowHidden(0));

  // End: the last nutrient is current and in view, right of the fixed columns, which still
  // show name and amount over the scrolled grid.
  ASSERT_TRUE(test::ClickCell(day, 1, 3));
  test::PressKey(Qt::Key_End);
  const int last = day->columnCount() - 1;
  EXPECT_EQ(day->currentColumn(), last);
  EXPECT_GT(day->horizontalScrollBar()->value(), 0);
  EXPECT_LT(day->columnViewportPosition(0), 0);  // the grid's own name column is scrolled away
  EXPECT_EQ(fixed->columnViewportPosition(0), 0);
  // Left, column by column: the current cell never hides under the fixed columns.
  for (int c = last - 1; c >= 3; --c) {
    test::PressKey(Qt::Key_Left);
    ASSERT_EQ(day->currentColumn(), c);
    EXPECT_GE(day->visualRect(day->model()->index(1, c)).left(), day->FrozenWidth()) << c;
  }

  // A click on the fixed name of the food chooses it as a click on the grid does; the keyboard
  // stays with the grid, whose Up goes back to the salad.
  const int scrolled = day->horizontalScrollBar()->value();
  test::ClickOnCell(day, 2, 0);
  EXPECT_EQ(day->currentRow(), 2);
  EXPECT_FALSE(v.CalcRezeptBtn->isVisible());  // the food's amount and unit are shown
  EXPECT_EQ(fromQ(v.Menge2Txt->text()), w.diary->GetDayEntry(10, kMay, 2024, 1)->unit);
  EXPECT_EQ(day->horizontalScrollBar()->value(), scrolled);
  EXPECT_EQ(QApplication::focusWidget(), day);
  test::PressKey(Qt::Key_Up);
  EXPECT_EQ(day->currentRow(), 1);
  EXPECT_TRUE(v.CalcRezeptBtn->isVisible());
  // A double click on a fixed cell is the grid's double click.
  QSignalSpy doubled(day, &QTableWidget::cellDoubleClicked);
  test::DoubleClick(fixed->viewport(), fixed->visualRect(fixed->model()->index(2, 1)).center());
  ASSERT_EQ(doubled.count(), 1);
  EXPECT_EQ(doubled[0][0].toInt(), 2);

  // The period table: date and mark stay, its rows scroll in step.
  auto* period = dynamic_cast<FrozenColumnTable*>(v.VerlaufGrd);
  ASSERT_NE(period, nullptr);
  for (int c = 2; c < period->columnCount(); ++c) period->setColumnWidth(c, 120);
  period->horizontalScrollBar()->setValue(period->horizontalScrollBar()->maximum());
  EXPECT_GT(period->horizontalScrollBar()->value(), 0);
  for (int c = 0; c < period->columnCount(); ++c)
    EXPECT_EQ(period->FrozenView()->isColumnHidden(c), c >= 2) << c;
  EXPECT_EQ(period->FrozenView()->columnViewportPosition(0), 0);

  // The weight grid: its date stays while the comment scrolls into view; the comment typed
  // there is stored.
  ASSERT_TRUE(ClickToolBar(v.ENToolBar, v.TBViewModeSwitch));  // to the weight view
  auto* weights = dynamic_cast<FrozenColumnTable*>(v.GewichtGrd);
  ASSERT_NE(weights, nullptr);
  ASSERT_GE(weights->rowCount(), 22);
  const int comment = weights->columnCount() - 1;
  test::TypeIntoCell(weights, 1, comment, QStringLiteral("nach dem Laufen"));
  EXPECT_EQ(w.diary->weights[0].comment, "nach dem Laufen");
  EXPECT_GT(weights->horizontalScrollBar()->value(), 0);
  EXPECT_GE(weights->visualRect(weights->model()->index(1, comment)).left(),
            weights->FrozenWidth());
  EXPECT_TRUE(weights->FrozenView()->isVisible());
  EXPECT_EQ(weights->FrozenWidth(), weights->columnWidth(0));
  // Scrolled down, the fixed dates go with the rows.
  weights->verticalScrollBar()->setValue(weights->verticalScrollBar()->maximum());
  EXPECT_GT(weights->verticalScrollBar()->value(), 0);
  EXPECT_EQ(weights->FrozenView()->verticalScrollBar()->value(),
            weights->verticalScrollBar()->value());
  const int lastRow = weights->rowCount() - 1;
  EXPECT_EQ(weights->FrozenView()->visualRect(weights->model()->index(lastRow, 0)).top(),
            weights->visualRect(weights->model()->index(lastRow, 0)).top());
  v.close();
}

// Bert's whole December and Anna's first 20 days of November: both more weights than the grid
// shows, Bert more than Anna. Anna is the active person.
void FillAutumnWeights(DiaryWindowEnv& w) {
  for (auto [person, month, days] : {std::tuple{"Bert", 11, 31}, {"Anna", 10, 20}}) {
    w.diary->SwitchPerson(person);
    for (int day = 1; day <= days; ++day) {
      const int i = w.diary->AddWeightEntryAt(day, month, 2024, 7, 0);
      w.diary->SetWeightValue(i, 0, std::to_string(60 + day));
    }
  }
}

// A click where the user sees the weight cell of the date shown in `dateRow` of the fixed
// column: the fixed column's row on the screen, the weight column's place across.
void ClickWeightBesideDate(TENViewDayDlg& v, int dateRow) {
  auto* grid = dynamic_cast<FrozenColumnTable*>(v.GewichtGrd);
  ASSERT_NE(grid, nullptr);
  QTableView* dates = grid->FrozenView();
  const QRect date = dates->visualRect(dates->model()->index(dateRow, 0));
  ASSERT_TRUE(dates->viewport()->rect().contains(date.center())) << "row " << dateRow;
  const int y = dates->viewport()->mapTo(&v, date.center()).y();
  const int x =
      grid->viewport()
          ->mapTo(&v, QPoint(grid->columnViewportPosition(2) + grid->columnWidth(2) / 2, 0))
          .x();
  QApplication::processEvents();  // what the window system has still to say
  test::ActivateForClick(&v);
  QTest::mouseClick(v.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

// The day of the month of a weight grid's date ("6. Dezember 2024").
int DayOfDate(const QString& date) {
  return date.section(QLatin1Char('.'), 0, 0).toInt();
}

// After the person box switched to a person with more weights than the grid shows, each date
// stands beside its own weight: what is typed beside a date is that day's weight, and
// "Entfernen" beside a date removes that day's entry, in Weight.dat.
TEST(DiaryOverview, AfterAPersonSwitchEachDateStandsBesideItsWeight) {
  for (const char* lang : {"DE", "EN"}) {
    SCOPED_TRACE(lang);
    DiaryWindowEnv w;
    test::WindowLanguage language(w.env, lang);
    FillAutumnWeights(w);
    OverviewWindows o;
    TENViewDayDlg& v = o.overview;
    v.Calendar->SetDate(20, 11, 2024);
    v.SetOverviewMode(1);
    v.show();
    ASSERT_TRUE(test::WhenActive(&v));
    test::ClickDay(v.Calendar, 20);
    ASSERT_TRUE(test::ChooseInCombo(v.PersonCoBo, QStringLiteral("Bert")));
    ASSERT_EQ(v.GewichtGrd->rowCount(), 32);
    auto* grid = dynamic_cast<FrozenColumnTable*>(v.GewichtGrd);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(test::RowsApart({grid, grid->FrozenView()}), "");
    test::Shot(&v, std::string("overview_weight_other_person_") + lang);

    // The weight typed beside the date in the middle of the grid is that day's.
    QTableView* dates = grid->FrozenView();
    const int row = dates->rowAt(dates->viewport()->height() / 2);
    const int day = DayOfDate(dates->model()->index(row, 0).data().toString());
    ASSERT_GE(day, 2);
    ASSERT_LE(day, 30);
    const QString typed =
        std::string(lang) == "DE" ? QStringLiteral("77,7") : QStringLiteral("77.7");
    ClickWeightBesideDate(v, row);
    test::TypeKeys(typed);
    test::PressKey(Qt::Key_Return);
    // "Entfernen" beside the date above it removes that day.
    ClickWeightBesideDate(v, row - 1);
    ASSERT_TRUE(test::Click(v.DelGewichtBtn));

    ASSERT_TRUE(w.diary->ReadWeightList());  // what Weight.dat holds
    const std::vector<GEWICHTLIST>& log = w.diary->weights;
    ASSERT_EQ(log.size(), 30u);
    for (const GEWICHTLIST& entry : log) {
      EXPECT_NE(entry.day, day - 1) << "the day removed";
      const std::string weight = entry.day == day ? fromQ(typed) : std::to_string(60 + entry.day);
      EXPECT_EQ(entry.values[0], weight) << entry.day << ". December";
    }
    EXPECT_TRUE(test::RowsApartWhenScrolled(&v).empty())
        << ::testing::PrintToString(test::RowsApartWhenScrolled(&v));
    v.close();
  }
}

// Every table with fixed columns keeps its rows together, however it was filled: the day table
// after a click on a day with more entries, the period table after a longer period was chosen,
// each while scrolled down, and each scrolled both ways afterwards.
TEST(DiaryOverview, EveryTableKeepsItsRowsTogetherHoweverItIsFilled) {
  DiaryWindowEnv w;
  FillMay(w);
  for (int n = 0; n < 24; ++n)
    ASSERT_TRUE(w.diary->AddFoodToDay(10, kMay, 2024, n % 2 ? "G101000" : "H102000"));
  for (int day = 1; day <= 31; ++day)
    ASSERT_TRUE(w.diary->AddFoodToDay(day, kMay - 1, 2024, "G101000"));
  OverviewWindows o;
  TENViewDayDlg& v = o.overview;
  v.resize(874, 638);
  TENViewDayDlg& shown = o.ShowOn(3, 0);
  ASSERT_EQ(&shown, &v);
  ASSERT_TRUE(test::ChooseInCombo(v.DiffDateCoBo, toQ(GetLangText(470))));  // a week
  for (QTableWidget* g : {v.DayGrd, v.VerlaufGrd})
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
  test::ClickDay(v.Calendar, 10);
  ASSERT_GE(v.DayGrd->rowCount(), 26);
  EXPECT_TRUE(test::RowsApartWhenScrolled(&v).empty())
      << ::testing::PrintToString(test::RowsApartWhenScrolled(&v));
  v.VerlaufGrd->verticalScrollBar()->setValue(v.VerlaufGrd->verticalScrollBar()->maximum());
  ASSERT_TRUE(test::ChooseInCombo(v.DiffDateCoBo, toQ(GetLangText(472))));  // three months
  ASSERT_GE(v.VerlaufGrd->rowCount(), 30);
  EXPECT_TRUE(test::RowsApartWhenScrolled(&v).empty())
      << ::testing::PrintToString(test::RowsApartWhenScrolled(&v));
  v.close();
}

// Where the current row stands in both views of `grid`: empty while its fixed cells and its
// scrolled cells are in view at the same height of the window, otherwise what is apart.
std::string CurrentRowApart(FrozenColumnTable* grid) {
  QTableView* fixed = grid->FrozenView();
  const QModelIndex current = grid->currentIndex();
  if (!current.isValid()) return "no current cell";
  if (fixed->currentIndex() != current) return "the fixed view has another current cell";
  const QWidget* top = grid->window();
  const QRect onGrid = grid->visualRect(current);
  const QRect onFixed = fixed->visualRect(grid->model()->index(current.row(), 0));
  if (!grid->viewport()->rect().contains(onGrid.center()))
    return "row " + std::to_string(current.row()) + " is out of the grid's view";
  if (!fixed->viewport()->rect().contains(onFixed.center()))
    return "row " + std::to_string(current.row()) + " is out of the fixed view";
  const int y = grid->viewport()->mapTo(top, onGrid.topLeft()).y();
  const int fixedY = fixed->viewport()->mapTo(top, onFixed.topLeft()).y();
  if (y != fixedY || onGrid.height() != onFixed.height())
    return "row " + std::to_string(current.row()) + " at " + std::to_string(y) +
           ", its fixed cells at " + std::to_string(fixedY);
  if (!fixed->selectionModel()->isSelected(current)) return "the current cell is not selected";
  return {};
}

// Two months of diary in the period table, driven as a user does in either language: a cell
// clicked, the pages and the end reached by keys, the wheel turned, the scroll bar's groove
// clicked, the window made smaller and larger. At every stop each row stands beside its fixed
// cells, the current row is in view in both views at one height, and the fixed columns are as
// wide as the titles made them in the grid.
TEST(DiaryOverview, TheFixedColumnsStayBesideTheirRowsWhenScrolledAndResized) {
  for (const char* lang : {"DE", "EN"}) {
    SCOPED_TRACE(lang);
    DiaryWindowEnv w;
    test::WindowLanguage language(w.env, lang);
    FillMay(w);
    for (int month : {kMay - 1, kMay})
      for (int day = 1; day <= 30; ++day)
        ASSERT_TRUE(w.diary->AddFoodToDay(day, month, 2024, day % 2 ? "G101000" : "H102000"));
    OverviewWindows o;
    TENViewDayDlg& v = o.overview;
    v.resize(874, 638);
    TENViewDayDlg& shown = o.ShowOn(30, 0);
    ASSERT_EQ(&shown, &v);
    ASSERT_TRUE(test::ChooseInCombo(v.DiffDateCoBo, toQ(GetLangText(472))));  // three months
    QApplication::processEvents();  // what the window system says of the closed list
    auto* period = dynamic_cast<FrozenColumnTable*>(v.VerlaufGrd);
    ASSERT_NE(period, nullptr);
    ASSERT_GE(period->rowCount(), 60);
    QTableView* fixed = period->FrozenView();
    QScrollBar* bar = period->verticalScrollBar();

    const auto check = [&](const std::string& after) {
      QApplication::processEvents();  // the layouts the step asked for
      EXPECT_EQ(test::RowsApart({period, fixed}), "") << after;
      EXPECT_EQ(CurrentRowApart(period), "") << after;
      EXPECT_EQ(fixed->verticalScrollBar()->value(), bar->value()) << after;
      for (int c = 0; c < period->FrozenColumns(); ++c)
        EXPECT_EQ(fixed->columnWidth(c), period->columnWidth(c)) << after << ", column " << c;
      EXPECT_EQ(fixed->width(), period->FrozenWidth()) << after;
      EXPECT_EQ(fixed->height(),
                period->viewport()->height() + period->horizontalHeader()->height())
          << after;
    };
    ASSERT_TRUE(test::ClickCell(period, 2, 3));
    check("a click on the second day");
    for (int page = 1; page <= 2; ++page) {
      test::PressKey(Qt::Key_PageDown);
      check("Page Down " + std::to_string(page));
    }
    EXPECT_GT(bar->value(), 0);
    for (int page = 3; page <= 10 && period->currentRow() < period->rowCount() - 1; ++page)
      test::PressKey(Qt::Key_PageDown);
    EXPECT_EQ(period->currentRow(), period->rowCount() - 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    check("Page Down to the last row");
    test::PressKey(Qt::Key_Up);
    check("Up");

    // The wheel over the grid, three notches up: the current row goes out of view, the rows
    // stay together.
    const QPoint over = period->viewport()->rect().center();
    const int before = bar->value();
    for (int notch = 0; notch < 3; ++notch) {
      QWheelEvent wheel(over, period->viewport()->mapToGlobal(over), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(period->viewport(), &wheel);
    }
    QApplication::processEvents();
    EXPECT_LT(bar->value(), before);
    EXPECT_EQ(test::RowsApart({period, fixed}), "") << "the wheel";
    // The groove above the handle, clicked twice.
    for (int click = 0; click < 2; ++click) {
      const QRect above = ScrollBarPart(bar, QStyle::SC_ScrollBarSubPage);
      ASSERT_FALSE(above.isEmpty());
      QTest::mouseClick(bar, Qt::LeftButton, {}, above.center());
      QApplication::processEvents();
      EXPECT_EQ(test::RowsApart({period, fixed}), "") << "the groove, click " << click;
    }
    // Down brings the current row back into view.
    test::PressKey(Qt::Key_Down);
    check("Down");

    // The window made smaller and larger, as its frame is dragged; the current row is brought
    // back into view by the keyboard.
    for (const QSize size : {QSize(760, 470), QSize(1010, 760), QSize(874, 638)}) {
      const std::string to =
          "resized to " + std::to_string(size.width()) + "x" + std::to_string(size.height());
      v.resize(size);
      QApplication::processEvents();
      EXPECT_EQ(test::RowsApart({period, fixed}), "") << to;
      test::PressKey(Qt::Key_Up);
      check(to + ", then Up");
      test::PressKey(Qt::Key_PageDown);
      check(to + ", then Page Down");
    }
    EXPECT_TRUE(test::RowsApartWhenScrolled(&v).empty())
        << ::testing::PrintToString(test::RowsApartWhenScrolled(&v));
    v.close();
  }
}

// A weight cell clicked once takes what is typed, and Enter stores it in Weight.dat; the date
// beside it takes nothing.
TEST(DiaryOverview, AWeightCellClickedOnceTakesWhatIsTyped) {
  DiaryWindowEnv w;
  FillMay(w);
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(20, 1);
  const std::string annaLog = w.env.MonthFile("Anna", "Weight.dat");
  test::ClickOnCell(v.GewichtGrd, 1, 2);
  test::TypeKeys(QStringLiteral("80"));
  test::PressKey(Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return v.GewichtGrd->item(1, 2)->text() == "80"; }, 1000));
  EXPECT_NE(test::ReadAll(annaLog).find(":073080#"), std::string::npos) << test::ReadAll(annaLog);

  const std::string stored = test::ReadAll(annaLog);
  const QString date = v.GewichtGrd->item(2, 0)->text();
  test::ClickOnCell(v.GewichtGrd, 2, 0);
  test::TypeKeys(QStringLiteral("81"));
  test::PressKey(Qt::Key_Return);
  EXPECT_EQ(v.GewichtGrd->item(2, 0)->text(), date);
  EXPECT_EQ(test::ReadAll(annaLog), stored);
  v.close();
}

// Tab leaves the month calendar for the controls after it, Shift+Tab comes back, neither moves
// the date; the arrow keys move the date within the calendar. Tab and Shift+Tab leave every
// control of the window, in both views.
TEST(DiaryOverview, TabLeavesTheCalendarAndTheArrowsMoveInIt) {
  DiaryWindowEnv w;
  FillMay(w);
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(10, 0);
  ASSERT_EQ(QApplication::focusWidget(), v.Calendar->MonthGrd);
  std::vector<QWidget*> reached;
  for (int i = 0; i < 12; ++i) {
    test::PressKey(Qt::Key_Tab);
    reached.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(v.CurDate.day, 10);
  EXPECT_EQ(v.Calendar->Date().day, 10);
  EXPECT_NE(reached.front(), v.Calendar->MonthGrd);
  for (QWidget* after :
       {static_cast<QWidget*>(v.Calendar->TodayBtn), static_cast<QWidget*>(v.DateToBtn)})
    EXPECT_NE(std::find(reached.begin(), reached.end(), after), reached.end())
        << fromQ(after->objectName()) << " was not reached";
  // Back with Shift+Tab into the calendar.
  for (int i = 0; i < 24 && QApplication::focusWidget() != v.Calendar->MonthGrd; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), v.Calendar->MonthGrd);
  EXPECT_EQ(v.CurDate.day, 10);
  test::PressKey(Qt::Key_Right);
  EXPECT_EQ(v.CurDate.day, 11);
  test::PressKey(Qt::Key_Down);
  EXPECT_EQ(v.CurDate.day, 18);
  EXPECT_EQ(QApplication::focusWidget(), v.Calendar->MonthGrd);

  for (const int weightView : {0, 1}) {
    v.SetOverviewMode(weightView);
    for (QWidget* control : test::TabStops(&v))
      for (const bool back : {false, true})
        EXPECT_EQ(test::TabStays(control, back), "") << weightView;
  }
  EXPECT_EQ(v.CurDate.day, 18);
  v.close();
}

// The item `item` of the window's own menu bar, chosen with the mouse.
::testing::AssertionResult ChooseMenuItem(QMenuBar* bar, QAction* item) {
  QMenu* menu = test::MenuOf(item);
  if (!menu) return ::testing::AssertionFailure() << "no menu";
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                    bar->actionGeometry(menu->menuAction()).center());
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000))
    return ::testing::AssertionFailure() << "the menu did not open";
  if (!item->isVisible() || !item->isEnabled()) {
    menu->close();
    return ::testing::AssertionFailure() << fromQ(item->objectName()) << " cannot be chosen";
  }
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
  return ::testing::AssertionSuccess();
}

// The choices of the window: the period's length, the chart's nutrients, the compare line, the
// person, the help page, and the views by tool bar and menu; "Ernährungs-Modul schließen".
// A grid with fixed columns goes with its window: its model clears itself while the grid's
// children go, and that must not reach the fixed view (it crashed the program's end). The grid
// notes when its end begins; from then on nothing the grid does may reach the fixed view.
class EndingGrid : public FrozenColumnTable {
 public:
  EndingGrid(QWidget* parent, bool& ending) : FrozenColumnTable(parent, 2), ending_(ending) {}
  ~EndingGrid() override { ending_ = true; }

 private:
  bool& ending_;
};

class CallsAfterTheEnd : public QObject {
 public:
  explicit CallsAfterTheEnd(const bool& ending) : ending_(ending) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (ending_ && e->type() != QEvent::ChildRemoved && e->type() != QEvent::Destroy)
      calls.push_back(watched->objectName() + "/" + QString::number(e->type()));
    return false;
  }
  QStringList calls;

 private:
  const bool& ending_;
};

TEST(DiaryOverview, AFilledGridWithFixedColumnsGoesQuietly) {
  const struct {
    const char* what;
    bool clearedFirst, withItsWindow;
  } cases[] = {
      // In the shown window, where a call into the fixed view makes events.
      {"filled", false, false},
      {"cleared first", true, false},
      // With its window, as the program ends (the sanitizers see what reaches the view there).
      {"with its window", false, true},
  };
  for (const auto& end : cases) {
    SCOPED_TRACE(end.what);
    bool ending = false;
    CallsAfterTheEnd watch(ending);
    auto* host = new QWidget;
    auto* grid = new EndingGrid(host, ending);
    grid->setColumnCount(6);
    grid->setRowCount(4);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 6; ++c) grid->setItem(r, c, new QTableWidgetItem(QString::number(c)));
    host->resize(300, 200);
    host->show();
    QTableView* fixed = grid->FrozenView();
    ASSERT_TRUE(fixed->isVisible());
    // Out of step with the grid: whatever of the grid still reaches the fixed view as the grid
    // goes puts it back in step, which shows as events on it.
    fixed->hide();
    for (QObject* o : {static_cast<QObject*>(fixed), static_cast<QObject*>(fixed->viewport()),
                       static_cast<QObject*>(fixed->horizontalHeader()),
                       static_cast<QObject*>(fixed->verticalHeader())})
      o->installEventFilter(&watch);
    if (end.clearedFirst) grid->clear();
    if (!end.withItsWindow) delete grid;
    delete host;
    EXPECT_TRUE(watch.calls.isEmpty()) << fromQ(watch.calls.join(", "));
  }
}

// What the user does on the fixed columns is done on the grid, and the fixed view follows the
// grid's scrolling, column widths, row heights and a model that starts again.
// Scrolled sideways by the scroll bar's arrows, its groove and its handle dragged to the end,
// a column always starts at the fixed columns' edge: no sliver of one shows beside them, and
// the last column comes into view whole.
TEST(DiaryOverview, NoSliverOfAColumnShowsBesideTheFixedOnes) {
  QWidget host;
  auto* grid = new FrozenColumnTable(&host, 2);
  grid->setGeometry(0, 0, 330, 200);
  grid->setColumnCount(9);
  grid->setRowCount(5);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 9; ++c) grid->setItem(r, c, new QTableWidgetItem(QString::number(c)));
  for (int c = 0; c < 9; ++c) grid->setColumnWidth(c, c < 2 ? 55 : 70 + 7 * c);
  host.resize(330, 200);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QScrollBar* bar = grid->horizontalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  const auto place = [bar](QStyle::SubControl part) { return ScrollBarPart(bar, part); };
  const auto noSliver = [grid](const char* after) {
    const int edge = grid->FrozenWidth();
    for (int c = 2; c < grid->columnCount(); ++c) {
      const int left = grid->columnViewportPosition(c);
      EXPECT_FALSE(left < edge && left + grid->columnWidth(c) > edge)
          << after << ": column " << c << " from " << left << ", scrolled "
          << grid->horizontalScrollBar()->value();
    }
  };
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"the right arrow",
       [&] {
         QTest::mouseClick(bar, Qt::LeftButton, {}, place(QStyle::SC_ScrollBarAddLine).center());
       }},
      {"the right arrow again",
       [&] {
         QTest::mouseClick(bar, Qt::LeftButton, {}, place(QStyle::SC_ScrollBarAddLine).center());
       }},
      {"the groove right of the handle",
       [&] {
         QTest::mouseClick(bar, Qt::LeftButton, {}, place(QStyle::SC_ScrollBarAddPage).center());
       }},
      {"the left arrow",
       [&] {
         QTest::mouseClick(bar, Qt::LeftButton, {}, place(QStyle::SC_ScrollBarSubLine).center());
       }},
      {"the handle dragged to the end",
       [&] {
         const QPoint from = place(QStyle::SC_ScrollBarSlider).center();
         QTest::mousePress(bar, Qt::LeftButton, {}, from);
         for (int x = from.x(); x <= bar->width(); x += 10)
           QTest::mouseMove(bar, QPoint(x, from.y()));
         QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width(), from.y()));
       }},
  };
  int before = bar->value();
  for (const Step& step : steps) {
    step.act();
    QApplication::processEvents();
    noSliver(step.what);
    EXPECT_NE(bar->value(), before) << step.what;  // it moved
    before = bar->value();
  }
  // At the end the last column is whole in view.
  const int last = grid->columnCount() - 1;
  EXPECT_GE(grid->columnViewportPosition(last), grid->FrozenWidth());
  EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last),
            grid->viewport()->width());
}

TEST(DiaryOverview, TheFixedColumnsActOnTheGridAndFollowIt) {
  QWidget host;
  auto* grid = new FrozenColumnTable(&host, 2);
  grid->setGeometry(0, 0, 300, 200);
  grid->setColumnCount(8);
  grid->setRowCount(40);
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 8; ++c) grid->setItem(r, c, new QTableWidgetItem(QString::number(r)));
  host.resize(300, 200);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QTableView* frozen = grid->FrozenView();
  ASSERT_TRUE(frozen->isVisible());

  QSignalSpy pressed(grid, &QAbstractItemView::pressed);
  QSignalSpy clicked(grid, &QAbstractItemView::clicked);
  QSignalSpy activated(grid, &QAbstractItemView::activated);
  const QPoint at = frozen->visualRect(grid->model()->index(1, 0)).center();
  QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(clicked.count(), 1);
  test::DoubleClick(frozen->viewport(), at);
  EXPECT_GE(activated.count(), 1);
  EXPECT_EQ(grid->currentRow(), 1);

  // The wheel over the fixed columns scrolls the grid, and they go with it.
  const QPoint over = frozen->viewport()->rect().center();
  QWheelEvent wheel(over, frozen->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(frozen->viewport(), &wheel);
  EXPECT_GT(grid->verticalScrollBar()->value(), 0);
  EXPECT_EQ(frozen->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
  grid->verticalScrollBar()->setValue(90);
  EXPECT_EQ(frozen->verticalScrollBar()->value(), 90);

  grid->setColumnWidth(1, 123);
  EXPECT_EQ(frozen->columnWidth(1), 123);
  grid->setRowHeight(3, 41);
  EXPECT_EQ(frozen->rowHeight(3), 41);
  // A row hidden or shown again, rows added at another default height: at once, before any
  // layout.
  grid->setRowHidden(5, true);
  EXPECT_TRUE(frozen->isRowHidden(5));
  grid->setRowHidden(5, false);
  EXPECT_FALSE(frozen->isRowHidden(5));
  EXPECT_EQ(frozen->rowHeight(5), grid->rowHeight(5));
  grid->setRowHidden(3, true);
  grid->setRowHidden(3, false);
  EXPECT_EQ(frozen->rowHeight(3), 41);
  grid->verticalHeader()->setDefaultSectionSize(23);
  grid->setRowCount(60);
  EXPECT_EQ(frozen->rowHeight(55), 23);
  EXPECT_EQ(frozen->verticalHeader()->length(), grid->verticalHeader()->length());
  QApplication::processEvents();
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  EXPECT_EQ(test::RowsApart({grid, frozen}), "");

  grid->clear();  // the model starts again: the fixed view shows the fixed columns only
  for (int c = 2; c < 8; ++c) EXPECT_TRUE(frozen->isColumnHidden(c)) << c;
  grid->setColumnWidth(0, 77);
  EXPECT_EQ(frozen->columnWidth(0), 77);
}

// Counts the paints of the chart.
struct ChartPaints : QObject {
  explicit ChartPaints(QWidget* chart) : chart(chart) {
    QApplication::processEvents();  // paints already asked for are not counted
    chart->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == chart && event->type() == QEvent::Paint) ++count;
    return false;
  }
  QWidget* chart;
  int count = 0;
};

TEST(DiaryOverview, TheChoicesAndViewsOfTheWindow) {
  DiaryWindowEnv w;
  FillMay(w);
  test::WithTools tools;
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(10, 0);
  EXPECT_EQ(v.Period.from.day, 10);
  EXPECT_EQ(v.Period.from.month, kMay - 1);  // the last 30 days
  ASSERT_TRUE(test::ChooseInCombo(v.DiffDateCoBo, v.DiffDateCoBo->itemText(0)));
  EXPECT_EQ(v.Period.from.day, 3);  // the last 7 days
  EXPECT_EQ(v.Period.from.month, kMay);

  // The chart by the tool bar; the second nutrient chosen switches it on.
  ASSERT_TRUE(ClickToolBar(v.ENToolBar, v.TBGraph));
  EXPECT_EQ(v.TableView, 0);
  EXPECT_TRUE(v.PaintGraph->isVisible());
  ASSERT_GE(v.Graph2CoBo->count(), 2);
  v.Graph2Chk->setChecked(false);
  ASSERT_TRUE(test::ChooseInCombo(v.Graph2CoBo, v.Graph2CoBo->itemText(1)));
  EXPECT_TRUE(v.Graph2Chk->isChecked());
  // The first nutrient chosen and the second one switched off draw the chart again.
  ChartPaints paints(v.PaintGraph);
  ASSERT_GE(v.Graph1CoBo->count(), 2);
  ASSERT_TRUE(test::ChooseInCombo(v.Graph1CoBo, v.Graph1CoBo->itemText(1)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 1000));
  paints.count = 0;
  ASSERT_TRUE(test::ClickBox(v.Graph2Chk));
  EXPECT_FALSE(v.Graph2Chk->isChecked());
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 1000));
  ASSERT_TRUE(ClickToolBar(v.ENToolBar, v.TBGraph));
  EXPECT_EQ(v.TableView, 1);
  EXPECT_TRUE(v.VerlaufGrd->isVisible());

  // The help page of the view shown.
  ASSERT_TRUE(ClickToolBar(v.ENToolBar, v.HelpBtn));
  ASSERT_FALSE(w.env.shell.opened.empty());
  EXPECT_NE(w.env.shell.opened.back().find("Help/Win_Nahrung.htm"), std::string::npos);

  // The weight view: its compare line switched on by choosing what it shows.
  ASSERT_TRUE(ClickToolBar(v.ENToolBar, v.TBViewModeSwitch));
  EXPECT_EQ(v.WeightView, 1);
  EXPECT_FALSE(v.TBGraph->isEnabled());
  ASSERT_FALSE(v.CompareItemChk->isChecked());
  ASSERT_TRUE(test::ChooseInCombo(v.CompareItemCoBo, v.CompareItemCoBo->itemText(2)));
  EXPECT_TRUE(v.CompareItemChk->isChecked());
  EXPECT_EQ(v.CompareMarker, -2);
  ASSERT_TRUE(ClickToolBar(v.ENToolBar, v.HelpBtn));
  EXPECT_NE(w.env.shell.opened.back().find("Help/Win_Gewicht.htm"), std::string::npos);

  // Another person chosen in the person box: Bert's (empty) weight log.
  ASSERT_TRUE(test::ChooseInCombo(v.PersonCoBo, QStringLiteral("Bert")));
  EXPECT_EQ(w.diary->GetActivePersonName(), "Bert");
  EXPECT_FALSE(v.GewichtGrd->isEnabled());
  ASSERT_TRUE(test::ChooseInCombo(v.PersonCoBo, QStringLiteral("Anna")));
  EXPECT_EQ(v.GewichtGrd->rowCount(), 3);

  // The menus: the nutrition view, the chart, the table, the weight view, and closing.
  ASSERT_TRUE(ChooseMenuItem(v.MainMnu, v.ErnaehrungMnu));
  EXPECT_EQ(v.WeightView, 0);
  ASSERT_TRUE(ChooseMenuItem(v.MainMnu, v.ViewGraphMnu));
  EXPECT_EQ(v.TableView, 0);
  ASSERT_TRUE(ChooseMenuItem(v.MainMnu, v.ViewTableMnu));
  EXPECT_EQ(v.TableView, 1);
  ASSERT_TRUE(ChooseMenuItem(v.MainMnu, v.GewichtMnu));
  EXPECT_EQ(v.WeightView, 1);
  ASSERT_TRUE(ChooseMenuItem(v.MainMnu, v.CloseENModulMnu));
  EXPECT_FALSE(v.isVisible());
}

// "bis zum" asks for the end date in its picker (OK takes it, Cancel keeps the one before); a
// double click on a recipe entry, on its fixed name, and "Berechnen" recalculate it; the
// person's master data come up from the menu.
TEST(DiaryOverview, TheEndDateTheRecalculationAndThePersonsData) {
  DiaryWindowEnv w;
  FillMay(w);
  OverviewWindows o;
  TENViewDayDlg& v = o.ShowOn(10, 0);
  auto* ok = o.endDate.findChild<QPushButton*>(QStringLiteral("OKBtn"));
  auto* cancel = o.endDate.findChild<QPushButton*>(QStringLiteral("CancelBtn"));
  ASSERT_TRUE(ok && cancel);
  const auto pick = [&](int day, QPushButton* button) {
    o.endDate.Calendar->SetDate(1, kMay + 1, 2024);
    test::ClickDay(o.endDate.Calendar, day);
    ASSERT_TRUE(test::Click(button));
  };
  EXPECT_TRUE(test::WhileModal([&] { pick(20, ok); },
                               [&] { ASSERT_TRUE(test::Click(v.DateMoreDaysRDB)); }));
  EXPECT_TRUE(v.DateMoreDaysRDB->isChecked());
  EXPECT_EQ(v.EndDate.day, 20);
  EXPECT_EQ(v.EndDate.month, kMay + 1);
  EXPECT_EQ(v.Period.from.day, 10);
  EXPECT_EQ(v.Period.to.day, 20);
  EXPECT_EQ(fromQ(v.DateToBtn->text()).rfind("20.", 0), 0u);
  EXPECT_TRUE(
      test::WhileModal([&] { pick(25, cancel); }, [&] { ASSERT_TRUE(test::Click(v.DateToBtn)); }));
  EXPECT_EQ(v.EndDate.day, 20);
  EXPECT_EQ(v.Period.to.day, 20);
  // Back to a number of days up to the day shown.
  ASSERT_TRUE(test::ClickBox(v.DiffDateRdb));
  EXPECT_TRUE(v.DiffDateRdb->isChecked());
  EXPECT_EQ(v.Period.to.day, 10);
  EXPECT_EQ(v.Period.to.month, kMay);

  // The salad's energy gone stale is calculated again, each way with the amount in the box.
  auto* day = dynamic_cast<FrozenColumnTable*>(v.DayGrd);
  ASSERT_NE(day, nullptr);
  const double energy = w.diary->GetDayEntry(10, kMay, 2024, 0)->energy;
  ASSERT_GT(energy, 0);
  w.diary->GetDayEntry(10, kMay, 2024, 0)->energy = 1;
  QTableView* fixed = day->FrozenView();
  test::DoubleClick(fixed->viewport(), fixed->visualRect(fixed->model()->index(1, 0)).center());
  EXPECT_DOUBLE_EQ(w.diary->GetDayEntry(10, kMay, 2024, 0)->energy, energy);
  w.diary->GetDayEntry(10, kMay, 2024, 0)->energy = 1;
  ASSERT_TRUE(test::ClickCell(day, 1, 3));
  ASSERT_TRUE(test::Click(v.CalcRezeptBtn));
  EXPECT_DOUBLE_EQ(w.diary->GetDayEntry(10, kMay, 2024, 0)->energy, energy);
  EXPECT_DOUBLE_EQ(w.diary->GetDayEntry(10, kMay, 2024, 0)->amount, 1);

  // "Stammdaten der aktuellen Person ...": Anna's data.
  std::string shown;
  EXPECT_TRUE(test::WhileModal([&] { shown = fromQ(o.personData.NameEdt->text()); },
                               [&] { ASSERT_TRUE(ChooseMenuItem(v.MainMnu, v.StammdatenMnu)); }));
  EXPECT_EQ(shown, "Anna");
  v.close();
}

// A column whose title or widest text does not fit shows it cut.
void ExpectColumnsShowWholeTexts(QTableWidget* g, int contentColumns) {
  QFont bold = g->horizontalHeader()->font();
  bold.setBold(true);
  for (int c = 0; c < g->columnCount(); ++c) {
    if (g->isColumnHidden(c)) continue;
    const QString title = g->horizontalHeaderItem(c)->text();
    EXPECT_GE(g->columnWidth(c), QFontMetrics(bold).horizontalAdvance(title) + 4) << fromQ(title);
    for (int r = 1; c < contentColumns && r < g->rowCount(); ++r) {
      if (const QTableWidgetItem* item = g->item(r, c)) {
        EXPECT_GE(g->columnWidth(c), g->fontMetrics().horizontalAdvance(item->text()) + 4)
            << fromQ(item->text());
      }
    }
  }
}

// Anna's weights of the whole spring and the diary days of May, in the program's language: the
// titles stand above the rows however far they scroll and nothing is cut; "Neue Eingabe" takes
// the weight typed after it, and Enter ends the cell without asking for another entry.
TEST(DiaryOverview, AUserScrollsTheTablesAndTypesANewWeight) {
  DiaryWindowEnv w;
  test::WindowLanguage language(w.env, "DE");
  FillMay(w);
  for (int day = 1; day <= 28; ++day)
    for (int month : {kMay - 2, kMay - 1}) {
      const int i = w.diary->AddWeightEntryAt(day, month, 2024, 7, 0);
      w.diary->SetWeightValue(i, 0, std::to_string(70 - day / 4));
    }
  for (int day = 11; day <= 31; ++day)
    ASSERT_TRUE(w.diary->AddFoodToDay(day, kMay, 2024, "G101000"));
  OverviewWindows o;
  TENViewDayDlg& v = o.overview;
  v.resize(900, 680);
  v.Calendar->SetDate(31, kMay, 2024);
  v.SetOverviewMode(1);
  v.show();
  v.OverviewDateChanged();  // as a click on the calendar's day
  QApplication::setActiveWindow(&v);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
  // The period's strip is titled at the first show.
  EXPECT_EQ(fromQ(v.GraphTitleTxt->text()).rfind(GetLangText(475), 0), 0u)
      << fromQ(v.GraphTitleTxt->text());
  EXPECT_EQ(fromQ(v.VerlaufTitleTxt->text()).rfind(GetLangText(476), 0), 0u);

  // The weight grid opens at its last row with its titles in view.
  QTableWidget* weights = v.GewichtGrd;
  ASSERT_EQ(weights->rowCount(), 59);
  EXPECT_TRUE(weights->horizontalHeader()->isVisible());
  EXPECT_EQ(fromQ(weights->horizontalHeaderItem(0)->text()), GetLangText(466));
  EXPECT_EQ(fromQ(weights->horizontalHeaderItem(2)->text()), GetLangText(628));
  EXPECT_TRUE(weights->isRowHidden(0));
  ExpectColumnsShowWholeTexts(weights, 1);

  // "Neue Eingabe" by a click, the weight typed, Enter: stored in the new row, asked nothing.
  const size_t before = w.diary->weights.size();
  QTest::mouseClick(v.NewGewichtBtn, Qt::LeftButton);
  ASSERT_EQ(w.diary->weights.size(), before + 1);
  QWidget* typing = QApplication::focusWidget();
  ASSERT_NE(typing, nullptr);
  QTest::keyClicks(typing, "61,5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();  // the cell takes the text from the event loop
  EXPECT_EQ(w.diary->weights.size(), before + 1);
  EXPECT_FALSE(Said(w.env.messages, 469));
  const GEWICHTLIST& added = w.diary->weights.back();
  EXPECT_EQ(added.day, 31);
  EXPECT_EQ(added.values[0], "61,5");
  test::Shot(&v, "overview_weight_new_entry_DE");

  // The nutrition view: the period table scrolled to its end keeps "Datum" and "OK" in view.
  QTest::mouseClick(v.DiffDateRdb, Qt::LeftButton);
  v.ErnaehrungMnu->trigger();
  QTableWidget* period = v.VerlaufGrd;
  ASSERT_GE(period->rowCount(), 20);
  period->verticalScrollBar()->setValue(period->verticalScrollBar()->maximum());
  EXPECT_GT(period->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(period->horizontalHeader()->isVisible());
  EXPECT_EQ(fromQ(period->horizontalHeaderItem(0)->text()), GetLangText(466));
  EXPECT_EQ(fromQ(period->horizontalHeaderItem(1)->text()), GetLangText(564));
  ExpectColumnsShowWholeTexts(period, 1);
  ExpectColumnsShowWholeTexts(v.DayGrd, 2);
  test::Shot(&v, "overview_tables_scrolled_DE");
  v.close();
}

TEST(DiaryOverview, Shots) {
  for (const char* lang : {"DE", "EN"}) {
    DiaryWindowEnv w;
    test::WindowLanguage language(w.env, lang);
    FillMay(w);
    OverviewWindows o;
    TENViewDayDlg& v = o.overview;
    v.resize(900, 680);
    v.Calendar->SetDate(10, kMay, 2024);
    v.SetOverviewMode(0);
    v.show();
    v.OverviewDateChanged();
    test::Shot(&v, std::string("overview_tables_") + lang);
    v.ViewGraphMnuClick();
    v.Graph1CoBo->setCurrentIndex(0);
    v.Graph2CoBo->setCurrentIndex(2);
    v.Graph2Chk->setChecked(true);
    test::Shot(&v, std::string("overview_chart_") + lang);
    v.Calendar->SetDate(20, kMay, 2024);
    v.OverviewDateChanged();
    v.GewichtMnuClick();
    test::Shot(&v, std::string("overview_weight_") + lang);
    v.close();
    // The end-date picker as "bis zum" brings it up.
    o.endDate.setWindowTitle(
        QString::fromStdString(GetLangText(653) + "20.5.2024" + GetLangText(654)));
    o.endDate.show();
    EXPECT_GE(o.endDate.width(), 193);
    test::Shot(&o.endDate, std::string("end_date_") + lang);
    o.endDate.hide();
  }
}

}  // namespace
}  // namespace tav

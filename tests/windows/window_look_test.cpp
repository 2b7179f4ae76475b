// The look the screenshot tests assert: small windows built with one fault each are told apart
// from sound ones, and an English window's German caption is found.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_text.h"
#include "services/ui/elided_label.h"
#include "window_look.h"

namespace tav {
namespace {

// One small window that test::LookFaults should judge: how it is built, and the one fault it
// should give.
struct LookCase {
  const char* name;
  std::function<void(QWidget*)> build;  // fills the window, 300 x 200
  const char* fault;                    // part of the one fault found; null: none
};

// With no layout in the parent, the geometry stays as given, in the parent's coordinates.
void Place(QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(x, y, width, height);
}

// Built once. Each case's builder fills a new window on every run, so cases share no widgets.
const std::vector<LookCase>& Cases() {
  static const std::vector<LookCase> cases = {
      {"laid out controls",
       [](QWidget* win) {
         // A layout sizes every control to its text, so this window should give no fault.
         auto* box = new QVBoxLayout(win);
         box->addWidget(new QLabel(QStringLiteral("Name:"), win));
         box->addWidget(new QCheckBox(QStringLiteral("Nur markierte Rezepte"), win));
         box->addWidget(new QPushButton(QStringLiteral("&Abbrechen"), win));
       },
       nullptr},
      {"label cut short",
       [](QWidget* win) {
         // 40 pixels are far less than this one-line plain text needs, which gives the width fault
         // of a label.
         Place(new QLabel(QStringLiteral("Zutaten f\u00fcr mehrere Portionen"), win), 10, 10, 40,
               20);
       },
       "text needs"},
      {"button cut short",
       [](QWidget* win) {
         // 30 pixels are too narrow for the caption of a push button.
         Place(new QPushButton(QStringLiteral("&Übernehmen"), win), 10, 10, 30, 25);
       },
       "text needs"},
      {"check box cut short",
       [](QWidget* win) {
         // The contents part of a 60-pixel check box, left of its box, is too narrow for this
         // caption.
         Place(new QCheckBox(QStringLiteral("Nur markierte Rezepte"), win), 10, 10, 60, 20);
       },
       "text needs"},
      {"text too low for its font",
       [](QWidget* win) { Place(new QLabel(QStringLiteral("Name"), win), 10, 10, 100, 4); },
       "of height"},
      {"control past the window's edge",
       [](QWidget* win) { Place(new QPushButton(QStringLiteral("OK"), win), 260, 10, 80, 25); },
       "outside its window"},
      {"control past its parent's edge",
       [](QWidget* win) {
         // The button spans 60 to 140 in a 100-wide panel but stays inside the 300-wide window.
         // The window's edge is checked first, so only the parent's fault is given.
         auto* panel = new QWidget(win);
         Place(panel, 0, 0, 100, 100);
         Place(new QPushButton(QStringLiteral("OK"), panel), 60, 10, 80, 25);
       },
       "outside its parent"},
      {"two controls on top of each other",
       [](QWidget* win) {
         // The two buttons cover x 60 to 90 and y 20 to 35 together; as siblings they are judged
         // by Walk's pair loop.
         Place(new QPushButton(QStringLiteral("OK"), win), 10, 10, 80, 25);
         Place(new QPushButton(QStringLiteral("Nein"), win), 60, 20, 80, 25);
       },
       "overlaps"},
      {"two buttons at one place in two overlapping group boxes",
       [](QWidget* win) {
         // The group boxes overlap, but they are containers and not controls, so that alone is no
         // fault.
         auto* left = new QGroupBox(QStringLiteral("Links"), win);
         Place(left, 0, 0, 200, 100);
         auto* right = new QGroupBox(QStringLiteral("Rechts"), win);
         Place(right, 50, 50, 200, 100);
         // Both buttons land at 60,60 80x25 in the window, one from each box. They have different
         // parents, so OverlapsAcross gives the fault, naming each button's group box.
         Place(new QPushButton(QStringLiteral("OK"), left), 60, 60, 80, 25);
         Place(new QPushButton(QStringLiteral("Nein"), right), 10, 10, 80, 25);
       },
       "in QGroupBox"},
      {"buttons in two group boxes side by side",
       [](QWidget* win) {
         // The boxes span 0 to 140 and 150 to 290, so their buttons, both at 10,30 inside them,
         // never meet.
         auto* left = new QGroupBox(QStringLiteral("Links"), win);
         Place(left, 0, 0, 140, 100);
         auto* right = new QGroupBox(QStringLiteral("Rechts"), win);
         Place(right, 150, 0, 140, 100);
         Place(new QPushButton(QStringLiteral("OK"), left), 10, 30, 80, 25);
         Place(new QPushButton(QStringLiteral("Nein"), right), 10, 30, 80, 25);
       },
       nullptr},
      {"a button scrolled out of sight under one outside the scroll box",
       [](QWidget* win) {
         auto* area = new QScrollArea(win);
         Place(area, 0, 0, 300, 150);
         auto* content = new QWidget;
         content->resize(280, 900);
         // At 170 in its content, the button lies below the 150-high scroll box. It is cut away
         // from what is seen, so it does not overlap the OK button at 165 outside the box.
         Place(new QPushButton(QStringLiteral("Unten"), content), 10, 170, 80, 25);
         area->setWidget(content);
         Place(new QPushButton(QStringLiteral("OK"), win), 10, 165, 80, 25);
       },
       nullptr},
      {"label over a panel that holds it",
       [](QWidget* win) {
         // A frame is a container, and a parent is never compared with what it holds, so the label
         // over it is no fault.
         auto* panel = new QFrame(win);
         Place(panel, 0, 0, 200, 100);
         Place(new QLabel(QStringLiteral("Name"), panel), 10, 10, 80, 20);
       },
       nullptr},
      {"a label that elides on purpose",
       [](QWidget* win) {
         // Far too narrow for its text, but elided labels are not judged for their text.
         Place(new ElidedLabel(QStringLiteral("Ein sehr langer Rezepttitel, der nicht passt"), win),
               10, 10, 60, 20);
       },
       nullptr},
      {"collapsed pane",
       [](QWidget* win) {
         auto* split = new QSplitter(win);
         Place(split, 0, 0, 300, 200);
         split->addWidget(new QLabel(QStringLiteral("Links"), split));
         auto* pane = new QWidget(split);
         split->addWidget(pane);
         // This button is never placed. It lies in the pane that is collapsed below, and widgets
         // of no size are passed over with all they hold.
         new QPushButton(QStringLiteral("Rechts"), pane);
         // Gives the whole width to the label and none to the pane.
         split->setSizes({300, 0});
       },
       nullptr},
      {"scrolled content",
       [](QWidget* win) {
         auto* area = new QScrollArea(win);
         Place(area, 0, 0, 300, 200);
         auto* content = new QWidget;
         content->resize(300, 900);
         // At 850 the button is far past the viewport, but scrolled content may reach past it, so
         // no edge fault is given.
         Place(new QPushButton(QStringLiteral("Unten"), content), 10, 850, 80, 25);
         area->setWidget(content);
       },
       nullptr},
  };
  return cases;
}

// A new 300 by 200 dialog is built and shown for each case. When ASSERT_EQ fails it ends the whole
// test, so the cases after it are not run.
TEST(WindowLook, EachFaultIsFoundAndSoundWindowsPass) {
  for (const LookCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    QDialog window;
    window.resize(300, 200);
    c.build(&window);
    window.show();
    const std::vector<std::string> faults = test::LookFaults(&window);
    if (!c.fault) {
      // The message is only built when the expectation fails, so front() is only read when faults
      // is not empty.
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults.front());
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}

TEST(WindowLook, AGermanCaptionLeftInAnEnglishWindowIsFound) {
  QDialog window;
  window.setWindowTitle(QStringLiteral("Categories"));
  auto* box = new QVBoxLayout(&window);
  auto* grid = new QTableWidget(1, 2, &window);
  grid->setObjectName(QStringLiteral("Grid"));
  // Column 0's caption is English; column 1's "Menü" has a German letter.
  grid->setHorizontalHeaderLabels({QStringLiteral("Amount"), QStringLiteral("Men\u00fc")});
  box->addWidget(grid);
  auto* name = new QLabel(QStringLiteral("Br\u00fchen"), &window);
  // Its name contains GattNameTxt, so its German text counts as user data and is not reported.
  name->setObjectName(QStringLiteral("GattNameTxt"));  // shows a category's name
  box->addWidget(name);
  box->addWidget(new QPushButton(QStringLiteral("&Cancel"), &window));
  // It has no German letter, so it is found only through the language files: a German text that
  // the English file lacks.
  box->addWidget(new QPushButton(QStringLiteral("&Abbrechen"), &window));
  auto* hidden = new QPushButton(QStringLiteral("L\u00f6schen"), &window);
  box->addWidget(hidden);
  // A hidden control shows nothing, so its German caption is not read.
  hidden->hide();
  // The menu's owner is the window, so its items are read. "Copy" passes and "Einfügen" is found.
  auto* menu = new QMenu(&window);
  menu->addAction(QStringLiteral("Copy"));
  menu->addAction(QStringLiteral("Einf\u00fcgen"));
  window.show();

  std::vector<std::string> faults = test::GermanCaptions(&window);
  // Each fault begins with where its caption was found: "QPushButton …", "QTableWidget Grid column
  // 1" and "menu  item ". Byte order puts them in that order, the lower-case "menu" last.
  std::sort(faults.begin(), faults.end());
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_NE(faults[0].find("\"Abbrechen\""), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("Grid column 1 is German"), std::string::npos) << faults[1];
  EXPECT_NE(faults[2].find(fromQ(QStringLiteral("\"Einf\u00fcgen\""))), std::string::npos)
      << faults[2];
}

}  // namespace
}  // namespace tav

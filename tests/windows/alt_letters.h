#pragma once
// The Alt letters of what a user sees at once in a window: its shown buttons, check boxes,
// group boxes, labels with a buddy, tabs and the items of its menu bar (a pane docked in the
// main window shares the main window's). Qt gives a letter that two of them carry to neither:
// the key only moves the focus between them, or opens a menu instead of pressing the button.
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

namespace tav::test {

struct AltLetter {
  QChar letter;       // upper case
  std::string where;  // "EditRezDlg.OKBtn", "MainFrm.menu bar"
  QString text;       // the caption that carries it
};

// A control by the pane or window that holds it: "MenuCenterDlg.AddBtn", "GattDlg.OKBtn".
std::string ControlKey(const QWidget* window, const QObject* control);

// The letters of the controls of `window` that show with it (on the current page of each tab
// widget), in the order of the window's children. The window itself may be hidden.
std::vector<AltLetter> AltLetters(QWidget* window);

// One line per letter carried by more than one of them: "Alt+S: EditRezDlg.OKBtn "&Save",
// MainFrm.menu bar "&Settings"".
std::vector<std::string> AltLetterClashes(QWidget* window);

}  // namespace tav::test

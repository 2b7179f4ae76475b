#pragma once
// What the keyboard does in every window of the program, kept in one place that no window can go
// around: an event filter of the application, installed once by the program's start (and by the
// window tests' own).
// - Tab and Shift+Tab leave every list, grid and text field for the next control; the arrow keys
//   move within a list or grid, and a text takes no tab character.
// - A dialog or tool window that closes while it has the keyboard (OK, Cancel, Escape, its close
//   box) gives it back to the window that had it just before the dialog got it (a menu does not
//   count), or, when that one has closed meanwhile, to the window that one came from.
// - A list or grid whose row acts (ActOnCurrentRow) acts whenever the user moves its current
//   row, however: a click, the arrow keys, Home/End, Page Up/Down, a typed letter, a drag; a
//   list that marks several rows also when Space or a click marks or unmarks one.
#include <functional>

class QAbstractItemView;

namespace tav {

void InstallKeyboardRules();

// `act` runs once for each move the user makes of the view's current row (or, in a list that
// marks several rows, of its marks), after the key or mouse event that made it, and for a click
// on the row already current. A move the program makes does not run it, nor does a move `act`
// itself makes. The one way a window wires a row's action: a list wired to clicks alone acts
// on a row other than the one it shows current.
void ActOnCurrentRow(QAbstractItemView* view, std::function<void()> act);

}  // namespace tav

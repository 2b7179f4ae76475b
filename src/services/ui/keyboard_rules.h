#pragma once
// What the keyboard does in every window of the program, kept in one place that no window can go
// around: an event filter of the application, installed once by the program's start (and by the
// window tests' own).
// - Tab and Shift+Tab leave every list, grid and text field for the next control; the arrow keys
//   move within a list or grid, and a text takes no tab character.
// - A dialog or tool window that closes while it has the keyboard (OK, Cancel, Escape, its close
//   box) gives it back to the window that had it just before the dialog got it (a menu does not
//   count), or, when that one has closed meanwhile, to the window that one came from.

namespace tav {

void InstallKeyboardRules();

}  // namespace tav

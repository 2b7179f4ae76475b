#pragma once
// Ctrl+Tab for a tab bar that stands on its own. A tab widget switches its pages by Ctrl+Tab and
// Ctrl+Shift+Tab itself; a bare tab bar over a list (the seasons, the lexicon's chapters, the
// editor's pages) does not, so a keyboard user could reach its other tabs only by the mouse.
class QTabBar;
class QWidget;

namespace tav {

// Ctrl+Tab and Ctrl+PgDown go to the next tab of `bar`, Ctrl+Shift+Tab and Ctrl+PgUp to the one
// before, passing over hidden and disabled tabs and going round at the ends, while the keyboard
// is anywhere in `scope` (the bar's window, or the pane it belongs to). The bar's current-tab
// signal then runs as after a click.
void SwitchTabsByKeys(QTabBar* bar, QWidget* scope);

}  // namespace tav

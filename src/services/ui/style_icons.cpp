#include "services/ui/style_icons.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>

namespace tav {
namespace {

using Made = QHash<QPair<QString, int>, QIcon>;

Made& MadeIcons() {
  static Made made;
  return made;
}

}  // namespace

QIcon StyleIcon(const QStyle* style, QStyle::StandardPixmap which) {
  Made& made = MadeIcons();
  // By the style's name: a style made anew under the same name gives the same icons.
  const QPair<QString, int> key(style->name(), static_cast<int>(which));
  auto it = made.find(key);
  if (it == made.end()) {
    // Pictures must not outlive the application object.
    if (made.isEmpty()) qAddPostRoutine([] { MadeIcons().clear(); });
    it = made.insert(key, style->standardIcon(which));
  }
  return *it;
}

}  // namespace tav

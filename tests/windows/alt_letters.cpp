#include "windows/alt_letters.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <map>

namespace tav::test {

namespace {

// The letter Qt takes from a caption: the character after a single '&' ("&&" is an ampersand).
QChar LetterOf(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return QChar();
}

std::string NameOf(const QObject* o) {
  return o->objectName().isEmpty() ? std::string(o->metaObject()->className())
                                   : o->objectName().toStdString();
}

}  // namespace

std::string ControlKey(const QWidget* window, const QObject* control) {
  const QObject* owner = window;
  for (const QObject* p = control->parent(); p && p != window; p = p->parent())
    if (p->objectName().endsWith(QLatin1String("Dlg")) ||
        p->objectName().endsWith(QLatin1String("Frm"))) {
      owner = p;
      break;
    }
  return NameOf(owner) + "." + NameOf(control);
}

std::vector<AltLetter> AltLetters(QWidget* window) {
  std::vector<AltLetter> out;
  auto add = [&](const QString& text, std::string where) {
    const QChar letter = LetterOf(text);
    if (!letter.isNull()) out.push_back({letter, std::move(where), text});
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Shown with the window: a page behind another tab is not.
    if (w->window() != window || !w->isVisibleTo(window)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      add(b->text(), ControlKey(window, b));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      add(g->title(), ControlKey(window, g));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      // Without a buddy a label's letter leads nowhere and Qt takes none.
      if (l->buddy()) add(l->text(), ControlKey(window, l));
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
          add(tabs->tabText(i), ControlKey(window, tabs) + " tab " + std::to_string(i));
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : bar->actions())
        if (a->isVisible() && !a->isSeparator()) add(a->text(), ControlKey(window, bar));
    }
  }
  return out;
}

std::vector<std::string> AltLetterClashes(QWidget* window) {
  std::map<QChar, std::vector<const AltLetter*>> byLetter;
  const std::vector<AltLetter> letters = AltLetters(window);
  for (const AltLetter& l : letters) byLetter[l.letter].push_back(&l);
  std::vector<std::string> out;
  for (const auto& [letter, users] : byLetter) {
    if (users.size() < 2) continue;
    std::string line = "Alt+" + QString(letter).toStdString() + ":";
    for (size_t i = 0; i < users.size(); ++i)
      line += std::string(i ? "," : "") + " " + users[i]->where + " \"" +
              users[i]->text.toStdString() + "\"";
    out.push_back(line);
  }
  return out;
}

}  // namespace tav::test

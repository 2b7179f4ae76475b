/*
 * Qt implementations of message boxes, opening a target, the clipboard and starting programs. Text
 * is converted with toQ and fromQ, except in ShowUtf8, which takes UTF-8. QtLauncher::Start checks
 * the program, its permission and the working folder before the detached start, so that a failure
 * carries an errno.
 */
#include "platform/qt/qt_services.h"

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/folder_marks.h"
#include "platform/qt/qt_text.h"

namespace tav {

int QtMessageBoxes::Show(const std::string& text, const std::string& title, int flags) {
  return ShowText(toQ(text), title, flags);
}

// Both Show variants end in ShowText; only the conversion of the text differs.
int QtMessageBoxes::ShowUtf8(const std::string& text, const std::string& title, int flags) {
  return ShowText(QString::fromStdString(text), title, flags);
}

int QtMessageBoxes::ShowText(const QString& text, const std::string& title, int flags) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(toQ(title));
  box.setText(text);
  // The high four bits of the flags pick the icon, the low four the buttons.
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONWARNING:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  std::vector<QMessageBox::StandardButton> buttons;
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      buttons = {QMessageBox::Ok, QMessageBox::Cancel};
      break;
    case MB_YESNOCANCEL:
      buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
      break;
    case MB_YESNO:
      buttons = {QMessageBox::Yes, QMessageBox::No};
      break;
    default:
      buttons = {QMessageBox::Ok};
  }
  QMessageBox::StandardButtons set;
  for (QMessageBox::StandardButton b : buttons) set |= b;
  box.setStandardButtons(set);
  // Buttons in the order the flags count them; a default beyond the last is the last.
  const size_t chosen = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  box.setDefaultButton(buttons[std::min(chosen, buttons.size() - 1)]);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    case QMessageBox::Cancel:
      return IDCANCEL;
    default:
      // Any other result maps to IDNO for a Yes/No box and IDOK otherwise.
      return (flags & 0xF) == MB_YESNO ? IDNO : IDOK;
  }
}

bool QtShell::Open(const std::string& target) {
  const QString t = toQ(target);
  // Text with "://" or starting with "mailto:" is a URL; anything else is a local file path.
  QUrl url = t.contains(QStringLiteral("://")) || t.startsWith(QStringLiteral("mailto:"))
                 ? QUrl(t)
                 : QUrl::fromLocalFile(t);
  // A local file that is missing gives false without asking the desktop.
  if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
  return QDesktopServices::openUrl(url);
}

std::string QtClipboard::Text() {
  return fromQ(QApplication::clipboard()->text());
}
void QtClipboard::SetText(const std::string& text) {
  QApplication::clipboard()->setText(toQ(text));
}

bool QtLauncher::Start(const std::string& program, const std::string& arguments,
                       const std::string& workDir, int& error) {
  // The system's reason is found out first: the detached start itself tells none.
  const QString name = toQ(program);
  const QString path =
      name.contains(QLatin1Char('/')) ? name : QStandardPaths::findExecutable(name);
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    error = ENOENT;
    return false;
  }
  // access gives the system's errno for a file that cannot be run.
  if (::access(QFile::encodeName(path).constData(), X_OK) != 0) {
    error = errno;
    return false;
  }
  if (!workDir.empty() && !QFileInfo(toQ(workDir)).isDir()) {
    error = ENOTDIR;
    return false;
  }
  // The arguments are split as a command line, with quoting.
  const QStringList args = QProcess::splitCommand(toQ(arguments));
  qint64 pid = 0;
  if (QProcess::startDetached(path, args, toQ(workDir), &pid)) return true;
  // ENOEXEC stands for any failure of the start itself.
  error = ENOEXEC;
  return false;
}

void QtLauncher::Restart() {
  // The new process takes the folders over; this one writes nothing more.
  ReleaseFolderMarksOfProcess();
  // The same arguments without the first, which is the program itself.
  QProcess::startDetached(QApplication::applicationFilePath(), QApplication::arguments().mid(1));
  // The process ends only when an exit function was given.
  if (exitProcess_) exitProcess_(0);
}

}  // namespace tav

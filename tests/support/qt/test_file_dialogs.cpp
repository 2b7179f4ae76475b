// The tests' file dialogs at the seam of platform/seams.h: each kind of dialog (files to open,
// a file to save, a PDF print job's file) is answered as its test set, or shown as the program
// shows it.
#include <QFileDialog>
#include <utility>

#include "platform/qt/qt_text.h"
#include "services/ui/file_dialog_filter.h"
#include "support/test_seams.h"

namespace tav {

namespace {

std::function<bool(std::vector<std::string>&)>& FilesChooser() {
  static std::function<bool(std::vector<std::string>&)> choose;
  return choose;
}
std::function<bool(std::string&)>& FileChooser() {
  static std::function<bool(std::string&)> choose;
  return choose;
}
std::function<std::string(const std::string&)>& PdfChooser() {
  static std::function<std::string(const std::string&)> choose;
  return choose;
}

bool OneFile(std::string file, bool chose, std::vector<std::string>& chosen) {
  if (!chose || file.empty()) return false;
  chosen = {std::move(file)};
  return true;
}

}  // namespace

bool seam::ChooseFiles(QFileDialog& dialog, std::vector<std::string>& chosen) {
  chosen.clear();
  if (dialog.fileMode() == QFileDialog::ExistingFiles) {
    if (FilesChooser()) return FilesChooser()(chosen) && !chosen.empty();
  } else if (dialog.defaultSuffix() == QStringLiteral("pdf")) {
    if (PdfChooser()) {
      std::string file = PdfChooser()(fromQ(dialog.windowTitle()));
      return OneFile(std::move(file), true, chosen);
    }
  } else if (FileChooser()) {
    std::string file;
    const bool chose = FileChooser()(file);
    return OneFile(std::move(file), chose, chosen);
  }
  return ShowFileDialog(dialog, chosen);
}

void test::SetFilesChooser(std::function<bool(std::vector<std::string>& files)> choose) {
  FilesChooser() = std::move(choose);
}

void test::SetFileChooser(std::function<bool(std::string& file)> choose) {
  FileChooser() = std::move(choose);
}

void test::SetPdfChooser(std::function<std::string(const std::string& title)> choose) {
  PdfChooser() = std::move(choose);
}

}  // namespace tav

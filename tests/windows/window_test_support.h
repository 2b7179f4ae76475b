#pragma once
// What the window tests share: the language the windows are translated into, and screenshots
// of windows that assert their look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "app/ui/startup.h"
#include "platform/charset.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_store.h"
#include "recipedb/book_appender.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_model.h"
#include "recipedb/recipe_store.h"
#include "services/options_store.h"
#include "services/ui/lang_dialog.h"
#include "support/test_env.h"
#include "window_look.h"

namespace tav::test {

// The user's language `lang` (the settings value), its language file loaded, the options
// created, and a localisation window that translates every form created after it.
class WindowLanguage {
 public:
  WindowLanguage(TestEnv& env, const std::string& lang) {
    env.userSettings.Write(kRegParam, "AktLanguage", lang);
    env.LoadLanguage(lang);
    env.Options();
    dlg_ = std::make_unique<TLangDlg>();
    dlg_->FormCreate(nullptr);
    LangDlg = dlg_.get();
  }
  ~WindowLanguage() {
    if (LangDlg == dlg_.get()) LangDlg = nullptr;
  }
  WindowLanguage(const WindowLanguage&) = delete;
  WindowLanguage& operator=(const WindowLanguage&) = delete;

 private:
  std::unique_ptr<TLangDlg> dlg_;
};

// Before the program starts: the book `name` with the recipes (each stored as the editor stores
// it, its flags in the index too; with `imported`, as the import stores them, for a book of
// thousands), made the current book of the options. The context is left as it was found, for
// the program to fill.
inline void BuildBookBeforeStart(TestEnv& env, const std::string& name,
                                 const std::vector<REZBLOCK>& recipes, bool imported = false) {
  OptionsStore& options = env.Options();
  CookbookList books;
  TdbList store;
  ctx().books = &books;
  ctx().dbList = &store;
  books.ScanKBooks();
  KBOOK book;
  book.name = name;
  ASSERT_TRUE(books.CreateKBook(book));
  options.SetParaString(6, name);
  books.SelectKBook(name);
  EXPECT_TRUE(store.ReloadBookIndex());
  if (imported) {
    BookAppender appender(store);
    ASSERT_TRUE(appender.Open(name));
    for (REZBLOCK b : recipes) {
      REZINDEX e;
      e.SetTitle(b.title);
      ASSERT_TRUE(appender.Append(b, e));
    }
    ASSERT_TRUE(appender.Close());
  }
  for (REZBLOCK b : imported ? std::vector<REZBLOCK>() : recipes) {
    b.number = store.NextRecipeNumber(name);
    int32_t offset = 0, length = 0;
    ASSERT_TRUE(store.WriteRezBlock("", b, offset, length));
    REZINDEX e;
    e.SetTitle(b.title);
    e.number = b.number;
    e.offset = offset;
    e.length = length;
    e.flags = b.flags;
    ASSERT_TRUE(store.WriteIndexEntry(e, -1));
  }
  ctx().books = nullptr;
  ctx().dbList = nullptr;
  ctx().recipeList = nullptr;
  ctx().options = nullptr;
}

// Starts the whole program. A start that made no main window ends the test with what the
// program said (the test fails with that text) instead of a crash on the missing window.
inline void StartOrFail(const FakeMessageBoxes& messages) {
  if (StartProgram() && MainFrm) return;
  std::string said;
  for (const auto& m : messages.shown) said += "\n  " + m.title + ": " + m.text;
  throw std::runtime_error("the program did not start" +
                           (said.empty() ? std::string(" and said nothing") : ":" + said));
}

// The window as the user sees it: whole (see LookFaults), and in English every caption English.
// Written as <name>.png when TAVOLIN_SHOTS names a folder.
inline void Shot(QWidget* w, const std::string& name) {
  QApplication::processEvents();  // pending layout requests, as the event loop would run them
  const QPixmap shot = w->grab();
  EXPECT_FALSE(shot.isNull()) << name;
  ExpectLooksWhole(w, name);
  if (LangDlg && LangDlg->Language() == "EN") ExpectEnglishCaptions(w, name);
  if (const char* folder = std::getenv("TAVOLIN_SHOTS"))
    shot.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// Runs `work` once the modal window `dialog` is up, then closes it unless `work` did. `open`
// brings the window up (by default its own exec); it may be a command that shows it.
inline void WhileShown(QDialog* dialog, const std::function<void()>& work,
                       const std::function<void()>& open = {}) {
  QTimer::singleShot(0, dialog, [dialog, work] {
    work();
    if (dialog->isVisible()) dialog->reject();
  });
  if (open)
    open();
  else
    dialog->exec();
}

// The texts of a list's items, in order.
inline std::vector<std::string> ListTexts(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(fromQ(list->item(i)->text()));
  return out;
}

// A text of the program's characters as an editor saves it as "Unicode": UTF-16 LE with its
// byte-order mark.
inline std::string AsUtf16(const std::string& cp1252) {
  const std::u16string wide = QString::fromStdString(Cp1252ToUtf8(cp1252)).toStdU16String();
  std::string out = "\xFF\xFE";
  for (char16_t u : wide) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

// Every entry below `folder` by its path there: a file's bytes; a folder, FIFO, link or device
// by what it is (never opened, so a FIFO holds nothing up).
using FolderBytes = std::map<std::string, std::string>;
inline FolderBytes EveryFile(const std::string& folder) {
  namespace fs = std::filesystem;
  FolderBytes out;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = fs::relative(it->path(), folder).string();
    const fs::file_type type = it->symlink_status().type();
    if (type == fs::file_type::regular)
      out[name] = ReadAll(it->path().string());
    else if (type == fs::file_type::directory)
      out[name] = "<folder>";
    else if (type == fs::file_type::fifo)
      out[name] = "<fifo>";
    else
      out[name] = "<other>";
  }
  return out;
}

// Every entry of `folder` as `expected` holds it, byte for byte: none missing, none more, none
// changed; the entries named in `checkedApart` must be there, and the caller checks them.
inline ::testing::AssertionResult HoldsEveryFile(const std::string& folder,
                                                 const FolderBytes& expected,
                                                 const std::set<std::string>& checkedApart = {}) {
  const FolderBytes now = EveryFile(folder);
  std::string faults;
  for (const auto& [name, bytes] : expected) {
    const auto there = now.find(name);
    if (there == now.end())
      faults += "\n  missing: " + name;
    else if (there->second != bytes && !checkedApart.count(name))
      faults += "\n  changed: " + name + " (" + std::to_string(bytes.size()) + " -> " +
                std::to_string(there->second.size()) + " bytes)";
  }
  for (const auto& [name, bytes] : now)
    if (!expected.count(name))
      faults += "\n  new: " + name + " (" + std::to_string(bytes.size()) + " bytes)";
  if (faults.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << folder << ":" << faults;
}

}  // namespace tav::test

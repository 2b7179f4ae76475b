// A book's name is one name whatever its letter case: every way that makes or names a book
// refuses a name that differs from an existing book's only in case (umlauts included), names
// that book, and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "maintenance/data_takeover.h"
#include "platform/paths.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/index_file.h"
#include "recipedb/record_file.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/test_env.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Every file of the data folder with its bytes (the takeover's log lies beside it).
std::map<std::string, std::string> Disk(const std::string& folder) {
  std::map<std::string, std::string> disk;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) disk[e.path().filename().string()] = test::ReadAll(e.path().string());
  return disk;
}

// Books "Brot-2", "BACKEN-2", "Äpfel-2" and "süßes-2" (follow-on books, so that a full book
// "brot" goes on into one of them), and "Salate"; each with its id in its description.
struct World {
  World() {
    env.LoadLanguage("DE");
    env.Options();
    ctx().books = &books;
    int16_t id = -100;
    for (const std::string name : {"Brot-2", "BACKEN-2",
                                   "\xC4"
                                   "pfel-2",
                                   "s\xFC\xDF"
                                   "es-2",
                                   "Salate"})
      Book(name, id -= 100, 0);
    books.ScanKBooks();
  }
  void Book(const std::string& name, int16_t id, int liveRecipes) {
    const std::string data = env.DataFolder();
    test::WriteAll(data + name + ".bok", TextModeRecordFileHeader());
    std::string index = NewIndexBytes();
    REZINDEX entry;
    for (int i = 0; i < liveRecipes; ++i)
      index.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    test::WriteAll(data + name + ".idx", index);
    test::WriteAll(data + name + ".inf",
                   "Rezepte\r\n" + std::to_string(static_cast<uint16_t>(id)) + "\r\n1\r\n\r\n");
  }
  test::TestEnv env;
  CookbookList books;
};

struct Entry {
  const char* what;
  // What the entry point needs before the name is given (a full book, the update's files).
  std::function<void(World&, const std::string&)> prepare;
  // Gives the name; the book it refused, or empty when it took the name.
  std::function<std::string(World&, const std::string&)> give;
};

// The book the message 1300 names; empty without one.
std::string SaidBook(World& w) {
  for (const auto& m : w.env.messages.shown)
    for (const KBOOK& b : w.books.Books())
      if (m.text == FormatLangText(GetLangText(1300), {b.name})) return b.name;
  return std::string();
}

std::vector<Entry> Entries() {
  return {
      {"a new book (CreateKBook: the cookbook window's new book, the stand-in book)",
       [](World&, const std::string&) {},
       [](World& w, const std::string& name) {
         KBOOK book;
         book.name = name;
         return w.books.CreateKBook(book) ? std::string() : SaidBook(w);
       }},
      {"a rename (RenameKBookFiles: the cookbook window's new name)",
       [](World&, const std::string&) {},
       [](World& w, const std::string& name) {
         return w.books.RenameKBookFiles("Salate", name) ? std::string() : SaidBook(w);
       }},
      {"a follow-on book (GetContinuationKBook: import, copy and move into a full book)",
       [](World& w, const std::string& name) {
         w.env.Options().SetParaInt(74, 2);
         w.Book(name.substr(0, name.size() - 2), -50, 2);  // "brot", full
         w.books.ScanKBooks();
       },
       [](World& w, const std::string& name) {
         std::string book = name.substr(0, name.size() - 2);
         const std::string full = book;
         const int count = w.books.GetContinuationKBook(book);
         if (count >= 0) return std::string();
         EXPECT_EQ(book, full);  // the caller goes on with no other book
         return SaidBook(w);
       }},
      {"a book of the first-start takeover",
       [](World& w, const std::string& name) {
         for (const char* ext : {".boku", ".idxu", ".infu"})
           test::WriteAll(w.env.DataFolder() + name + ext, "update of the book");
       },
       [](World& w, const std::string& name) {
         DataTakeover takeover(w.env.Root(), w.env.Root(), nullptr);
         takeover.TakeBook(name + ".", true);
         if (takeover.BooksNotTaken().empty()) return std::string();
         EXPECT_EQ(takeover.BooksNotTaken()[0].book, name);
         return takeover.BooksNotTaken()[0].otherCase;
       }},
  };
}

TEST(BookNameCase, EveryWayThatMakesABookRefusesAnotherBooksNameInOtherCase) {
  struct Case {
    std::string name, existing;
  } cases[] = {
      {"brot-2", "Brot-2"},
      {"BROT-2", "Brot-2"},
      {"Backen-2", "BACKEN-2"},
      {"\xE4"
       "pfel-2",
       "\xC4"
       "pfel-2"},
      {"\xC4PFEL-2",
       "\xC4"
       "pfel-2"},
      {"S\xDC\xDF"
       "ES-2",
       "s\xFC\xDF"
       "es-2"},
  };
  for (const Entry& entry : Entries()) {
    SCOPED_TRACE(entry.what);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      World w;
      entry.prepare(w, c.name);
      const std::map<std::string, std::string> before = Disk(w.env.DataFolder());
      const std::vector<KBOOK> listed = w.books.Books();
      w.env.messages.shown.clear();
      EXPECT_EQ(entry.give(w, c.name), c.existing);
      // Nothing written: no file of the new spelling, the existing book's files (its id in its
      // description) as they were. The takeover's log is its record of what it did.
      std::map<std::string, std::string> after = Disk(w.env.DataFolder());
      after.erase("InstLog.txt");
      EXPECT_EQ(after, before);
      ASSERT_EQ(w.books.Books().size(), listed.size());
      for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(w.books.Books()[i].name, listed[i].name);
        EXPECT_EQ(w.books.Books()[i].bookId, listed[i].bookId);
      }
      EXPECT_LE(w.env.messages.shown.size(), 1u);
    }
    // A name of its own passes the same way.
    World w;
    const std::string own =
        "Br\xF6"
        "tchen-2";
    entry.prepare(w, own);
    EXPECT_EQ(entry.give(w, own), "");
    EXPECT_TRUE(FileExists(w.env.DataFolder() + own + ".bok"));
    for (const auto& m : w.env.messages.shown) ADD_FAILURE() << "message: " << m.text;
  }
}

// A book takes another spelling of its own name: its files follow, its id stays.
TEST(BookNameCase, ABookMayTakeAnotherSpellingOfItsOwnName) {
  World w;
  const int id = w.books.FindKBookId(
      "\xC4"
      "pfel-2");
  ASSERT_TRUE(
      w.books.RenameKBookFiles("\xC4"
                               "pfel-2",
                               "\xC4PFEL-2"));
  EXPECT_TRUE(w.env.messages.shown.empty());
  EXPECT_TRUE(FileExists(w.env.DataFolder() + "\xC4PFEL-2.bok"));
  EXPECT_FALSE(FileExists(w.env.DataFolder() + "\xC4pfel-2.bok"));
  w.books.ScanKBooks();
  EXPECT_EQ(w.books.FindKBookId("\xC4PFEL-2"), id);
}

}  // namespace
}  // namespace tav

// A process killed before any one file change of saving a new or a changed recipe, importing,
// compressing or rebuilding the index: the book opens afterwards with every recipe that was
// saved, each once, and an index rebuild finds each once, at its newest version. One killed
// while making or removing a book: the book is listed whole with its id or not at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "book_test_util.h"
#include "kill_points.h"
#include "recipedb/book_appender.h"
#include "recipedb/book_compression.h"
#include "recipedb/index_file.h"
#include "recipedb/record_file.h"

namespace tav {
namespace {

using test::BookBeside;
using test::WantedBook;
using test::WornBook;

TEST(KillPoints, SavingANewRecipe) {
  test::ForEachKillPoint<WornBook>(
      [](WornBook&) { return [] { test::SaveNewRecipe("Neu", "Neuer Text"); }; },
      [](WornBook& b, int step) {
        WantedBook want = b.Wanted();
        want.texts["Neu"] = {"Neuer Text"};
        // Reported saved only when the save went through.
        if (step >= 0) want.optional.insert("Neu");
        test::ExpectBookOpensWhole(b, want);
      });
}

TEST(KillPoints, SavingAChangedRecipe) {
  test::ForEachKillPoint<WornBook>(
      [](WornBook& b) { return [&b] { test::SaveChangedText(b, 1, "Text 1, geändert"); }; },
      [](WornBook& b, int step) {
        WantedBook want = b.Wanted();
        if (step >= 0)
          want.texts["Rezept 1"].insert("Text 1, geändert");
        else
          want.texts["Rezept 1"] = {"Text 1, geändert"};
        test::ExpectBookOpensWhole(b, want);
      });
}

TEST(KillPoints, ImportingIntoABook) {
  test::ForEachKillPoint<WornBook>(
      [](WornBook& b) {
        return [&b] {
          BookAppender appender(b.store);
          ASSERT_TRUE(appender.Open("Test"));
          for (int i = 0; i < 3; ++i) {
            REZBLOCK r = test::RichRecipe(20 + i);
            r.title = "Import " + std::to_string(i);
            r.text = "Importiert";
            REZINDEX entry = test::BookEnv::EntryFor(r, 0, 0);
            ASSERT_TRUE(appender.Append(r, entry));
          }
          appender.Close();
        };
      },
      [](WornBook& b, int step) {
        WantedBook want = b.Wanted();
        for (int i = 0; i < 3; ++i) {
          const std::string title = "Import " + std::to_string(i);
          want.texts[title] = {"Importiert"};
          if (step >= 0) want.optional.insert(title);
        }
        test::ExpectBookOpensWhole(b, want);
      });
}

TEST(KillPoints, CompressingABook) {
  test::ForEachKillPoint<WornBook>(
      [](WornBook&) {
        return [] {
          BookCompression c;
          c.ReorgKBook("Test");
        };
      },
      [](WornBook& b, int) { test::ExpectBookOpensWhole(b, b.Wanted()); });
}

TEST(KillPoints, RebuildingTheIndex) {
  test::ForEachKillPoint<test::TwoLiveVersions>(
      [](test::TwoLiveVersions& b) { return [&b] { ASSERT_TRUE(b.store.RebuildIndex()); }; },
      [](test::TwoLiveVersions& b, int) { test::ExpectBookOpensWhole(b, b.Wanted()); });
}

struct NewBookCase {
  const char* what;
  std::string name;
  std::function<void(BookBeside&)> before;  // what lies in the data folder already
  int16_t listedId;                         // the id it has whatever the kill (0: drawn)
};

const std::string kNewBookName = "Gem\xFCse";
const std::string kNewBookDescription =
    "Aus Omas K\xFC"
    "che";

const NewBookCase kNewBookCases[] = {
    {"a new book", kNewBookName, [](BookBeside&) {}, 0},
    {"a new book after one whose making was cut short before its record file", kNewBookName,
     [](BookBeside& b) {
       test::WriteAll(DiskPath(b.File(kNewBookName, ".inf")),
                      "Alte Beschreibung\r\n4321\r\n1\r\n\r\n");
     },
     0},
    {"a follow-on book cut short before its index", "Test-2",
     [](BookBeside& b) {
       test::WriteAll(b.File("Test-2", ".bok"), TextModeRecordFileHeader());
       test::WriteAll(b.File("Test-2", ".inf"), "\r\n777\r\n0\r\n\r\n");
     },
     777},
};

TEST(KillPoints, MakingABook) {
  for (const NewBookCase& c : kNewBookCases) {
    SCOPED_TRACE(c.what);
    test::ForEachKillPoint<BookBeside>(
        [&c](BookBeside& b) {
          c.before(b);
          b.books.ScanKBooks();
          return [&b, &c] {
            KBOOK book;
            book.name = c.name;
            book.description = kNewBookDescription;
            ASSERT_TRUE(b.books.CreateKBook(book));
          };
        },
        [&c](BookBeside& b, int step) {
          const std::string records = test::ReadAll(b.File(c.name, ".bok"));
          const bool listed = test::ExpectListedWholeOrNotAtAll(b, c.name);
          b.ExpectTestAsBefore(b);
          EXPECT_TRUE(listed || step >= 0) << "not made by a whole run";
          if (c.listedId != 0) {
            EXPECT_EQ(b.books.FindKBookId(c.name), static_cast<uint16_t>(c.listedId));
          }
          if (listed) {
            KBOOK read;
            CookbookList::ReadDescriptionFile(b.File(c.name, ".inf"), read);
            if (c.listedId == 0) {
              EXPECT_EQ(read.description, kNewBookDescription);
            }
            EXPECT_EQ(records, TextModeRecordFileHeader());  // whole, and never replaced
            if (step < 0) {
              EXPECT_EQ(test::ReadAll(b.File(c.name, ".idx")), NewIndexBytes());
            }
            test::ExpectNewBookOpensAndTakesARecipe(b, c.name, "Test");
          }
          test::ExpectBookOpensWhole(b, b.Wanted());
        });
    if (HasFatalFailure()) return;
  }
}

// A removal killed before any of its file changes: the next start lists the book whole with its
// id, or not at all; what it left without its record file is never listed and does not keep
// the name from a new book, which starts empty (the old index is not taken over); the book
// beside it is untouched.
TEST(KillPoints, RemovingABook) {
  test::ForEachKillPoint<test::BookToRemove>(
      [](test::BookToRemove& b) {
        b.books.ScanKBooks();
        return [&b] { b.Remove(); };
      },
      [](test::BookToRemove& b, int step) { b.ExpectWholeOrGone(b, step < 0); });
}

}  // namespace
}  // namespace tav

// A lost machine (a power loss, a system crash) at any step of saving a new or a changed recipe,
// importing, compressing, rebuilding the index, removing a book or writing a whole-file store: what
// was written since the last sync is gone (or, where no barrier forbids it, reached the disk on its
// own), and the book still opens with every recipe it held; once the operation has reported its
// work done, that work is there too. A sync that fails is a failed write, said to the user.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "book_test_util.h"
#include "kill_points.h"
#include "kitchen/shopping/shopping_list.h"
#include "platform/file_change.h"
#include "recipedb/book_appender.h"
#include "recipedb/book_compression.h"
#include "recipedb/category_table.h"
#include "recipedb/picture_use.h"
#include "recipes/recipe_copy.h"
#include "recipes/recipe_list_commands.h"
#include "services/options_store.h"
#include "support/file_failure_text.h"
#include "support/power_loss_run.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::BookEnv;
using test::PowerLossRun;
using test::WantedBook;
using test::WornBook;

std::string DataOf(BookEnv& b) {
  return b.Data();
}

// The live recipes' numbers by title, as the book's index holds them.
std::map<std::string, int32_t> NumbersByTitle(const TdbList& store) {
  std::map<std::string, int32_t> numbers;
  for (const REZINDEX& e : store.BookIndex())
    if (e.deleted == 0) numbers[e.Title()] = e.number;
  return numbers;
}

TEST(PowerLoss, SavingANewRecipe) {
  WornBook b;
  const PowerLossRun run =
      test::RunUntilLoss(b.Data(), [] { return test::SaveNewRecipe("Neu", "Neuer Text"); });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool after) {
    WantedBook want = b.Wanted();
    want.texts["Neu"] = {"Neuer Text"};
    if (!after) want.optional.insert("Neu");
    test::ExpectBookOpensWhole(fresh, want);
  });
}

TEST(PowerLoss, SavingAChangedRecipe) {
  WornBook b;
  const PowerLossRun run = test::RunUntilLoss(
      b.Data(), [&b] { return test::SaveChangedText(b, 1, "Text 1, ge\xE4ndert"); });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool after) {
    WantedBook want = b.Wanted();
    if (after)
      want.texts["Rezept 1"] = {"Text 1, ge\xE4ndert"};
    else
      want.texts["Rezept 1"].insert("Text 1, ge\xE4ndert");
    test::ExpectBookOpensWhole(fresh, want);
  });
}

// A bulk change: the three live recipes saved with a new text in one go, the syncs that keep no
// order put off to its end. True when every one was saved.
bool ChangeThreeInOneGo(WornBook& b) {
  DeferredBookSyncs syncs;
  bool ok = true;
  for (int i = 0; i < 3; ++i) ok = test::SaveChangedText(b, i, "Neu " + std::to_string(i)) && ok;
  return syncs.Finish() && ok;
}

TEST(PowerLoss, ChangingManyRecipesInOneGo) {
  WornBook b;
  const PowerLossRun run = test::RunUntilLoss(b.Data(), [&b] { return ChangeThreeInOneGo(b); });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  // Each new record before its entry, each new version live before the old one is marked;
  // then the index, the records.
  EXPECT_EQ(run.syncs, 8);
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool after) {
    WantedBook want = b.Wanted();
    for (int i = 0; i < 3; ++i) {
      std::set<std::string>& texts = want.texts[b.recipes[static_cast<size_t>(i)].title];
      if (after) texts.clear();
      texts.insert("Neu " + std::to_string(i));
    }
    test::ExpectBookOpensWhole(fresh, want);
  });
}

// Imports `count` recipes ("Import 0" ...) into the book "Test"; true when every one was stored.
bool ImportRecipes(TdbList& store, int count, long long syncBytes) {
  BookAppender appender(store, syncBytes);
  if (!appender.Open("Test")) return false;
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    REZBLOCK r = test::RichRecipe(20 + i);
    r.title = "Import " + std::to_string(i);
    r.text = "Importiert";
    REZINDEX entry = BookEnv::EntryFor(r, 0, 0);
    ok = appender.Append(r, entry) && ok;
  }
  return appender.Close() && ok;
}

TEST(PowerLoss, ImportingIntoABook) {
  WornBook b;
  constexpr int kImported = 900;  // some 750 KB of records: flushed more than once here
  const PowerLossRun run =
      test::RunUntilLoss(b.Data(), [&b] { return ImportRecipes(b.store, kImported, 128 << 10); });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  EXPECT_GE(run.syncs, 6);  // the marker and its folder, two for each of the flushes
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool after) {
    WantedBook want = b.Wanted();
    for (int i = 0; i < kImported; ++i) {
      const std::string title = "Import " + std::to_string(i);
      want.texts[title] = {"Importiert"};
      if (!after) want.optional.insert(title);
    }
    test::ExpectBookOpensWhole(fresh, want);
  });
}

// A run of files: the first file's recipes synced on a thread of their own while the next
// file's are appended. A lost machine at any step leaves the book whole, each recipe at most
// once; once the flush behind said them stored, a loss keeps them.
TEST(PowerLoss, ImportingWhileTheFileBeforeIsSyncedBehind) {
  WornBook b;
  constexpr int kFirst = 300, kSecond = 300;
  auto title = [](int i) { return "Import " + std::to_string(i); };
  auto append = [&](BookAppender& appender, int from, int to) {
    bool ok = true;
    for (int i = from; i < to; ++i) {
      REZBLOCK r = test::RichRecipe(20 + i);
      r.title = title(i);
      r.text = "Importiert";
      REZINDEX entry = BookEnv::EntryFor(r, 0, 0);
      ok = appender.Append(r, entry) && ok;
    }
    return ok;
  };
  const PowerLossRun run = test::RunUntilLoss(b.Data(), [&] {
    BookAppender appender(b.store);
    if (!appender.Open("Test") || !append(appender, 0, kFirst) || !appender.FlushBehind())
      return false;
    const bool second = append(appender, kFirst, kFirst + kSecond);
    int lost = 0;
    if (appender.SettleBehind(true, lost) != BookAppender::Behind::kStored || lost != 0)
      return false;
    return appender.Close() && second;
  });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool after) {
    WantedBook want = b.Wanted();
    for (int i = 0; i < kFirst + kSecond; ++i) {
      want.texts[title(i)] = {"Importiert"};
      if (!after) want.optional.insert(title(i));
    }
    test::ExpectBookOpensWhole(fresh, want);
  });

  // The outcome once taken is gone; a flush behind with nothing appended stores nothing.
  BookAppender appender(b.store);
  ASSERT_TRUE(appender.Open("Test"));
  int lost = -1;
  EXPECT_EQ(appender.SettleBehind(true, lost), BookAppender::Behind::kNone);
  EXPECT_TRUE(appender.FlushBehind());
  EXPECT_FALSE(appender.BehindPending());
}

// An import whose batch meets a full disk: what of the batch reached the record file is cut off
// again without a sync, so the import's marker stays until that cut is on the disk. A lost
// machine after the import ended, and after the user's next change synced the data folder
// (a recipe put on the shopping list), never brings those records back.
TEST(PowerLoss, ABatchCutOffByAFullDiskNeverComesBack) {
  WornBook b;
  const size_t bok = test::ReadAll(b.File("Test", ".bok")).size();
  const std::string text(20000, 'x');  // a batch holds about a dozen such records
  const PowerLossRun run = test::RunUntilLoss(b.Data(), [&b, bok, &text] {
    bool imported = true;
    {
      BookAppender appender(b.store);
      if (!appender.Open("Test")) return false;
      const test::FileSizeLimit full(bok + 100000);
      for (int i = 0; imported && i < 40; ++i) {
        REZBLOCK r = test::RichRecipe(20 + i);
        r.title = "Import " + std::to_string(i);
        r.text = text;
        REZINDEX entry = BookEnv::EntryFor(r, 0, 0);
        imported = appender.Append(r, entry);
      }
      imported = appender.Close() && imported;
    }
    ShoppingList shopping;
    shopping.LoadKaufList();
    return !imported && shopping.AddToKaufList(b.store.BookIndex()[1], -1);
  });
  ASSERT_TRUE(run.reported);
  EXPECT_EQ(run.messages, std::vector<std::string>{
                              test::FailureText(49, b.File("Test", ".bok"), test::kTooLarge)});
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool) {
    WantedBook want = b.Wanted();
    for (int i = 0; i < 40; ++i) {
      const std::string title = "Import " + std::to_string(i);
      want.texts[title] = {text};
      want.optional.insert(title);
    }
    // Opened and rebuilt: none of the import's recipes is there, nor comes back.
    test::ExpectBookOpensWhole(fresh, want);
    for (const REZINDEX& e : fresh.store.BookIndex())
      EXPECT_FALSE(e.deleted == 0 && e.Title().starts_with("Import")) << e.Title();
  });
}

TEST(PowerLoss, AnImportOfAFewMegabytesSyncsFourTimes) {
  WornBook b;
  int syncs = 0;
  test::SetSyncFault([&syncs](std::string_view) {
    ++syncs;
    return false;
  });
  EXPECT_TRUE(ImportRecipes(b.store, 3000, 8 << 20));  // 2.5 MB
  test::SetSyncFault({});
  EXPECT_EQ(syncs, 4);  // the marker and its folder, the records, their entries
  (void)b.store.ReloadBookIndex();
  EXPECT_EQ(b.list.items.size(), 3003u);
}

// The live titles of the book the store holds, each with its count.
std::map<std::string, int> LiveTitles(const TdbList& store) {
  std::map<std::string, int> titles;
  for (const REZINDEX& e : store.BookIndex())
    if (e.deleted == 0) ++titles[e.Title()];
  return titles;
}

// The three live recipes of Test copied into the book "Ziel" in one go, as the main window's
// copy commands do (RecipeCopy); a move deletes the originals together once the copies are on
// the disk. True when every step reported its work done.
bool CopyThreeToZiel(WornBook& b, bool move) {
  DeferredBookSyncs syncs;
  RecipeCopy copy(b.store, false, move);
  std::string title;
  for (int i = 0; i < 3; ++i)
    if (copy.Add(i, "Ziel", title) != CopyOutcome::Copied) return false;
  return copy.Flush() && copy.Copied() == 3 && copy.Deleted().size() == (move ? 3u : 0u) &&
         syncs.Finish();
}

// The book opened as the main window opens it after a start, without a message: its live titles,
// each with its count.
std::map<std::string, int> OpenedTitles(BookEnv& b, const std::string& name) {
  b.env.messages.shown.clear();
  ctx().options->SetParaString(6, name);
  b.books.ScanKBooks();
  b.books.SelectKBook(name);
  (void)b.store.ReloadBookIndex();
  for (const auto& m : b.env.messages.shown) ADD_FAILURE() << name << ": " << m.text;
  std::map<std::string, int> titles = LiveTitles(b.store);
  ctx().options->SetParaString(6, "Test");
  return titles;
}

// Whatever a loss leaves, both books open whole, the copies' entries in their order (never a
// later one without an earlier: a blank entry said at the next start); a copy, once reported,
// is there; a moved recipe is in one of the books at least, and once the move is reported in
// the target alone.
TEST(PowerLoss, CopyingAndMovingSeveralRecipesToAnotherBook) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    WornBook b;
    KBOOK target;
    target.name = "Ziel";
    ASSERT_TRUE(b.books.CreateKBook(target));
    // The recipes' pictures are there, so each copy gets its own and a move takes every one.
    std::filesystem::create_directories(PictureFolder());
    for (int i = 0; i < 3; ++i)
      test::WriteAll(PictureFolder() + "kuchen" + std::to_string(i) + ".jpg", "\xFF\xD8\xFF\xE0");
    const PowerLossRun run =
        test::RunUntilLoss(b.Data(), [&b, move] { return CopyThreeToZiel(b, move); });
    ASSERT_TRUE(run.reported);
    EXPECT_TRUE(run.messages.empty());
    test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool after) {
      WantedBook copies = b.Wanted();
      for (const auto& [title, texts] : copies.texts)
        if (!after) copies.optional.insert(title);
      ctx().options->SetParaString(6, "Ziel");
      test::ExpectBookOpensWhole(fresh, copies);
      ctx().options->SetParaString(6, "Test");
      const std::map<std::string, int> left = OpenedTitles(fresh, "Test"),
                                       copied = OpenedTitles(fresh, "Ziel");
      for (const auto& [title, texts] : b.Wanted().texts) {
        EXPECT_GT(left.count(title) + copied.count(title), 0u) << "lost: " << title;
        EXPECT_LE(left.count(title) ? left.at(title) : 0, 1) << title;
        if (!move || !after) continue;
        EXPECT_EQ(left.count(title), 0u) << "moved, still in the source: " << title;
      }
      if (!move) {
        test::ExpectBookOpensWhole(fresh, b.Wanted());
      }
    });
    if (HasFatalFailure()) return;
  }
}

// Recipes deleted in one go as the recipe list deletes them: each leaves the shopping list once
// its deletion is in the book. Whatever a loss leaves, a recipe gone from the shopping list is
// deleted in its book.
TEST(PowerLoss, DeletingRecipesThatAreOnTheShoppingList) {
  WornBook b;
  ShoppingList shopping;
  shopping.LoadKaufList();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(shopping.AddToKaufList(b.store.BookIndex()[i], -1));
  const PowerLossRun run = test::RunUntilLoss(b.Data(), [&b, &shopping] {
    DeferredBookSyncs syncs;
    for (int i = 0; i < 2; ++i) {
      int16_t book = 0;
      int32_t number = 0;
      if (FlipRecipeDeleted(b.store, false, i, book, number) != FlipOutcome::Deleted) return false;
      shopping.RemoveFromKaufList(book, number);
    }
    return syncs.Finish();
  });
  ASSERT_TRUE(run.reported);
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool after) {
    WantedBook want = b.Wanted();
    for (int i = 0; i < 2; ++i) {
      const std::string& title = b.recipes[static_cast<size_t>(i)].title;
      if (after)
        want.texts.erase(title);
      else
        want.optional.insert(title);
    }
    const std::map<std::string, int> live = OpenedTitles(fresh, "Test");
    for (const auto& [title, texts] : want.texts) {
      if (!want.optional.count(title)) {
        EXPECT_EQ(live.count(title), 1u) << title;
      }
    }
    const std::string onList = test::ReadAll(fresh.Data() + "Kauflist.dat");
    for (int i = 0; i < 3; ++i) {
      const std::string& title = b.recipes[static_cast<size_t>(i)].title;
      if (onList.find("#" + title + "\r\n") == std::string::npos) {
        EXPECT_EQ(live.count(title), 0u) << title << " left the shopping list, not its book";
      }
    }
  });
}

TEST(PowerLoss, CompressingABook) {
  WornBook b;
  const size_t worn = test::ReadAll(b.File("Test", ".bok")).size();
  const PowerLossRun run = test::RunUntilLoss(b.Data(), [] {
    BookCompression c;
    return c.ReorgKBook("Test") == CompressionOutcome::kDone;
  });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  const std::string compressed = test::ReadAll(b.File("Test", ".bok"));
  ASSERT_LT(compressed.size(), worn);  // the old version and the deleted recipe are gone
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool after) {
    test::ExpectBookOpensWhole(fresh, b.Wanted());
    // Once said done, the compressed book is the book (the rebuild above writes numbers only
    // where they differ, and they do not).
    if (after) {
      EXPECT_EQ(test::ReadAll(fresh.File("Test", ".bok")), compressed);
    }
  });
}

TEST(PowerLoss, RebuildingTheIndexKeepsEveryNumber) {
  test::TwoLiveVersions b;
  const std::map<std::string, int32_t> before = NumbersByTitle(b.store);
  const PowerLossRun run = test::RunUntilLoss(b.Data(), [&b] { return b.store.RebuildIndex(); });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool) {
    test::ExpectBookOpensWhole(fresh, b.Wanted());
    EXPECT_EQ(NumbersByTitle(fresh.store), before);
  });
}

// A new book beside "Test": after a loss at any step the next start lists it whole, with the
// description it was made with, or not at all; once made, it is there and takes a recipe. Test's
// files are never touched.
TEST(PowerLoss, MakingABook) {
  test::BookBeside b;
  const std::string name = "Gem\xFCse";
  const std::string description =
      "Aus Omas K\xFC"
      "che";
  const PowerLossRun run = test::RunUntilLoss(b.Data(), [&b, &name, &description] {
    KBOOK book;
    book.name = name;
    book.description = description;
    return b.books.CreateKBook(book);
  });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  // Each of the three files and then its name: the description before the record file, the
  // record file before the index.
  EXPECT_EQ(run.syncs, 6);
  test::ForEachLoss<BookEnv>(run, DataOf, [&](BookEnv& fresh, bool after) {
    const bool listed = test::ExpectListedWholeOrNotAtAll(fresh, name);
    EXPECT_TRUE(listed || !after) << "reported made, gone after the loss";
    b.ExpectTestAsBefore(fresh);
    if (listed) {
      KBOOK read;
      CookbookList::ReadDescriptionFile(fresh.File(name, ".inf"), read);
      EXPECT_EQ(read.description, description);
      test::ExpectNewBookOpensAndTakesARecipe(fresh, name, "Test");
    }
    test::ExpectBookOpensWhole(fresh, b.Wanted());
  });
}

TEST(PowerLoss, RemovingABook) {
  test::BookToRemove b;
  const PowerLossRun run = test::RunUntilLoss(b.Data(), [&b] { return b.Remove(); });
  ASSERT_TRUE(run.reported);
  EXPECT_TRUE(run.messages.empty());
  // The record file's removal is on the disk before the description and index go.
  EXPECT_EQ(run.syncs, 1);
  test::ForEachLoss<BookEnv>(
      run, DataOf, [&](BookEnv& fresh, bool after) { b.ExpectWholeOrGone(fresh, after); });
}

// The category table, a store that is written as a whole file.
struct CategoryBook {
  CategoryBook() {
    env.userSettings.Write(kRegParam, "AktLanguage", "DE");
    env.Options();
    ctx().categories = &table;
  }
  test::TestEnv env;
  CategoryTable table;
};

std::vector<std::string> CategoryNames(const CategoryTable& table) {
  std::vector<std::string> names;
  for (const REZGATT& g : table.gatt) names.push_back(g.name);
  return names;
}

TEST(PowerLoss, WritingAWholeFileStore) {
  CategoryBook b;
  b.table.gatt = {{"Suppen", "soup.bmp", 1, REZGATT::kMain, {}},
                  {"Fisch", "", 3, REZGATT::kMain, {}},
                  {"Br\xFChen", "", 12, REZGATT::kSub, {1, 3}}};
  ASSERT_TRUE(b.table.WriteGattungen());
  const std::vector<std::string> old = CategoryNames(b.table);
  b.table.gatt.push_back({"Gem\xFCse", "", 4, REZGATT::kMain, {}});
  b.table.gatt.push_back({"Verschiedenes", "", 13, REZGATT::kFree, {}});
  const std::vector<std::string> wanted = CategoryNames(b.table);
  const std::string folder = b.env.DataFolder() + "DE/";
  const PowerLossRun run = test::RunUntilLoss(folder, [&b] { return b.table.WriteGattungen(); });
  ASSERT_TRUE(run.reported);
  test::ForEachLoss<CategoryBook>(
      run, [](CategoryBook& fresh) { return fresh.env.DataFolder() + "DE/"; },
      [&](CategoryBook& fresh, bool after) {
        fresh.table.ReadGattungen();
        const std::vector<std::string> read = CategoryNames(fresh.table);
        if (after) {
          EXPECT_EQ(read, wanted);
        } else {
          EXPECT_TRUE(read == old || read == wanted) << read.size() << " categories";
        }
      });
}

// What each operation makes the user told, when one of its syncs fails: the operation, its
// book, and the messages a failed write of it gives.
struct SyncFaultCase {
  const char* name;
  std::function<bool(WornBook&)> op;  // true: reported done
  std::function<void(WornBook&, WantedBook&, bool reported)> want;
};

const SyncFaultCase kSyncFaultCases[] = {
    {"saving a new recipe", [](WornBook&) { return test::SaveNewRecipe("Neu", "Neuer Text"); },
     [](WornBook&, WantedBook& want, bool reported) {
       want.texts["Neu"] = {"Neuer Text"};
       if (!reported) want.optional.insert("Neu");
     }},
    {"saving a changed recipe",
     [](WornBook& b) { return test::SaveChangedText(b, 1, "Text 1, neu"); },
     [](WornBook&, WantedBook& want, bool reported) {
       if (reported)
         want.texts["Rezept 1"] = {"Text 1, neu"};
       else
         want.texts["Rezept 1"].insert("Text 1, neu");
     }},
    {"importing", [](WornBook& b) { return ImportRecipes(b.store, 3, 8 << 20); },
     [](WornBook&, WantedBook& want, bool reported) {
       for (int i = 0; i < 3; ++i) {
         const std::string title = "Import " + std::to_string(i);
         want.texts[title] = {"Importiert"};
         if (!reported) want.optional.insert(title);
       }
     }},
    {"changing three recipes in one go", ChangeThreeInOneGo,
     [](WornBook& b, WantedBook& want, bool reported) {
       for (int i = 0; i < 3; ++i) {
         std::set<std::string>& texts = want.texts[b.recipes[static_cast<size_t>(i)].title];
         if (reported) texts.clear();
         texts.insert("Neu " + std::to_string(i));
       }
     }},
    {"compressing",
     [](WornBook&) {
       BookCompression c;
       return c.ReorgKBook("Test") == CompressionOutcome::kDone;
     },
     [](WornBook&, WantedBook&, bool) {}},
    {"rebuilding the index", [](WornBook& b) { return b.store.RebuildIndex(); },
     [](WornBook&, WantedBook&, bool) {}},
};

TEST(SyncFaults, AFailedSyncIsAFailedWriteAndSaid) {
  for (const SyncFaultCase& c : kSyncFaultCases) {
    SCOPED_TRACE(c.name);
    int syncs = 0;
    {
      WornBook b;
      test::SetSyncFault([&syncs](std::string_view) {
        ++syncs;
        return false;
      });
      ASSERT_TRUE(c.op(b));
      test::SetSyncFault({});
      EXPECT_TRUE(b.env.messages.shown.empty());
    }
    ASSERT_GT(syncs, 0);
    for (int k = 0; k < syncs; ++k) {
      SCOPED_TRACE("sync " + std::to_string(k) + " of " + std::to_string(syncs) + " fails");
      WornBook b;
      int seen = 0;
      test::SetSyncFault([&seen, k](std::string_view) { return seen++ == k; });
      const bool reported = c.op(b);
      test::SetSyncFault({});
      // Never quiet: the user hears of the failed write, whether or not the work went on.
      ASSERT_FALSE(b.env.messages.shown.empty());
      WantedBook want = b.Wanted();
      c.want(b, want, reported);
      test::ExpectBookOpensWhole(b, want);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace tav

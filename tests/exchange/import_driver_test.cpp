#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>

#include "exchange/import_source.h"
#include "import_test_support.h"
#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "recipedb/index_file.h"
#include "services/text_tools.h"
#include "support/file_failure_text.h"
#include "support/read_faults.h"
#include "support/test_seams.h"

namespace tav {
namespace {

using test::Ansi;

// A Meal-Master recipe with one ingredient, CR LF line ends.
std::string MealMaster(const std::string& title) {
  return "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: " + title +
         "\r\n Categories: Salate\r\n      Yield: 2\r\n\r\n      1    "
         "Ei\r\n\r\nKochen.\r\n\r\nMMMMM\r\n";
}

std::vector<std::string> Titles(const std::vector<REZBLOCK>& recipes) {
  std::vector<std::string> out;
  for (const REZBLOCK& r : recipes) out.push_back(r.title);
  return out;
}

class Import : public ::testing::Test {
 protected:
  std::string WriteSource(const std::string& name, const std::string& bytes) {
    return env.WriteSource(name, bytes);
  }
  int ImportFiles(const std::vector<std::string>& files) {
    env.importer.clipboardSource = false;
    env.importer.files = files;
    return env.importer.StartImport();
  }
  test::ImportEnv env;
};

// The store's message for a refused sync of a book's records (49, the file and the reason), as
// the import's log holds it: on one line.
std::string RefusedSyncReason(const std::string& records) {
  std::string line = test::FailureLine(records, test::kIoError);
  std::replace(line.begin(), line.end(), '\n', ' ');
  return GetLangText(49) + " " + line;
}
TEST_F(Import, AThirdRecipeGoesToTheFollowOnBook) {
  ctx().options->SetParaInt(74, 2);
  EXPECT_EQ(env.ImportClipboard(MealMaster("Eins") + MealMaster("Zwei") + MealMaster("Drei")), 3);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), (std::vector<std::string>{"Eins", "Zwei"}));
  EXPECT_EQ(Titles(env.Recipes("Ziel-2")), (std::vector<std::string>{"Drei"}));
  EXPECT_NE(env.books.FindKBookId("Ziel-2"), -1);
  // A further import goes straight on in the follow-on book, then in the next.
  EXPECT_EQ(env.ImportClipboard(MealMaster("Vier") + MealMaster("Fuenf")), 2);
  EXPECT_EQ(Titles(env.Recipes("Ziel-2")), (std::vector<std::string>{"Drei", "Vier"}));
  EXPECT_EQ(Titles(env.Recipes("Ziel-3")), (std::vector<std::string>{Ansi("Fünf")}));
}

// Whatever option 74 allows (no limit, or far more than an index holds), a book takes no entry
// past the ceiling of an index (lowered here to three entries): the import goes on in a follow-on
// book when the index is full, deleted entries counting, so every book it writes opens with all
// its recipes. The store refuses an entry past the ceiling itself (1364), the index unchanged.
TEST_F(Import, AtTheIndexCeilingTheImportGoesOnInAFollowOnBookWhateverOption74Says) {
  EXPECT_EQ(IndexCeilingEntries(), 645277);
  struct CeilingOfThree {
    CeilingOfThree() { SetIndexCeilingBytes(kIndexEntriesPos + 3 * kIndexEntrySize); }
    ~CeilingOfThree() { SetIndexCeilingBytes(0); }
  } ceiling;
  ASSERT_EQ(IndexCeilingEntries(), 3);
  ctx().options->SetParaInt(74, 0);
  ASSERT_EQ(env.ImportClipboard(MealMaster("Eins")), 1);
  REZINDEX gone = env.store.BookIndex().at(0);
  gone.deleted = 1;  // a deleted recipe keeps its entry
  ASSERT_TRUE(env.store.WriteIndexEntry(gone, 0));
  EXPECT_EQ(env.ImportClipboard(MealMaster("A") + MealMaster("B") + MealMaster("C") +
                                MealMaster("D") + MealMaster("E") + MealMaster("F")),
            6);
  ctx().options->SetParaInt(74, 1000000);
  EXPECT_EQ(env.ImportClipboard(MealMaster("G")), 1);
  const std::vector<std::pair<std::string, std::vector<std::string>>> books = {
      {"Ziel", {"Eins", "A", "B"}}, {"Ziel-2", {"C", "D", "E"}}, {"Ziel-3", {"F", "G"}}};
  for (const auto& [book, titles] : books) {
    SCOPED_TRACE(book);
    EXPECT_EQ(Titles(env.Recipes(book)), titles);
    // Each opens with all its recipes listed.
    ctx().options->SetParaString(6, book);
    EXPECT_TRUE(env.store.ReloadBookIndex());
    EXPECT_EQ(env.store.BookIndex().size(), titles.size());
  }
  const std::string full = test::ReadAll(env.Data() + "Ziel-2.idx");
  env.env.messages.shown.clear();
  REZINDEX more;
  more.SetTitle("H");
  more.number = -1;
  EXPECT_FALSE(env.store.AppendIndexEntry("Ziel-2", more));
  ASSERT_EQ(env.env.messages.shown.size(), 1u);
  EXPECT_EQ(env.env.messages.shown[0].text, FormatLangText(GetLangText(1364), {"Ziel-2", "3"}));
  EXPECT_EQ(test::ReadAll(env.Data() + "Ziel-2.idx"), full);
}

TEST_F(Import, TheFollowOnBookCarriesOnFromFileToFileInOneRun) {
  ctx().options->SetParaInt(74, 2);
  const std::string one = WriteSource("eins.mm", MealMaster("Eins") + MealMaster("Zwei"));
  const std::string two = WriteSource("zwei.mm", MealMaster("Drei"));
  const std::string three = WriteSource("drei.mm", MealMaster("Vier") + MealMaster("Fuenf"));
  EXPECT_EQ(ImportFiles({one, two, three}), 5);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), (std::vector<std::string>{"Eins", "Zwei"}));
  EXPECT_EQ(Titles(env.Recipes("Ziel-2")), (std::vector<std::string>{"Drei", "Vier"}));
  EXPECT_EQ(Titles(env.Recipes("Ziel-3")), (std::vector<std::string>{Ansi("Fünf")}));
  // A recipe deleted between runs counts: the next run counts the book again.
  ctx().options->SetParaInt(74, 3);
  EXPECT_EQ(ImportFiles({two}), 1);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), (std::vector<std::string>{"Eins", "Zwei", "Drei"}));
}

TEST_F(Import, CookMLChecksTheFollowOnBookForEveryRecipe) {
  ctx().options->SetParaInt(74, 2);
  const std::string path = WriteSource(
      "drei.cml",
      "<?xml version=\"1.0\"?>\n<cookml><recipe><head title=\"A\"/></recipe>"
      "<recipe><head title=\"B\"/></recipe><recipe><head title=\"C\"/></recipe></cookml>");
  EXPECT_EQ(ImportFiles({path}), 3);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Titles(env.Recipes("Ziel-2")), (std::vector<std::string>{"C"}));
}

// The follow-on book of a full book would differ from an existing book's name only in case
// ("Ziel-2" beside "ZIEL-2"): the run stops before the recipe, message 1300 names that book (in
// the log too), no file of the new spelling is made and the existing book stays as it was; in
// the line scan of the clipboard, the piece scan of a file and the CookML reader alike.
TEST_F(Import, AFollowOnBookInOtherCaseThanABookStopsTheRunAndWritesNothing) {
  ctx().options->SetParaInt(74, 2);
  KBOOK other;
  other.name = "ZIEL-2";
  ASSERT_TRUE(env.books.CreateKBook(other));
  const std::string data = env.Data();
  const std::vector<std::string> otherFiles = {test::ReadAll(data + "ZIEL-2.bok"),
                                               test::ReadAll(data + "ZIEL-2.idx"),
                                               test::ReadAll(data + "ZIEL-2.inf")};
  // The first run fills "Ziel"; each further one finds it full at once.
  const std::pair<std::function<int()>, int> runs[] = {
      {[&] {
         return env.ImportClipboard(MealMaster("Eins") + MealMaster("Zwei") + MealMaster("Drei"));
       },
       2},
      {[&] { return ImportFiles({WriteSource("vier.mm", MealMaster("Vier"))}); }, 0},
      {[&] {
         return ImportFiles({WriteSource(
             "vier.cml",
             "<?xml version=\"1.0\"?>\n<cookml><recipe><head title=\"Vier\"/></recipe></cookml>")});
       },
       0}};
  for (const auto& [run, stored] : runs) {
    SCOPED_TRACE(stored);
    env.env.messages.shown.clear();
    EXPECT_EQ(run(), stored);
    ASSERT_EQ(env.env.messages.shown.size(), 1u);
    const std::string said = FormatLangText(GetLangText(1300), {"ZIEL-2"});
    EXPECT_EQ(env.env.messages.shown[0].text, said);
    EXPECT_NE(env.LogText().find(said), std::string::npos) << env.LogText();
    EXPECT_EQ(Titles(env.Recipes("Ziel")), (std::vector<std::string>{"Eins", "Zwei"}));
    EXPECT_FALSE(FileExists(data + "Ziel-2.bok"));
    EXPECT_FALSE(FileExists(data + "Ziel-2.idx"));
    EXPECT_FALSE(FileExists(data + "Ziel-2.inf"));
    EXPECT_EQ(env.books.FindKBookId("Ziel-2"), -1);
    EXPECT_EQ((std::vector<std::string>{test::ReadAll(data + "ZIEL-2.bok"),
                                        test::ReadAll(data + "ZIEL-2.idx"),
                                        test::ReadAll(data + "ZIEL-2.inf")}),
              otherFiles);
  }
}

TEST_F(Import, MixedFormatsInOneSourceGiveOneSummaryLineEach) {
  const std::string text =
      MealMaster("Meal") +
      "========== REZKONV-Rezept - RezkonvSuite v1.4\r\n      Titel: Konv\r\n"
      " Kategorien: Salate\r\n      Menge: 2 Portionen\r\n\r\n      1 "
      "Ei\r\n\r\nKochen.\r\n=====\r\n" +
      "ZZZZZ Mahlzeit ZZZZZ\r\nTitel:        Zeit\r\nZUBEREITUNG --\r\nKochen.\r\nZZZZZ\r\n" +
      MealMaster("Meal2");
  EXPECT_EQ(env.ImportClipboard(text), 4);
  EXPECT_EQ(Titles(env.Recipes("Ziel")),
            (std::vector<std::string>{"Meal", "Konv", "Zeit", "Meal2"}));
  EXPECT_EQ(env.importer.Log(),
            (std::vector<std::string>{"Lese Rezepte aus der Zwischenablage ...",
                                      "-> 2 Meal-Master-Rezepte importiert",
                                      "-> 1 Mahlzeit-Rezepte importiert",
                                      "-> 1 RezKonv-Rezepte importiert", "", "Import beendet."}));
}

TEST_F(Import, ClipboardWithLfLineEndsAndNoFinalLineBreak) {
  std::string text = MealMaster("Letzte Zeile");
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  lf.pop_back();  // "MMMMM" is the last line, with no line break after it
  EXPECT_EQ(env.ImportClipboard(lf), 1);
  const std::vector<REZBLOCK> recipes = env.Recipes("Ziel");
  ASSERT_EQ(recipes.size(), 1u);
  EXPECT_EQ(recipes[0].title, "Letzte Zeile");
  EXPECT_EQ(recipes[0].text, "Kochen.");
}

TEST_F(Import, ClipboardWithoutTextImportsNothing) {
  EXPECT_EQ(env.ImportClipboard(""), 0);
  EXPECT_EQ(env.importer.Log(), std::vector<std::string>{"Import beendet."});
}

TEST_F(Import, MalformedFilesGiveAClearMessageAndLeaveTheBookReadable) {
  env.ImportClipboard(MealMaster("Vorher"));
  std::mt19937 random(7);
  std::string binary;
  for (int i = 0; i < 200000; ++i) binary += static_cast<char>(random());
  const std::string endless =
      MealMaster("Davor") + "MMMMM----- Recipe via Meal-Master\r\n" + std::string(5'000'000, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> messages;  // UTF-8
    int imported;
  } cases[] = {
      {"binaer.mm", binary, {"Es wurden keine Rezepte gefunden."}, 0},
      {"endlos.mm",
       endless,
       {"! Unvollständiges Rezept nicht importiert: ''",
        "! Zeilen mit mehr als 32768 Zeichen wurden gekürzt, zuerst Zeile 12",
        "-> 1 Meal-Master-Rezepte importiert"},
       1},
  };
  int stored = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ImportFiles({WriteSource(c.name, c.bytes)}), c.imported);
    for (const std::string& m : c.messages)
      EXPECT_NE(env.LogText().find(Ansi(m)), std::string::npos) << env.LogText();
    stored += c.imported;
    const std::vector<REZBLOCK> recipes = env.Recipes("Ziel");
    EXPECT_EQ(recipes.size(), static_cast<size_t>(stored));
    EXPECT_EQ(recipes.at(0).title, "Vorher");
    EXPECT_TRUE(env.store.ReloadBookIndex());
    EXPECT_EQ(env.store.BookIndex().size(), static_cast<size_t>(stored));
  }
  EXPECT_TRUE(env.env.messages.shown.empty());
}

TEST_F(Import, AFailedStoreStopsTheSourceAndIsNotCounted) {
  env.importer.targetBook = "Fehlt";  // no such book
  EXPECT_EQ(env.ImportClipboard(MealMaster("Eins") + MealMaster("Zwei")), 0);
  ASSERT_EQ(env.env.messages.shown.size(), 1u);  // the store's message, once
  EXPECT_FALSE(FileExists(env.Data() + "Fehlt.bok"));
  // The log names the failure and its reason, never "no recipes found".
  EXPECT_EQ(env.LogText().find("Es wurden keine Rezepte gefunden."), std::string::npos);
  EXPECT_NE(env.LogText().find(Ansi("! Die Rezepte konnten nicht gespeichert werden: Der Index "
                                    "des Ziel-Kochbuchs ist nicht verwendbar")),
            std::string::npos)
      << env.LogText();

  // A store that fails on the second recipe keeps the first.
  env.importer.targetBook = "Ziel";
  int calls = 0;
  env.importer.saveOverride = [&](const std::string& book, REZBLOCK& r, REZINDEX& e) {
    return ++calls == 1 && env.importer.SaveInStore(book, r, e);
  };
  EXPECT_EQ(env.ImportClipboard(MealMaster("Eins") + MealMaster("Zwei") + MealMaster("Drei")), 1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), std::vector<std::string>{"Eins"});
  EXPECT_NE(env.LogText().find("-> 1 Meal-Master-Rezepte importiert\n! Die Rezepte konnten nicht "
                               "gespeichert werden\n"),
            std::string::npos)
      << env.LogText();
}

TEST_F(Import, RecipesOfABatchThatCannotBeWrittenAreNotCounted) {
  // Recipes of about 3 KB: a batch holds about eighty, the disk takes one batch more.
  const std::string longText(3000, 'k');
  std::string text;
  for (int i = 0; i < 300; ++i) {
    std::string one = MealMaster("R" + std::to_string(i));
    one.replace(one.find("Kochen."), 7, longText);
    text += one;
  }
  const size_t bok = test::ReadAll(env.Data() + "Ziel.bok").size();
  int count = 0;
  {
    test::FileSizeLimit limit(bok + 400000);
    count = env.ImportClipboard(text);
  }
  EXPECT_GT(count, 0);
  EXPECT_LT(count, 300);
  EXPECT_EQ(env.Recipes("Ziel").size(), static_cast<size_t>(count));
  EXPECT_NE(env.LogText().find("-> " + std::to_string(count) +
                               " Meal-Master-Rezepte importiert\n! Die Rezepte konnten nicht "
                               "gespeichert werden: "),
            std::string::npos)
      << env.LogText();
  EXPECT_EQ(env.env.messages.shown.at(0).text,
            test::FailureText(49, env.Data() + "Ziel.bok", test::kTooLarge));
}

TEST_F(Import, AClickAtAProgressPointStopsTheRun) {
  std::string text;
  for (int i = 0; i < 6; ++i) text += MealMaster("R" + std::to_string(i));
  env.importer.onProcess = [&] { EXPECT_EQ(env.importer.StartImport(), -1); };
  EXPECT_EQ(env.ImportClipboard(text), 1);
  EXPECT_FALSE(env.importer.IsRunning());
  const std::vector<std::string>& log = env.importer.Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "Import beendet.");
  EXPECT_EQ(log.back(), "Der Import wurde abgebrochen.");
}

TEST_F(Import, EveryChosenFileIsReadAndTheCountsAddUp) {
  const std::string a = WriteSource("a.mm", MealMaster("A1") + MealMaster("A2"));
  const std::string b = WriteSource("b.cml",
                                    "<?xml version=\"1.0\"?><cookml><recipe><head title=\"B\"/>"
                                    "</recipe></cookml>");
  const std::string missing = env.env.Root() + "Import/fehlt.mm";
  EXPECT_EQ(ImportFiles({a, missing, b}), 3);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), (std::vector<std::string>{"A1", "A2", "B"}));
  // The store's index in memory follows, so the list shows the new recipes.
  EXPECT_EQ(env.store.BookIndex().size(), 3u);
  env.importer.cancelChoice = true;
  EXPECT_EQ(ImportFiles({a}), -1);
  EXPECT_FALSE(env.importer.IsRunning());
}

// In a run of many files each file's recipes are synced while the next file is read; the log
// keeps its order, file by file, and counts a file only once its recipes are in the book.
TEST_F(Import, ManyFilesKeepTheirLogOrderWhileEachIsSyncedBehindTheNext) {
  std::vector<std::string> files;
  std::vector<std::string> titles;
  for (int f = 0; f < 4; ++f) {
    std::string text;
    for (int r = 0; r <= f; ++r) {
      titles.push_back("F" + std::to_string(f) + "R" + std::to_string(r));
      text += MealMaster(titles.back());
    }
    files.push_back(WriteSource("teil" + std::to_string(f) + ".mm", text));
  }
  EXPECT_EQ(ImportFiles(files), 10);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), titles);
  std::string expected;
  for (int f = 0; f < 4; ++f)
    expected += GetLangText(177) + files[f] + "'\n-> " + std::to_string(f + 1) +
                " Meal-Master-Rezepte importiert\n\n";
  expected += GetLangText(173) + "\n";
  EXPECT_EQ(env.LogText(), expected);
}

// A stop click while the second file is read and the first one is synced behind it: both files
// keep their lines and counts in order, the third file is not read.
TEST_F(Import, AStopClickWhileTheFileBeforeIsSyncedKeepsBothFilesLines) {
  std::vector<std::string> files;
  for (int f = 0; f < 3; ++f) {
    std::string text;
    for (int r = 0; r < 6; ++r)
      text += MealMaster("F" + std::to_string(f) + "R" + std::to_string(r));
    files.push_back(WriteSource("teil" + std::to_string(f) + ".mm", text));
  }
  // The click comes with the first message the window takes once a recipe of the second file
  // is counted (the window takes messages at other moments too: while a piece is slow to come).
  bool clicked = false;
  env.importer.onProcess = [&] {
    if (clicked || env.importer.SourceFileName() != files[1] || env.importer.ImportedCount() < 1)
      return;
    clicked = true;
    EXPECT_EQ(env.importer.StartImport(), -1);
  };
  const int count = ImportFiles(files);
  env.importer.onProcess = nullptr;
  EXPECT_TRUE(clicked);
  const std::vector<REZBLOCK> stored = env.Recipes("Ziel");
  ASSERT_GT(stored.size(), 6u);
  ASSERT_LT(stored.size(), 12u);
  EXPECT_EQ(count, static_cast<int>(stored.size()));
  EXPECT_EQ(stored[6].title, "F1R0");
  const std::string second = std::to_string(stored.size() - 6);
  const std::vector<std::string> expected = {GetLangText(177) + files[0] + "'",
                                             "-> 6 Meal-Master-Rezepte importiert",
                                             "",
                                             GetLangText(177) + files[1] + "'",
                                             "-> " + second + " Meal-Master-Rezepte importiert",
                                             "",
                                             GetLangText(173),
                                             GetLangText(174)};
  EXPECT_EQ(env.importer.Log(), expected);
}

// The sync of a file's recipes fails while the next file is read: that file's recipes are not
// counted and the log says why, under its own name; the next file's recipes, which went with
// them, are read again, and the book holds each recipe once.
TEST_F(Import, AFileWhoseSyncFailsBehindTheNextIsSaidAndTheNextIsReadAgain) {
  const std::string one = WriteSource("eins.mm", MealMaster("A1") + MealMaster("A2"));
  const std::string two = WriteSource("zwei.mm", MealMaster("B1") + MealMaster("B2"));
  const std::string three = WriteSource("drei.mm", MealMaster("C1"));
  bool failed = false;
  test::SetSyncFault([&](std::string_view path) {
    if (failed || !path.ends_with("Ziel.bok")) return false;
    failed = true;  // the first sync of the records: the first file's, behind the second
    return true;
  });
  const int count = ImportFiles({one, two, three});
  test::SetSyncFault({});
  ASSERT_TRUE(failed);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), (std::vector<std::string>{"B1", "B2", "C1"}));
  ASSERT_EQ(env.env.messages.shown.size(), 1u);
  EXPECT_EQ(env.env.messages.shown[0].text,
            test::FailureText(49, env.Data() + "Ziel.bok", test::kIoError));
  const std::string log = env.LogText();
  const std::string reason = RefusedSyncReason(env.Data() + "Ziel.bok");
  const std::string first = GetLangText(177) + one + "'\n! " + GetLangText(770) + reason + "\n\n";
  EXPECT_EQ(log.find(first), 0u) << log;
  const std::string rest = GetLangText(177) + two + "'\n-> 2 Meal-Master-Rezepte importiert\n\n" +
                           GetLangText(177) + three + "'\n-> 1 Meal-Master-Rezepte importiert\n\n";
  EXPECT_EQ(log.substr(first.size(), rest.size()), rest) << log;
}

// The same when the next file's first recipe would open a follow-on book: the book is not full
// once the file before was lost, so no follow-on book is made.
TEST_F(Import, AFileLostBehindTheNextLeavesNoFollowOnBookForIt) {
  ctx().options->SetParaInt(74, 2);
  const std::string one = WriteSource("eins.mm", MealMaster("A1") + MealMaster("A2"));
  const std::string two = WriteSource("zwei.mm", MealMaster("B1"));
  bool failed = false;
  test::SetSyncFault([&](std::string_view path) {
    if (failed || !path.ends_with("Ziel.bok")) return false;
    failed = true;
    return true;
  });
  const int count = ImportFiles({one, two});
  test::SetSyncFault({});
  ASSERT_TRUE(failed);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), std::vector<std::string>{"B1"});
  EXPECT_EQ(env.books.FindKBookId("Ziel-2"), -1);
}

// The last file's recipes are synced while the run ends: when that sync fails they are not
// counted, the log says why under the file's name, and the store's message is said once.
TEST_F(Import, TheLastFilesFailedSyncIsSaidUnderItsName) {
  const std::string one = WriteSource("eins.mm", MealMaster("A1"));
  const std::string two = WriteSource("zwei.mm", MealMaster("B1") + MealMaster("B2"));
  int syncs = 0;
  test::SetSyncFault([&](std::string_view path) {
    // The records' syncs: the first file's behind the second, then the second's at the end,
    // then the one that makes the cut of the second's records durable before the import's
    // marker goes (the book is read again after the run).
    return path.ends_with("Ziel.bok") && ++syncs == 2;
  });
  const int count = ImportFiles({one, two});
  test::SetSyncFault({});
  ASSERT_EQ(syncs, 3);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), std::vector<std::string>{"A1"});
  ASSERT_EQ(env.env.messages.shown.size(), 1u);
  EXPECT_EQ(env.env.messages.shown[0].text,
            test::FailureText(49, env.Data() + "Ziel.bok", test::kIoError));
  const std::string reason = RefusedSyncReason(env.Data() + "Ziel.bok");
  const std::string log = GetLangText(177) + one + "'\n-> 1 Meal-Master-Rezepte importiert\n\n" +
                          GetLangText(177) + two + "'\n! " + GetLangText(770) + reason + "\n\n" +
                          GetLangText(173) + "\n";
  EXPECT_EQ(env.LogText(), log);
}

// The full book's last recipes are synced while the follow-on book is made: when that sync
// fails, they are lost as a flush's, said once, not counted, and nothing goes on into the
// follow-on book.
TEST_F(Import, AFailedSyncOfTheFullBookStopsTheImportAtItsFollowOnBook) {
  ctx().options->SetParaInt(74, 2);
  const std::string path = WriteSource(
      "vier.mm", MealMaster("A1") + MealMaster("A2") + MealMaster("A3") + MealMaster("A4"));
  bool failed = false;
  test::SetSyncFault([&](std::string_view file) {
    if (failed || !file.ends_with("Ziel.bok")) return false;
    failed = true;
    return true;
  });
  const int count = ImportFiles({path});
  test::SetSyncFault({});
  ASSERT_TRUE(failed);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(env.Recipes("Ziel").empty());
  EXPECT_TRUE(env.Recipes("Ziel-2").empty());
  ASSERT_EQ(env.env.messages.shown.size(), 1u);
  EXPECT_EQ(env.env.messages.shown[0].text,
            test::FailureText(49, env.Data() + "Ziel.bok", test::kIoError));
  const std::string reason = RefusedSyncReason(env.Data() + "Ziel.bok");
  EXPECT_EQ(
      env.LogText().find(GetLangText(177) + path + "'\n! " + GetLangText(770) + reason + "\n\n"),
      0u)
      << env.LogText();
  // Synced, the same file fills the book and goes on in the follow-on book.
  EXPECT_EQ(ImportFiles({path}), 4);
  EXPECT_EQ(Titles(env.Recipes("Ziel")), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(Titles(env.Recipes("Ziel-2")), (std::vector<std::string>{"A3", "A4"}));
}

// A read error in the middle of a source is no end of it: the log says the rest was not read.
TEST_F(Import, AReadErrorInTheSourceIsSaidNotTakenForItsEnd) {
  std::string many;
  for (int i = 0; i < 1500; ++i) many += MealMaster("Rezept " + std::to_string(i));
  ASSERT_GT(many.size(), size_t{2} << 16);
  const std::string path = WriteSource("gross.mm", many);
  const std::string said = "! " + FormatLangText(GetLangText(1130), {path});
  // Reads of the file: the look for "<?xml" (open, block), then the scan (open, blocks).
  for (const int n : {4, 5}) {
    SCOPED_TRACE(n);
    const size_t before = env.Recipes("Ziel").size();
    test::NthReadFault fault(n, [&](const std::string& p) { return p == path; });
    const int count = ImportFiles({path});
    fault.Off();
    ASSERT_TRUE(fault.Hit());
    EXPECT_LT(count, 1500);
    EXPECT_EQ(env.Recipes("Ziel").size(), before + static_cast<size_t>(count));
    const std::vector<std::string>& log = env.importer.Log();
    EXPECT_NE(std::find(log.begin(), log.end(), said), log.end());
  }
  // Read whole, nothing is said.
  EXPECT_EQ(ImportFiles({path}), 1500);
  const std::vector<std::string>& log = env.importer.Log();
  EXPECT_EQ(std::find(log.begin(), log.end(), said), log.end());
}

// The RezKonv unit names are read when a RezKonv recipe needs them: a Meal-Master file read
// line by line never says a fault of "RkKonvert.dat"; a RezKonv file with units does, once. (A
// file read in pieces takes the table before its readers start.)
TEST_F(Import, TheRezKonvUnitNamesAreReadOnlyForARezKonvRecipe) {
  const RecipeImporter::PieceSizes sizes = RecipeImporter::SetPieces({SIZE_MAX, 1, SIZE_MAX});
  test::SetReadFault([](const std::string& p) { return p.ends_with("RkKonvert.dat"); });
  EXPECT_EQ(ImportFiles({WriteSource("mm.mm", MealMaster("Eins"))}), 1);
  EXPECT_TRUE(env.env.messages.shown.empty());
  const std::string rk =
      "=========== REZKONV-Rezept - RezkonvSuite v1.4\r\n  Titel: Zwei\r\nKategorien: Salat\r\n"
      "     Menge: 2 Personen\r\n\r\n      1 Essl. Essig\r\n\r\nMischen.\r\n\r\n=====\r\n";
  EXPECT_EQ(ImportFiles({WriteSource("rk.rk", rk)}), 1);
  test::SetReadFault(nullptr);
  RecipeImporter::SetPieces(sizes);
  EXPECT_EQ(env.env.messages.shown.size(), 1u);
}

TEST_F(Import, ImportFileIntoBookTakesTheFirstBookWhenTheNameIsUnknown) {
  KBOOK other;
  other.name = "Andere";
  ASSERT_TRUE(env.books.CreateKBook(other));
  const std::string path = WriteSource("auto.mm", MealMaster("Auto"));
  EXPECT_EQ(env.importer.ImportFileIntoBook(path, "Ziel"), 1);
  EXPECT_EQ(env.importer.ImportFileIntoBook(path, "Unbekannt"), 1);
  EXPECT_EQ(env.Recipes("Andere").size(), 1u);  // "Andere" is listed first
  EXPECT_EQ(env.Recipes("Ziel").size(), 1u);
}

TEST_F(Import, WhatTheWindowShows) {
  KBOOK other;
  other.name = "Andere";
  ASSERT_TRUE(env.books.CreateKBook(other));
  int selected = -1;
  EXPECT_EQ(RecipeImporter::TargetBookNames("Ziel", selected),
            (std::vector<std::string>{"Andere", "Ziel"}));
  EXPECT_EQ(selected, 1);
  RecipeImporter::TargetBookNames("ziel", selected);  // case counts
  EXPECT_EQ(selected, 0);

  env.env.clipboard.text = "";
  EXPECT_EQ(RecipeImporter::ProbeClipboard(), -1);
  env.env.clipboard.text = "Rezept\r\n=====\r\n";
  EXPECT_EQ(RecipeImporter::ProbeClipboard(), 1);
  env.env.clipboard.text = "Einkaufsliste";
  EXPECT_EQ(RecipeImporter::ProbeClipboard(), 0);

  EXPECT_EQ(RecipeImporter::QuickImportNotice(0), "Es wurde kein Rezept importiert.");
  EXPECT_EQ(RecipeImporter::QuickImportNotice(1), "Es wurde 1 Rezept importiert.");
  EXPECT_EQ(RecipeImporter::QuickImportNotice(3), "Es wurden 3 Rezepte importiert.");
}

TEST(ImportSource, LineEndsControlBytesAndLongLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\r\nc\n\n", {"a", "b", "c", ""}},
      {"\r\n", {""}},
      {"", {}},
      {"x\ty\tz\r\n", {"x       y       z"}},
      {std::string("a\0b\x1A", 4), {"a b "}},
  };
  for (const Case& c : cases) {
    ImportSource source;
    source.OpenText(c.bytes);
    std::vector<std::string> lines;
    std::string line;
    while (source.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.bytes;
    EXPECT_EQ(source.FirstCutLine(), 0);
  }

  test::TempDir dir;
  const std::string path = dir.Path() + "lang.txt";
  // CR LF split across the read buffer; a line longer than the limit.
  std::string bytes(262143, 'a');
  bytes += "\r\nb\r\n" + std::string(ImportSource::kMaxImportLine + 5, 'c') + "\r\nd";
  test::WriteAll(path, bytes);
  ImportSource source;
  ASSERT_TRUE(source.OpenFile(path));
  std::string line;
  ASSERT_TRUE(source.ReadLine(line));
  EXPECT_EQ(line.size(), ImportSource::kMaxImportLine);  // cut as well
  ASSERT_TRUE(source.ReadLine(line));
  EXPECT_EQ(line, "b");
  source.UnreadLine(line);
  ASSERT_TRUE(source.ReadLine(line));
  EXPECT_EQ(line, "b");
  ASSERT_TRUE(source.ReadLine(line));
  EXPECT_EQ(line, std::string(ImportSource::kMaxImportLine, 'c'));
  ASSERT_TRUE(source.ReadLine(line));
  EXPECT_EQ(line, "d");
  EXPECT_FALSE(source.ReadLine(line));
  EXPECT_EQ(source.FirstCutLine(), 1);
  EXPECT_EQ(source.LineNumber(), 4);
  EXPECT_FALSE(ImportSource().OpenFile(dir.Path() + "fehlt.txt"));
}

// Lines looked at ahead come later from ReadLine in their order, decoded as if read then; a line
// handed back comes before them.
TEST(ImportSourceTest, LinesReadAheadComeBackInOrder) {
  ImportSource source;
  source.OpenText("eins\r\nK\x84se\r\ndrei\r\nvier");
  std::string line;
  ASSERT_TRUE(source.ReadLine(line));
  EXPECT_EQ(line, "eins");
  ASSERT_NE(source.Peek(2), nullptr);
  EXPECT_EQ(*source.Peek(2), "vier");
  EXPECT_EQ(*source.Peek(0), "K\xE4se");  // the DOS letter of the line, as ReadLine gives it
  EXPECT_EQ(source.Peek(3), nullptr);     // past the end
  source.UnreadLine("eins");
  std::vector<std::string> lines;
  while (source.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"eins", "K\xE4se", "drei", "vier"}));
  EXPECT_EQ(source.Peek(0), nullptr);
  EXPECT_EQ(source.LineNumber(), 4);
}

}  // namespace
}  // namespace tav

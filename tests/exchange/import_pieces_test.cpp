// A large file is read in pieces on reader threads: the book, the count and the log are those
// of the line scan, wherever the pieces are cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "import_test_support.h"
#include "platform/file_change.h"
#include "platform/paths.h"
#include "recipedb/record_file.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"
#include "support/read_faults.h"
#include "support/test_seams.h"

namespace tav {
namespace {

// Piece sizes for one test; the program's own (or the test command's) come back after it.
class ScopedPieces {
 public:
  explicit ScopedPieces(RecipeImporter::PieceSizes sizes)
      : before_(RecipeImporter::SetPieces(sizes)) {}
  ~ScopedPieces() { RecipeImporter::SetPieces(before_); }
  ScopedPieces(const ScopedPieces&) = delete;
  ScopedPieces& operator=(const ScopedPieces&) = delete;

 private:
  RecipeImporter::PieceSizes before_;
};

constexpr RecipeImporter::PieceSizes kLineByLine{SIZE_MAX, 1, SIZE_MAX};

// What an import left: its count, its log, and every book it filled with their recipes and
// entries (identifiers and book ids aside: each run has its own books and takes new ones).
struct Outcome {
  int count = 0;
  int pieces = 0;
  std::vector<std::string> log;
  std::vector<std::vector<std::string>> books;  // per book: each recipe's record bytes
  std::vector<std::vector<std::string>> entries;

  bool operator==(const Outcome& o) const {
    return count == o.count && log == o.log && books == o.books && entries == o.entries;
  }
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << o.count << " recipes in " << o.books.size() << " books, " << o.log.size() << " log lines";
}

class InPieces : public ::testing::Test {
 protected:
  std::string WriteSource(const std::string& name, const std::string& bytes) {
    return env.WriteSource(name, bytes);
  }

  // The file imported into a new book of the run's name (and its follow-on books).
  Outcome Run(const std::string& path, const std::string& book, RecipeImporter::PieceSizes sizes,
              int alreadyStored = -1) {
    return Run(std::vector<std::string>{path}, book, sizes, alreadyStored);
  }
  Outcome Run(const std::vector<std::string>& paths, const std::string& book,
              RecipeImporter::PieceSizes sizes, int alreadyStored = -1) {
    KBOOK target;
    target.name = book;
    EXPECT_TRUE(env.books.CreateKBook(target));
    const ScopedPieces pieces(sizes);
    Outcome out;
    if (alreadyStored >= 0) {
      out.count = env.importer.ImportFileIntoBook(paths.front(), book, alreadyStored);
    } else {
      env.importer.targetBook = book;
      env.importer.clipboardSource = false;
      env.importer.files = paths;
      out.count = env.importer.StartImport();
      out.log = env.importer.Log();
    }
    out.pieces = env.importer.PiecesOfLastSource();
    // The file's name is the same in every log; the book's is not in it.
    for (int n = 1;; ++n) {
      const std::string name = n == 1 ? book : book + "-" + std::to_string(n);
      if (env.books.FindKBookId(name) == -1) break;
      std::vector<std::string>& records = out.books.emplace_back();
      for (REZBLOCK r : env.Recipes(name)) {
        r.recipeIdLow = r.recipeIdHigh = 0;
        r.bookId = 0;
        EncodeRecipeRecord(r, records.emplace_back());
      }
      std::vector<std::string>& entries = out.entries.emplace_back();
      for (REZINDEX e : env.Entries(name)) {
        e.bookId = 0;
        entries.emplace_back(reinterpret_cast<const char*>(&e), sizeof e);
      }
    }
    return out;
  }

  // Line by line, then in pieces of each size: the same outcome, and pieces were read.
  void ExpectSameInPieces(const std::string& path, const std::vector<size_t>& pieceSizes,
                          size_t maxPiece = size_t{4} << 20, int alreadyStored = -1) {
    ExpectSameInPieces(std::vector<std::string>{path}, pieceSizes, maxPiece, alreadyStored);
  }
  void ExpectSameInPieces(const std::vector<std::string>& paths,
                          const std::vector<size_t>& pieceSizes, size_t maxPiece = size_t{4} << 20,
                          int alreadyStored = -1) {
    const Outcome lines = Run(paths, "Zeilen", kLineByLine, alreadyStored);
    EXPECT_EQ(lines.pieces, 0);
    ASSERT_GT(lines.count, 0);
    int run = 0;
    for (const size_t size : pieceSizes) {
      SCOPED_TRACE("pieces of " + std::to_string(size) + " bytes");
      const Outcome pieces =
          Run(paths, "Stuecke" + std::to_string(++run), {0, size, maxPiece}, alreadyStored);
      EXPECT_GT(pieces.pieces, 1);
      EXPECT_EQ(pieces, lines);
    }
  }

  test::ImportEnv env;
};

// Every text fixture of the readers, one after the other, with what real collections carry
// between their recipes: mail headers, a line far too long, lone CRs, tabs, recipes cut short.
std::string Collection() {
  std::string all = test::ReadAll(test::Fixture("mealmaster_utf8_bom.mm"));  // its mark first
  std::vector<std::string> names;
  for (const std::string& name : ListFolder(std::string(TAVOLIN_FIXTURES) + "/")) {
    const bool text = (name.starts_with("mealmaster_") && name != "mealmaster_utf8_bom.mm") ||
                      name.starts_with("rezkonv_") || name.starts_with("mahlzeit_");
    if (text) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_GT(names.size(), 50u);
  for (int round = 0; round < 3; ++round) {
    for (const std::string& name : names) {
      all += test::ReadAll(test::Fixture(name));
      all += "\r\nFrom: kochbuch@example.org\r\nSubject: Re: Rezepte\tTeil " +
             std::to_string(round) + "\r\n\r\n";
    }
    all += std::string(40000, 'x') + "\n";  // cut at the line limit, said with its number
    all += "Gruss\rAnna\r";                 // lone CRs end lines too
  }
  return all;
}

// `count` Meal-Master recipes of one egg, titled `title` and their number.
std::string EggRecipes(const std::string& title, int count) {
  std::string source;
  for (int i = 0; i < count; ++i)
    source += "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: " + title + " " +
              std::to_string(i) + "\r\n Categories: Salate\r\n      Yield: 2\r\n\r\n" +
              "      1    Ei\r\n\r\nKochen.\r\n\r\nMMMMM\r\n";
  return source;
}

TEST_F(InPieces, TheBookCountAndLogAreThoseOfTheLineScan) {
  ctx().options->SetParaInt(74, 40);  // follow-on books in the middle of pieces
  const std::string path = WriteSource("sammlung.mm", Collection());
  ExpectSameInPieces(path, {1, 700, 16384});
  // The log names the cut line by its number in the whole file.
  const std::string cut = GetLangText(768);
  bool said = false;
  for (const std::string& line : env.importer.Log()) said = said || line.find(cut) != line.npos;
  EXPECT_TRUE(said);
}

TEST_F(InPieces, RecipesStoredByARunCutShortAreSkippedInOrder) {
  const std::string path = WriteSource("sammlung.mm", Collection());
  ExpectSameInPieces(path, {1, 5000}, size_t{4} << 20, 37);
}

// A Windows-1252 collection, then a recipe whose one line above 0x7F shows no code page of
// its own (0xA6 alone, "¦" in Windows-1252, "ª" in DOS): the line scan reads it by the file's
// lean, as Windows-1252. The piece holding it is read again with that lean.
TEST_F(InPieces, ALineWithoutACodePageOfItsOwnFollowsTheLinesBeforeItsPiece) {
  std::string source;
  for (int i = 0; i < 30; ++i)
    source += "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: K\xE4se " +
              std::to_string(i) + "\r\n Categories: K\xE4se\r\n      Yield: 2\r\n\r\n" +
              "    100 g  K\xE4se, gerieben\r\n\r\nDen K\xE4se reiben.\r\n\r\nMMMMM\r\n\r\n";
  source +=
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n      Title: Zeichen\r\n"
      " Categories: Salate\r\n      Yield: 2\r\n\r\n      1    Ei\r\n\r\n"
      "Menge \xA6 1\r\n\r\nMMMMM\r\n";
  const std::string path = WriteSource("lean.mm", source);
  ExpectSameInPieces(path, {1, 300});
  const std::vector<REZBLOCK> recipes = env.Recipes("Zeilen");
  ASSERT_EQ(recipes.size(), 31u);
  EXPECT_NE(recipes.back().text.find("Menge \xA6 1"), std::string::npos) << recipes.back().text;
}

// A "Mahlzeit" recipe without its end line is stored at the next recipe's start line but cut
// short at the file's end: at a piece's end it meets the next piece's start line, as in the
// file, and every one of them is stored. The second kind has its text and no end line either.
TEST_F(InPieces, ARecipeEndedByTheNextStartLineIsStoredAtTheEndOfAPiece) {
  std::string source;
  for (int i = 0; i < 40; ++i) {
    source += "ZZZZZ Mahlzeit ZZZZZ\r\nTitel:        Bratkartoffeln " + std::to_string(i) +
              "\r\nKategorien:   Beilagen\r\nZUTATEN --\r\n    500 g  Kartoffeln\r\n";
    if (i % 2) source += "ZUBEREITUNG --\r\nBraten.\r\n";
    source += EggRecipes("Ei", 1);
  }
  const std::string path = WriteSource("mahlzeit_gemischt.txt", source);
  ExpectSameInPieces(path, {1, 150, 700});
  const std::vector<REZBLOCK> recipes = env.Recipes("Zeilen");
  ASSERT_EQ(recipes.size(), 80u);
  EXPECT_EQ(recipes[78].title, "Bratkartoffeln 39");
  EXPECT_EQ(recipes[78].lines.size(), 1u);
}

// A stretch with no place to cut for longer than a piece may grow: the rest of the file is
// read line by line, where the pieces ended.
TEST_F(InPieces, AStretchWithoutAStartLineIsReadOnLineByLine) {
  std::string source = EggRecipes("Vorne", 20);
  for (int i = 0; i < 400; ++i)
    source += "Eine Zeile ohne Rezept, Nummer " + std::to_string(i) + "\n";
  for (int i = 0; i < 20; ++i)
    source += "=========== REZKONV-Rezept - RezkonvSuite v1.4\r\n  Titel: Hinten " +
              std::to_string(i) + "\r\nKategorien: Salat\r\n     Menge: 2 Personen\r\n\r\n" +
              "      1    Ei\r\n\r\nKochen.\r\n\r\n=====\r\n";
  const std::string path = WriteSource("lang.mm", source);
  ExpectSameInPieces(path, {1, 900}, 4096);
}

// Meal-Master recipes, a line with "<?xml", more recipes.
std::string TextThenXml() {
  std::string source = EggRecipes("Text", 25);
  source += "<?xml version=\"1.0\"?><cookml><recipe><head title=\"Aus XML\"/></recipe></cookml>\n";
  source += EggRecipes("Danach", 25);
  return source;
}

// A line with "<?xml" ends the text scan in whatever piece it stands (the file then goes to the
// CookML reader): no recipe after it is read as text.
TEST_F(InPieces, AnXmlLineEndsTheTextScanInAnyPiece) {
  const std::string path = WriteSource("gemischt.mm", TextThenXml());
  ExpectSameInPieces(path, {1, 600});
  const std::vector<REZBLOCK> recipes = env.Recipes("Zeilen");
  ASSERT_EQ(recipes.size(), 25u);
  EXPECT_EQ(recipes.back().title, "Text 24");
}

// The files of one run share the readers and their pieces, also after a file whose pieces
// were passed over at its "<?xml" line.
TEST_F(InPieces, TheFilesOfARunAreReadOneAfterTheOther) {
  ctx().options->SetParaInt(74, 60);
  const std::vector<std::string> files = {WriteSource("gemischt.mm", TextThenXml()),
                                          WriteSource("sammlung.mm", Collection()),
                                          WriteSource("gemischt2.mm", TextThenXml())};
  ExpectSameInPieces(files, {1, 3000});
}

// The sync of the first file's recipes fails while the second is read (in pieces or line by
// line): the first file is not counted, the second is read again, the third goes on; the same
// book, count and log whichever way the files are read.
TEST_F(InPieces, AFileWhoseSyncFailsBehindTheNextEndsAsInTheLineScan) {
  const std::vector<std::string> files = {WriteSource("eins.mm", EggRecipes("Eins", 150)),
                                          WriteSource("zwei.mm", EggRecipes("Zwei", 150)),
                                          WriteSource("drei.mm", EggRecipes("Drei", 90))};
  const RecipeImporter::PieceSizes ways[] = {
      kLineByLine, {0, 1, size_t{4} << 20}, {0, 3000, size_t{4} << 20}};
  std::vector<Outcome> outcomes;
  std::vector<std::vector<std::string>> titles;  // the numbers differ: the failure leaves a gap
  for (const RecipeImporter::PieceSizes& way : ways) {
    const std::string book = "Fehler" + std::to_string(outcomes.size());
    bool failed = false;
    test::SetSyncFault([&](std::string_view path) {
      if (failed || !path.ends_with("/" + book + ".bok")) return false;
      failed = true;  // the first file's records, synced behind the second file
      return true;
    });
    outcomes.push_back(Run(files, book, way));
    test::SetSyncFault({});
    // The failure's line names the book's record file, which has another name for each way.
    for (std::string& line : outcomes.back().log)
      if (const size_t at = line.find("/" + book + ".bok"); at != std::string::npos)
        line.replace(at + 1, book.size(), "Fehler");
    EXPECT_TRUE(failed);
    EXPECT_EQ(outcomes.back().count, 240);
    ASSERT_EQ(outcomes.back().books.size(), 1u);
    std::vector<std::string>& names = titles.emplace_back();
    for (const REZBLOCK& r : env.Recipes(book)) names.push_back(r.title);
    ASSERT_EQ(names.size(), 240u);
    EXPECT_EQ(names.front(), "Zwei 0");
    EXPECT_EQ(names.back(), "Drei 89");
    if (outcomes.size() > 1) {
      EXPECT_EQ(outcomes.back().log, outcomes.front().log);
      EXPECT_EQ(titles.back(), titles.front());
    }
  }
  EXPECT_GT(outcomes.back().pieces, 1);
  const std::vector<std::string>& log = outcomes.front().log;
  EXPECT_EQ(std::count(log.begin(), log.end(), GetLangText(177) + files[1] + "'"), 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "-> 150 Meal-Master-Rezepte importiert"), log.end());
}

// A read of the file fails while its pieces are read, at each read in turn: the recipes of the
// pieces before it are stored, in the file's order and counted, none after it, and the log says
// the rest of the file was not read.
TEST_F(InPieces, AReadErrorEndsTheRunWithTheRecipesReadBeforeIt) {
  const std::string path = WriteSource("fehler.mm", EggRecipes("Fehler", 400));
  const std::string said = "! " + FormatLangText(GetLangText(1130), {path});
  // Reads of the file: the look for "<?xml" (open, block) and the open of the scan come first; the
  // last read finds the file's end.
  int failedInPieces = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    const std::string book = "Fehler" + std::to_string(n);
    test::NthReadFault fault(n, [&](const std::string& p) { return p == path; });
    const Outcome out = Run(path, book, {0, 700, size_t{4} << 20});
    fault.Off();
    if (!fault.Hit()) {
      EXPECT_EQ(out.count, 400);
      EXPECT_EQ(std::find(out.log.begin(), out.log.end(), said), out.log.end());
      break;
    }
    const std::vector<REZBLOCK> stored = env.Recipes(book);
    ASSERT_EQ(stored.size(), static_cast<size_t>(out.count));
    for (size_t i = 0; i < stored.size(); ++i)
      ASSERT_EQ(stored[i].title, "Fehler " + std::to_string(i));
    if (n > 3) {
      EXPECT_NE(std::find(out.log.begin(), out.log.end(), said), out.log.end());
      failedInPieces += out.count > 0 && out.count < 400;
    }
  }
  EXPECT_GT(failedInPieces, 40);  // in the middle of the file, after pieces with recipes
}

// A click on the start button while pieces are read stops the run: what was stored is counted,
// nothing after the click is stored, and the next run reads the whole file again.
TEST_F(InPieces, AStopClickEndsTheRunWithWhatIsStored) {
  const std::string path = WriteSource("stopp.mm", EggRecipes("Stopp", 200));
  const ScopedPieces pieces({0, 1, size_t{4} << 20});
  env.importer.files = {path};
  bool clicked = false;
  env.importer.onProcess = [&] {
    if (clicked) return;
    clicked = true;
    EXPECT_EQ(env.importer.StartImport(), -1);
  };
  const int count = env.importer.StartImport();
  EXPECT_TRUE(clicked);
  EXPECT_LE(count, 1);
  EXPECT_EQ(env.Recipes("Ziel").size(), static_cast<size_t>(count));
  EXPECT_EQ(env.importer.Log().back(), "Der Import wurde abgebrochen.");
  env.importer.onProcess = nullptr;
  EXPECT_EQ(env.importer.StartImport(), 200);
  EXPECT_GT(env.importer.PiecesOfLastSource(), 1);
  EXPECT_EQ(env.Recipes("Ziel").size(), static_cast<size_t>(count) + 200);
}

}  // namespace
}  // namespace tav

#pragma once
// The recipe import: the work of the import window TImportDlg, which derives from this class
// and gives the window hooks below their window work.
//
// A run reads its sources (the clipboard text or the chosen files) and stores every recipe it
// finds into the target book through the recipe store. Text sources are scanned line by line;
// a recipe's start line hands the source to the reader of its format (Meal-Master, RezKonv,
// "Mahlzeit"), which reads on to the recipe's end, stores it and gives the source back. A large
// file is read so in pieces on reader threads and stored in its order (import_pieces.cpp). CookML
// files go to the XML-based reader. When the target book holds as many live recipes as option
// 74 allows, the import goes on in a follow-on book ("name-2", "name-3" ...). The run keeps a
// log with a progress line and a summary.
//
// Only recipes that were stored are counted. A recipe whose source ends (or whose next recipe
// begins) before its head and ingredients are read is not stored and is named in the log; one
// that only lacks its end line is stored.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_source.h"
#include "recipedb/recipe_model.h"
#include "services/tools_module.h"

namespace tav {

class TXMLParser;
class TXMLNode;
class BookAppender;
class UnitConversions;
class CategoryCodes;

enum class ImportFormat { kMealMaster, kRezKonv, kMahlzeit, kCookML };

// What a reader made of one recipe.
enum class ReadResult {
  kStored,      // stored in the book
  kIncomplete,  // the recipe ended before it was whole; nothing stored
  kFailed,      // storing failed (the store showed why); the scan of this source stops
};

// The start lines of the text formats: "MMMMM" or "-----" first (blanks before them aside) and
// "MEAL-MAS" in any case: Meal-Master; "=====" first (blanks aside) and "REZKONV" in any case:
// RezKonv; "ZZZZZ" and "Mahlzeit" anywhere: Mahlzeit.
enum class StartLine : uint8_t { kNone, kMealMaster, kRezKonv, kMahlzeit };
StartLine RecipeStartLine(const std::string& line);
// What the start lines of this program's Meal-Master and RezKonv exports hold: its name
// ("MMMMM----- 'Tavolin V1.00' nach Meal-Master"), the recipe then being Windows-1252, and
// after it the mark of a Meal-Master export in the DOS code page (option 21).
inline constexpr const char* kOwnStartLineMark = "'Tavolin V";
inline constexpr const char* kOwnDosStartLineMark = " (DOS)";
// After our own Meal-Master start line: the umlauts are spelled out (option 31).
inline constexpr const char* kOwnSpelledUmlautsMark = " (ae oe ue)";

// Lines a reader takes for something else than text right after a recipe's ingredients: an
// ingredient or a group heading of its format (MealMasterIngredientShape, RezKonvIngredientShape).
using IngredientShape = bool (*)(std::string_view line);

// A text line that an export writes behind "> ", so that no reader takes it for a recipe's
// start line: a start line, or a line (one or two blanks before it aside) of "> " and such a line.
// Given a shape, the line is the first of the text after the ingredients, and a line of that
// shape is guarded as well.
bool GuardedStartLine(std::string_view line, IngredientShape firstLine = nullptr);
// A text line as read: a line written behind that guard without it; any other line as it is.
// The shape is given for the first line of the text, as on writing.
std::string_view UnguardedTextLine(std::string_view line, IngredientShape firstLine = nullptr);
// A group heading of our export that reads as a start line ("Recipe via Meal-Master"), as the
// writers put it behind "> ": `frame` seven times or more ("MMMMM--" of Meal-Master included),
// the name, and the frame's last sign at the end. Its heading line without the guard, else "".
// A quoted start line as the first line of a text ("> MMMMM----- Recipe via ...",
// "> ========== REZKONV-Rezept") has no such frame. `blockHeading`: a heading line the reader
// takes for something else as well (RezKonv's source block).
std::string_view GuardedHeadingLine(std::string_view line, std::string_view frame,
                                    IngredientShape blockHeading = nullptr);

// Where a run of ImportFileIntoBook begins to store into a book: the book, its id, the number
// its first recipe there gets and the entries its index held before. The run's recipes follow
// in that book's index one after the other, numbered on from `firstNumber`.
struct ImportBookStart {
  std::string book;
  int16_t bookId = 0;
  int32_t firstNumber = 0;
  long long entriesBefore = 0;
};
using ImportBookHook = std::function<bool(const ImportBookStart&)>;

class RecipeImporter {
 public:
  RecipeImporter();
  virtual ~RecipeImporter();
  RecipeImporter(const RecipeImporter&) = delete;
  RecipeImporter& operator=(const RecipeImporter&) = delete;

  // The choices of the window: source (ClipRdb checked, else FileRdb) and target book (the
  // selected ImportLiBo item).
  bool clipboardSource = false;
  std::string targetBook;

  // --- runs ------------------------------------------------------------------------------
  // One run from the chosen source into the target book. While a run is under way the call is
  // a stop request: it ends that run after the line in hand and gives -1. Gives -1 as well
  // when the user cancels the file choice; otherwise the number of recipes imported.
  int StartImport();
  // The line scan of the current source (clipboard text or source file). True when a reader's
  // storing failed.
  bool ImportTextRecipes();
  // Reads the source file as CookML.
  void ImportCookML();
  // Imports one file into the named book (the first book when there is none of that name)
  // without showing anything. -1 when the import window, the recipe editor or the export
  // window is open, else the number of recipes imported. The first `alreadyStored` recipes
  // (stored by a run that was cut short) are read and counted but not stored again, nor
  // counted into their book's fill. `entering` is asked before the first recipe goes into each
  // book; false stops the run there, nothing stored in that book.
  int ImportFileIntoBook(const std::string& fileName, const std::string& bookName,
                         int alreadyStored = 0, const ImportBookHook& entering = nullptr);
  // After ImportFileIntoBook: the file was read to its end and every recipe found in it is in a
  // book. False when it could not be opened, a read error cut it short or storing failed.
  bool LastFileWhole() const { return sourceWhole_; }

  bool IsRunning() const { return running_; }
  int ImportedCount() const { return imported_; }
  const std::string& SourceFileName() const { return sourceFile_; }

  // --- what the window shows ---------------------------------------------------------------
  // Every book as the cookbook list gives them and the item to select: item 0, then the last
  // item equal to `preferred` (exactly); -1 without books.
  static std::vector<std::string> TargetBookNames(const std::string& preferred, int& selected);
  // The source a clipboard text suggests: 1 when it holds "MMMMM" or "=====", 0 when it holds
  // neither, -1 when the clipboard holds no text.
  static int ProbeClipboard();
  // The quick import's notice for a count.
  static std::string QuickImportNotice(int count);
  const std::vector<std::string>& Log() const { return log_; }

  // --- services of the readers -------------------------------------------------------------
  // The next line of the source in Windows-1252 (ImportSource); false at the end of the source.
  // Umlauts spelled as two letters are still spelled: the readers convert each field with
  // Umlauts() once they have cut it out of the line.
  bool ReadImportLine(std::string& line);
  // The spelling of the recipe being read: the exception words and option 22 of the source, or,
  // for a recipe whose words are mostly English, one that converts nothing (DecideLanguage).
  const UmlautSpelling& Umlauts() const { return *umlauts_; }
  // The category table's lookup, made for the source being read (nullptr without a table).
  const CategoryCodes* Categories() const { return categoryCodes_.get(); }
  // The RezKonv unit name forms ("RkKonvert.dat"), loaded when a reader first asks (as before,
  // a source without a RezKonv unit never reads the file) and kept for the source.
  const std::vector<RKEINHEIT>& UnitNameForms();
  // A new recipe's serving type (text 575), taken likewise.
  const std::string& DefaultServingType() const { return servingType_; }
  // Hands a line back to the source (a reader that met the next recipe's start line).
  void UnreadImportLine(const std::string& line);
  // Stores a finished recipe into `book` with the steps its format takes (trailing line feeds,
  // flags, line count, units, keywords from the category words, number, identifier, title).
  // A reader of a piece of a large file (import_pieces.cpp) keeps it for the importer of the
  // whole file, which stores it in the file's order.
  ReadResult StoreImportedRecipe(ImportFormat format, REZBLOCK& recipe, const std::string& book,
                                 const std::vector<std::string>& categoryWords);
  // The recipe a text reader fills, kept from recipe to recipe so that its line list and text
  // keep their room (the reader clears it first).
  REZBLOCK& TextRecipe() { return textRecipe_; }
  // Two lists of lines a text reader collects, kept likewise (the reader counts what it uses).
  std::vector<std::string>& ScratchLines(size_t list) { return scratchLines_[list % 2]; }
  // Names a recipe that was not stored because it ended before it was whole.
  void LogIncompleteRecipe(const std::string& title);
  // A file this size or larger is read in pieces on reader threads where the processors free
  // of other work allow it; a piece ends before the first recipe start line after
  // `pieceBytes`, and the rest of a file that has none for `maxPieceBytes` is read line by line.
  // Small sizes read small files so, by as many readers as the machine's processors allow
  // whatever else runs (`readersByLoad` false). SetPieces gives the sizes before.
  struct PieceSizes {
    size_t minFileBytes, pieceBytes, maxPieceBytes;
    bool readersByLoad = false;
  };
  static PieceSizes SetPieces(PieceSizes sizes);
  // The pieces the last source file was read in (0: line by line).
  int PiecesOfLastSource() const { return piecesRead_; }
  // The Meal-Master reader's source-block flag ("QUELLE" group).
  bool mealMasterSourceBlock = false;
  // The recipe being read names this program in its start line (our own export).
  bool ownExportRecipe = false;

  // --- the log -----------------------------------------------------------------------------
  // Appends a line; gives its position.
  int AddLogLine(const std::string& line);
  void SetLogLine(int position, const std::string& line);
  void RemoveLogLine(int position);
  void ClearLog();

 protected:
  // Window hooks. The defaults do nothing (no window).
  // The open-file dialog; false when the user cancels.
  virtual bool ChooseImportFiles(std::vector<std::string>& files);
  // The start button's caption, the close button and the cursor for a run (or its end).
  virtual void ShowRunState(bool running);
  // The log changed: the list box follows.
  virtual void LogLineAdded(const std::string& line);
  virtual void LogLineSet(int position, const std::string& line);
  virtual void LogLineRemoved(int position);
  virtual void LogCleared();
  // Selects the last log line and repaints.
  virtual void ShowLastLogLine();
  // Lets pending window messages run (a click on the start button then arrives as a stop
  // request).
  virtual void ProcessMessages();
  // The import window, the recipe editor or the export window is open.
  virtual bool ImportBlocked() const;
  // Stores one recipe: next number, record and index entry, with the book's files kept open
  // for the rest of the run. False after the store's message.
  [[nodiscard]] virtual bool SaveRecipe(const std::string& book, REZBLOCK& recipe, REZINDEX& entry);

 private:
  friend int OnCookMLEvent(void* user, int kind, std::string text, TXMLNode* node);
  // What a text scan counts and where it stores, from line to line and, for a file read in
  // pieces, from piece to piece.
  struct TextScan {
    int mealMaster = 0, rezKonv = 0, mahlzeit = 0, xml = 0;
    bool xmlFound = false, failed = false;
    std::string book;
    int bookCount = 0;
    // The format of each recipe stored, one after the other, so that those a failed batch took
    // with it come off their format's count.
    std::vector<StartLine> storedBy;
    int& Counter(StartLine start) {
      return start == StartLine::kMealMaster ? mealMaster
             : start == StartLine::kRezKonv  ? rezKonv
                                             : mahlzeit;
    }
    int shownSum = 0;
    int Sum() const { return mealMaster + rezKonv + mahlzeit + xml; }
  };
  // A recipe a reader of a piece found, in the file's order: prepared for storing, or (not
  // `whole`) one that ended before it was whole, of which only the title counts. It holds only
  // what storing takes beside the record (title, identifier, flags, categories): a piece's
  // recipes stay a few KB, which the importer reads from another core's cache.
  struct ScannedRecipe {
    ImportFormat format = ImportFormat::kMealMaster;
    bool whole = false;
    uint8_t flags = 0;
    int32_t recipeIdLow = 0, recipeIdHigh = 0;
    uint16_t categories[10] = {};
    std::string title;
    // Its record, coded by the piece's reader into the piece's records (number and identifier
    // are put in when it is stored).
    size_t recordAt = 0, recordSize = 0, idAt = 0;
  };
  struct Piece;
  class PieceReaders;
  struct PieceReadersDeleter {
    void operator()(PieceReaders* readers) const;
  };
  // The reader threads of a run's files read in pieces, from the first such file to the run's
  // end.
  std::unique_ptr<PieceReaders, PieceReadersDeleter> pieceReaders_;
  // After a start line: the recipe's lines read ahead, its language decided, its reader run.
  ReadResult ReadRecipeAt(const std::string& line, StartLine start, const std::string& book);
  // After a reader: counts a stored recipe, notes a failure.
  void CountReadResult(TextScan& scan, StartLine start, ReadResult result);
  // Shows the progress line when the count reached its next step; true then.
  bool ShowScanProgress(TextScan& scan);
  // The source file read in pieces for as long as that goes (import_pieces.cpp); the source is
  // then left where the line scan goes on (at its end when every piece was read).
  void ScanInPieces(TextScan& scan);
  // A piece read by this importer (a worker's): its recipes into `piece`.
  void ScanPiece(Piece& piece);
  // The steps of StoreImportedRecipe before the book: they need nothing of the run.
  void PrepareImportedRecipe(ImportFormat format, REZBLOCK& recipe,
                             const std::vector<std::string>& categoryWords);
  // The words of option 73's titles ("NormTitle.dat"), loaded at the first recipe stored.
  const std::vector<std::string>& TitleWords();
  ReadResult CommitImportedRecipe(ImportFormat format, REZBLOCK& recipe, const std::string& book);
  bool OpenImportSource();
  void CloseImportSource();
  // When the book is full, goes on in its follow-on book; false when none could be made (said).
  [[nodiscard]] bool FollowOnCheck(std::string& book, int& bookCount);
  // The book a source starts in and its live recipes: counted at the run's first source, then
  // carried from source to source (KeepBook), so the index is not read again for every file.
  void StartBook(std::string& book, int& bookCount);
  void KeepBook(const std::string& book, int bookCount, bool failed);
  // The end of a text source whose recipes went to the appender: what its log lines need once
  // they are in the book (or not).
  struct SourceEnd {
    TextScan scan;
    std::string source;      // the file's name
    std::string storeError;  // the store's message while it was read or flushed
    int lost = 0;            // recipes counted as stored that a failed write took with it
    long long cutLine = 0;
    bool readFailed = false;
    int progressLine = -1;
  };
  // Its log lines (read error, cut line, the summary in place of its progress line), after the
  // flush that took `lostNow` of its recipes (`failed`); its count.
  int FinishTextSource(SourceEnd& end, int lostNow, bool failed);
  // The source flushed behind the one being read (a run of many files): its outcome taken,
  // waited for when `wait`, and its log lines written before the lines the next source held.
  // False when its recipes were lost: the next source's recipes went with them, so it is read
  // again from its start (retrySource_).
  bool SettleSourceBehind(bool wait);
  // After a recipe's start line: its lines up to its end, read ahead, tell whether its spelled
  // umlauts are German ones to convert or the letters of English words to keep;
  // `pairsAsWritten`: kept as they stand (our own export, which writes umlauts as letters).
  void DecideLanguage(bool pairsAsWritten);
  void ShowProgressLine(int count);
  void OnCookMLRecipe(TXMLNode& recipe);
  void FinishCookML();
  void FlushCookML();
  // The unit table's conversions and the category lookup for the source about to be read.
  void TakeUnitConversions();
  // Writes the recipes the appender holds; false after the store's message, with `lost` the
  // number of them that could not be stored.
  [[nodiscard]] bool FlushBook(int& lost);
  void CloseBook();

  bool running_ = false;
  int imported_ = 0;
  int skipStored_ = 0;               // recipes of the file still to pass over (ImportFileIntoBook)
  bool lastSkipped_ = false;         // the recipe just counted was passed over so
  ImportBookHook enteringBook_;      // ImportFileIntoBook's, while it runs
  bool sourceWhole_ = true;          // every source of the run read to its end and stored
  std::string runTarget_, runBook_;  // runBook_ empty: nothing counted yet in this run
  int runBookCount_ = 0;
  // The live count at which the book stored into is full (CookbookList::FullAt).
  int runBookFullAt_ = 0;
  int bookFullAt_ = 0;
  std::string sourceFile_;
  std::string clipboardText_;
  ImportSource source_;
  UmlautSpelling sourceUmlauts_;  // the exception words and option 22 of the source being read
  UmlautSpelling keptUmlauts_;    // converts nothing: a recipe in English
  const UmlautSpelling* umlauts_ = &sourceUmlauts_;
  std::string storeError_;  // the store's last error message while a source is read
  int lostRecipes_ = 0;     // recipes counted as stored that a failed write took with it
  std::vector<std::string> log_;
  int progressLine_ = -1;  // the progress line of the source being read, -1 when none
  // A run's files: each file's recipes are synced while the next one is read (the last one's
  // while the run ends). Its log lines wait for that; the next file's lines are held until they
  // are written. `flushBehind_`: the file being read is one of a run's.
  bool flushBehind_ = false;
  std::unique_ptr<SourceEnd> sourceBehind_;
  std::vector<std::string> heldLog_;
  bool retrySource_ = false;
  int settledImported_ = 0;  // recipes of the sources settled behind, for the run's total
  std::unique_ptr<TXMLParser> parser_;
  int cookMLCount_ = 0;
  int cookMLBookCount_ = 0;
  bool cookMLFailed_ = false;  // a recipe could not be stored: the rest of the file is skipped
  std::string cookMLBook_;
  REZBLOCK recipe_;  // the CookML recipe being built
  REZBLOCK textRecipe_;
  std::vector<std::string> scratchLines_[2];
  std::unique_ptr<BookAppender> appender_;  // the book a run appends to, open while it runs
  std::unique_ptr<UnitConversions> unitConversions_;
  std::shared_ptr<const CategoryCodes> categoryCodes_;
  // Taken with the unit conversions for the source about to be read, so that the readers of
  // its pieces need nothing of the program's settings: option 34, option 73 and its words, the
  // unit name forms, text 575. The two tables are taken at their first use (null before); the
  // readers of pieces get them before they start.
  bool markImported_ = false;
  int titleMode_ = 0;
  std::shared_ptr<const std::vector<std::string>> titleWords_;
  std::shared_ptr<const std::vector<RKEINHEIT>> unitNameForms_;
  std::string servingType_;
  // Set for the importer of a piece: where its recipes go instead of the book.
  Piece* scanned_ = nullptr;
  ScannedRecipe& NextScanned();
  std::string& PieceRecords();
  // While a recipe of a piece is stored: its head (the rest of it is in its record), and its
  // record as the piece's reader coded it.
  REZBLOCK codedHead_;
  std::string_view codedRecord_;
  size_t codedIdAt_ = 0;
  bool coded_ = false;
  int piecesRead_ = 0;
};

}  // namespace tav

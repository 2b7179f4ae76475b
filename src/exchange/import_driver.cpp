#include "exchange/import_driver.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "exchange/cookml_reader.h"
#include "exchange/import_fields.h"
#include "exchange/mahlzeit_reader.h"
#include "exchange/mealmaster_reader.h"
#include "exchange/rezkonv_reader.h"
#include "exchange/xml_parser.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "recipedb/book_appender.h"
#include "recipedb/category_table.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "recipedb/record_file.h"
#include "recipedb/servings.h"
#include "recipedb/unit_table.h"
#include "services/amounts.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/dates.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/recipe_language.h"
#include "services/text_tools.h"

namespace tav {

namespace {

bool Flag(int id) {
  return ctx().options && ctx().options->Flag(id);
}
std::string Str(int id) {
  return ctx().options ? ctx().options->Str(id) : std::string();
}

// `word` (capitals) in the line, its letters a to z taken as capitals.
bool ContainsUpper(std::string_view line, std::string_view word) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (word.empty()) return true;
  // The places of the word's first letter, in either case, found by memchr: frame lines of
  // "=" and "-" have none.
  const char* const end = line.data() + line.size();
  for (const char first : {word[0], static_cast<char>(word[0] - 'A' + 'a')}) {
    const char* p = line.data();
    while (static_cast<size_t>(end - p) >= word.size()) {
      p = static_cast<const char*>(std::memchr(p, first, static_cast<size_t>(end - p)));
      if (!p || static_cast<size_t>(end - p) < word.size()) break;
      size_t j = 1;
      while (j < word.size() && upper(p[j]) == word[j]) ++j;
      if (j == word.size()) return true;
      ++p;
    }
  }
  return false;
}

// The first five bytes of the file are "<?xml".
bool StartsAsXml(const std::string& path) {
  if (path.empty()) return false;
  ReadStream f(path);
  char head[5] = {};
  return f.ReadFull(head, sizeof head) == 5 && std::memcmp(head, "<?xml", 5) == 0;
}

// While recipes are stored: keeps the text of the last error box the store shows, so that the
// log can say why storing failed. The boxes still show as before.
class StoreErrorRecorder : public MessageBoxes {
 public:
  explicit StoreErrorRecorder(std::string& last) : last_(last), inner_(ctx().messages) {
    ctx().messages = this;
  }
  ~StoreErrorRecorder() override { ctx().messages = inner_; }
  StoreErrorRecorder(const StoreErrorRecorder&) = delete;
  StoreErrorRecorder& operator=(const StoreErrorRecorder&) = delete;

  int Show(const std::string& text, const std::string& title, int flags) override {
    if ((flags & 0xF0) == MB_ICONERROR) last_ = text;
    ctx().messages = inner_;  // the box as it is shown without the recorder
    const int answer = MessageBox(text, title, flags);
    ctx().messages = this;
    return answer;
  }

 private:
  std::string& last_;
  MessageBoxes* inner_;
};

// The log line of a storing failure: message 770 and the store's message on one line (its
// lines, the file and the reason among them, joined by a blank each).
std::string StoreFailureLine(const std::string& message) {
  std::string reason;
  for (const char c : message) {
    const bool lineEnd = c == '\n' || c == '\r';
    if (!lineEnd)
      reason += c;
    else if (!reason.empty() && reason.back() != ' ')
      reason += ' ';
  }
  const std::string text = GetLangText(770);
  return "! " + (reason.empty() ? std::string(StripChars(text, ": ")) : text + reason);
}

// The progress and summary lines: "-> ", the count, the text.
std::string CountLine(int count, int textId) {
  return "-> " + std::to_string(count) + GetLangText(textId);
}

}  // namespace

StartLine RecipeStartLine(const std::string& line) {
  // Blanks before the start line do not hide it (a recipe quoted with an indent). Every line of
  // a source comes here, most of them twice: a line that cannot start a recipe is told by its
  // first character and one search for a 'Z'.
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin;
  while (p < end && *p == ' ') ++p;
  if (end - p >= 5 && (*p == 'M' || *p == '-' || *p == '=')) {
    const std::string_view rest(p, static_cast<size_t>(end - p));
    const std::string_view five = rest.substr(0, 5);
    if ((five == "MMMMM" || five == "-----") && ContainsUpper(rest, "MEAL-MAS"))
      return StartLine::kMealMaster;
    if (five == "=====" && ContainsUpper(rest, "REZKONV")) return StartLine::kRezKonv;
  }
  if (!std::memchr(begin, 'Z', line.size())) return StartLine::kNone;
  if (line.find("ZZZZZ") != std::string::npos && line.find("Mahlzeit") != std::string::npos)
    return StartLine::kMahlzeit;
  return StartLine::kNone;
}

namespace {

// The rest of a line that begins with "> " once one or two blanks before it are passed over;
// npos otherwise.
size_t AfterGuard(std::string_view line) {
  size_t b = 0;
  while (b < 2 && b < line.size() && line[b] == ' ') ++b;
  return line.substr(b, 2) == "> " ? b + 2 : std::string_view::npos;
}

}  // namespace

bool GuardedStartLine(std::string_view line, IngredientShape firstLine) {
  if (RecipeStartLine(std::string(line)) != StartLine::kNone) return true;
  if (firstLine && firstLine(line)) return true;
  const size_t rest = AfterGuard(line);
  return rest != std::string_view::npos && GuardedStartLine(line.substr(rest), firstLine);
}

std::string_view UnguardedTextLine(std::string_view line, IngredientShape firstLine) {
  const size_t rest = AfterGuard(line);
  if (rest == std::string_view::npos || !GuardedStartLine(line.substr(rest), firstLine))
    return line;
  return line.substr(rest);
}

std::string_view GuardedHeadingLine(std::string_view line, std::string_view frame,
                                    IngredientShape blockHeading) {
  if (!line.starts_with("> ")) return {};
  const std::string_view heading = line.substr(2);
  if (!heading.starts_with(frame) || !heading.ends_with(frame.back()) ||
      (RecipeStartLine(std::string(heading)) == StartLine::kNone &&
       !(blockHeading && blockHeading(heading))))
    return {};
  return heading;
}

RecipeImporter::RecipeImporter() = default;
RecipeImporter::~RecipeImporter() = default;

// ---------------------------------------------------------------------------------------------
// Window hooks: nothing without a window.

bool RecipeImporter::ChooseImportFiles(std::vector<std::string>& files) {
  files.clear();
  return false;
}
void RecipeImporter::ShowRunState(bool) {}
void RecipeImporter::LogLineAdded(const std::string&) {}
void RecipeImporter::LogLineSet(int, const std::string&) {}
void RecipeImporter::LogLineRemoved(int) {}
void RecipeImporter::LogCleared() {}
void RecipeImporter::ShowLastLogLine() {}
void RecipeImporter::ProcessMessages() {}
bool RecipeImporter::ImportBlocked() const {
  return false;
}

// ---------------------------------------------------------------------------------------------
// Log

int RecipeImporter::AddLogLine(const std::string& line) {
  if (sourceBehind_) {  // the lines of the file before come first
    heldLog_.push_back(line);
    return -1;
  }
  log_.push_back(line);
  LogLineAdded(line);
  return static_cast<int>(log_.size()) - 1;
}

void RecipeImporter::SetLogLine(int position, const std::string& line) {
  if (position < 0 || position >= static_cast<int>(log_.size())) return;
  log_[static_cast<size_t>(position)] = line;
  LogLineSet(position, line);
}

void RecipeImporter::RemoveLogLine(int position) {
  if (position < 0 || position >= static_cast<int>(log_.size())) return;
  log_.erase(log_.begin() + position);
  LogLineRemoved(position);
}

void RecipeImporter::ClearLog() {
  log_.clear();
  progressLine_ = -1;
  LogCleared();
}

void RecipeImporter::ShowProgressLine(int count) {
  if (sourceBehind_) {  // shown once the file before has its lines
    ProcessMessages();
    return;
  }
  const std::string text = CountLine(count, 178);
  if (progressLine_ >= 0)
    SetLogLine(progressLine_, text);
  else
    progressLine_ = AddLogLine(text);
  ShowLastLogLine();
  ProcessMessages();
}

void RecipeImporter::LogIncompleteRecipe(const std::string& title) {
  if (scanned_) {  // a piece's reader: said in order by the importer of the file
    ScannedRecipe& kept = NextScanned();
    kept.whole = false;
    kept.title = title;
    return;
  }
  AddLogLine("! " + GetLangText(767) + "'" + title + "'");
}

// ---------------------------------------------------------------------------------------------
// What the window shows

std::vector<std::string> RecipeImporter::TargetBookNames(const std::string& preferred,
                                                         int& selected) {
  std::vector<std::string> names;
  selected = -1;
  if (!ctx().books) return names;
  uint16_t count = kAllBookNames;
  std::string all;
  ctx().books->GetKBookName(count, all);
  size_t p = 0;
  for (uint16_t i = 0; i < count; ++i) {
    size_t e = all.find(kBookNameSeparator, p);
    if (e == std::string::npos) e = all.size();
    names.push_back(all.substr(p, e - p));
    p = e + 1;
  }
  if (!names.empty()) selected = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == preferred) selected = static_cast<int>(i);
  return names;
}

int RecipeImporter::ProbeClipboard() {
  const std::string text = ctx().clipboard ? ctx().clipboard->Text() : std::string();
  if (text.empty()) return -1;
  return text.find("MMMMM") != std::string::npos || text.find("=====") != std::string::npos;
}

std::string RecipeImporter::QuickImportNotice(int count) {
  if (count <= 0) return GetLangText(183);
  const bool many = count > 1;
  return std::string("Es wurde") + (many ? "n" : "") + " " + std::to_string(count) + " Rezept" +
         (many ? "e" : "") + " importiert.";
}

// ---------------------------------------------------------------------------------------------
// Runs

int RecipeImporter::StartImport() {
  if (running_) {  // a click during the run: stop it
    running_ = false;
    return -1;
  }
  running_ = true;
  ClearLog();
  sourceBehind_.reset();
  heldLog_.clear();
  retrySource_ = false;
  std::vector<std::string> files;
  if (!clipboardSource && !ChooseImportFiles(files)) {
    running_ = false;
    return -1;
  }
  ShowRunState(true);
  runBook_.clear();
  RecipeIdBatch ids;
  int total = 0;
  if (clipboardSource) {
    sourceFile_.clear();
    imported_ = 0;
    clipboardText_ = ctx().clipboard ? ctx().clipboard->Text() : std::string();
    if (!clipboardText_.empty()) ImportTextRecipes();
    clipboardText_.clear();
    total = imported_;
  } else {
    settledImported_ = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      if (!running_) break;  // stopped: the files left are not read
      sourceFile_ = files[i];
      flushBehind_ = true;
      if (StartsAsXml(sourceFile_)) {
        SettleSourceBehind(true);
        retrySource_ = false;  // nothing of this file was stored yet
        ImportCookML();
      } else {
        ImportTextRecipes();
        if (retrySource_) {  // its recipes went with those of the file before
          retrySource_ = false;
          ImportTextRecipes();
        }
      }
      total += imported_;
    }
    flushBehind_ = false;
    // While the last file's recipes are synced: the readers end, the identifiers not used are
    // given back.
    pieceReaders_.reset();
    ids.GiveBack();
    SettleSourceBehind(true);
    retrySource_ = false;
    total += settledImported_;
  }
  imported_ = total;
  ShowRunState(false);
  AddLogLine(GetLangText(173));
  if (!running_) AddLogLine(GetLangText(174));
  ShowLastLogLine();
  running_ = false;
  // The list shows the current book anew; the recipe store has read it again already when the
  // run wrote into it.
  TdbList* store = ctx().dbList;
  const unsigned loads = store ? store->IndexLoads() : 0;
  CloseBook();
  pieceReaders_.reset();
  // An index the load cannot read is said there.
  if (store && store->IndexLoads() == loads) (void)store->ReloadBookIndex();
  return imported_;
}

int RecipeImporter::ImportFileIntoBook(const std::string& fileName, const std::string& bookName,
                                       int alreadyStored, const ImportBookHook& entering) {
  sourceFile_ = fileName;
  if (ImportBlocked()) return -1;
  clipboardSource = false;
  int selected = -1;
  const std::vector<std::string> names = TargetBookNames(Str(6), selected);
  targetBook = names.empty() ? std::string() : names.front();
  for (const std::string& name : names)
    if (name == bookName) targetBook = name;
  running_ = true;
  runBook_.clear();
  flushBehind_ = false;
  skipStored_ = std::max(0, alreadyStored);
  enteringBook_ = entering;
  sourceWhole_ = true;
  {
    const RecipeIdBatch ids;
    ImportTextRecipes();
  }
  skipStored_ = 0;
  running_ = false;
  CloseBook();
  enteringBook_ = nullptr;
  pieceReaders_.reset();
  return imported_;
}

bool RecipeImporter::OpenImportSource() {
  if (clipboardSource) {
    source_.OpenText(clipboardText_);
    return true;
  }
  return source_.OpenFile(sourceFile_);
}

void RecipeImporter::CloseImportSource() {
  source_.Close();
}

bool RecipeImporter::ReadImportLine(std::string& line) {
  return source_.ReadLine(line);
}

void RecipeImporter::UnreadImportLine(const std::string& line) {
  source_.UnreadLine(line);
}

namespace {

// A line that ends a recipe of the text formats: a start line of Meal-Master or RezKonv, the end
// line of Meal-Master ("MMMMM" or "-----", shorter than 10) or of RezKonv ("=====", blanks after
// it); in a Mahlzeit recipe any line with "ZZZZZ" (its end and start lines). Other lines are
// passed over at their first character: the look-ahead sees every line of the source.
bool EndsRecipe(const std::string& line, bool mahlzeit) {
  const size_t b = line.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  if (line[b] == 'M' || line[b] == '-' || line[b] == '=') {
    if (line.size() < 10 && line.size() >= 5 &&
        (line.compare(0, 5, "MMMMM") == 0 || line.compare(0, 5, "-----") == 0))
      return true;
    if (line.compare(0, 5, "=====") == 0 && line.find_first_not_of(' ', 5) == std::string::npos)
      return true;
    if (RecipeStartLine(line) != StartLine::kNone) return true;
  }
  return mahlzeit && line.find("ZZZZZ") != std::string::npos;
}

// Who wrote a recipe, by its start line: this program's Meal-Master and RezKonv exports name it
// ("MMMMM----- 'Tavolin V1.00' nach Meal-Master"), in the DOS code page (option 21) with
// " (DOS)" after it.
ExchangeLineDecoder::Writer RecipeWriter(const std::string& line) {
  using Writer = ExchangeLineDecoder::Writer;
  if (line.find(kOwnStartLineMark) == std::string::npos) return Writer::kOther;
  return line.find(kOwnDosStartLineMark) == std::string::npos ? Writer::kOwnWindows
                                                              : Writer::kOwnDos;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && SameTextNoCase(text.substr(0, start.size()), start);
}

// The labels the writers put in any recipe (":Stichwort : ...", "- Erfasst am ... von"): they
// tell nothing of the recipe's own language.
bool WritersLabelLine(const std::string& line) {
  const std::string_view start = SkipChars(line, 0, " -");
  return !start.empty() && (start[0] == ':' || StartsWithNoCase(start, "Erfasst"));
}

}  // namespace

void RecipeImporter::DecideLanguage(bool pairsAsWritten) {
  umlauts_ = &sourceUmlauts_;
  if (sourceUmlauts_.ConvertsNothing()) return;
  if (pairsAsWritten) {
    umlauts_ = &keptUmlauts_;
    return;
  }
  // The recipe's lines as the source read them ahead at its start line (RecipeStarts).
  const size_t lines = source_.RecipeLinesAhead();
  bool pairs = false;
  for (size_t i = 0; i < lines; ++i) {
    const std::string* line = source_.Peek(i);
    pairs = pairs || UmlautSpelling::HasSpelledPair(*line);
  }
  if (!pairs) return;  // nothing to convert either way
  LanguageCount words;
  for (size_t i = lines; i-- > 0;) {
    const std::string& line = *source_.Peek(i);
    if (WritersLabelLine(line)) continue;
    words.Add(line);
    if (words.Settled()) break;
  }
  if (words.MostlyEnglish()) umlauts_ = &keptUmlauts_;
}

void RecipeImporter::StartBook(std::string& book, int& bookCount) {
  if (runBook_.empty() || runTarget_ != targetBook) {
    runTarget_ = runBook_ = targetBook;
    runBookCount_ = ctx().books ? ctx().books->CountKBookRecipes(targetBook, true) : 0;
    runBookFullAt_ = ctx().books ? ctx().books->FullAt(targetBook, runBookCount_) : INT_MAX;
  }
  book = runBook_;
  bookCount = runBookCount_;
  bookFullAt_ = runBookFullAt_;
}

void RecipeImporter::KeepBook(const std::string& book, int bookCount, bool failed) {
  runBook_ = failed ? std::string() : book;  // after a failure the count is not sure: count again
  runBookCount_ = bookCount;
  runBookFullAt_ = bookFullAt_;
}

bool RecipeImporter::FollowOnCheck(std::string& book, int& bookCount) {
  // The file before is settled first: when its recipes were lost, the book is not full and this
  // file is read again.
  if (bookCount >= bookFullAt_ && ctx().books && SettleSourceBehind(true)) {
    // The full book's last recipes go into it while the follow-on book is made: its syncs then
    // overlap theirs. Storing in the follow-on book waits for them (and stops when they failed).
    if (appender_ && appender_->BookName() == book) appender_->BeginFlush();
    // A follow-on book that cannot be made was said there: the run stops before the recipe.
    const int count = ctx().books->GetContinuationKBook(book);
    if (count < 0) return false;
    bookCount = count;
    bookFullAt_ = ctx().books->FullAt(book, count);
  }
  return true;
}

bool RecipeImporter::ImportTextRecipes() {
  imported_ = 0;
  if (!UmlautExceptionsReady() || !OpenImportSource()) {
    sourceWhole_ = false;
    return false;
  }
  sourceUmlauts_ = UmlautSpelling::Current();
  umlauts_ = &sourceUmlauts_;
  TakeUnitConversions();
  storeError_.clear();
  const StoreErrorRecorder recorder(storeError_);
  progressLine_ = -1;
  AddLogLine(clipboardSource ? GetLangText(176) : GetLangText(177) + sourceFile_ + "'");
  TextScan scan;
  StartBook(scan.book, scan.bookCount);
  if (!clipboardSource) ScanInPieces(scan);

  std::string line;
  long long lines = 0;
  while (!scan.failed && !scan.xmlFound && running_ && !retrySource_ && ReadImportLine(line)) {
    const StartLine start = RecipeStartLine(line);
    if (start != StartLine::kNone) {
      if (!FollowOnCheck(scan.book, scan.bookCount)) {
        scan.failed = true;
        break;
      }
      CountReadResult(scan, start, ReadRecipeAt(line, start, scan.book));
    }
    if (line.find("<?xml") != std::string::npos) {
      scan.xmlFound = true;
      ++scan.xml;
    }
    if (!ShowScanProgress(scan) && ++lines % 8192 == 0)
      ProcessMessages();  // long stretches without recipes stay stoppable
    if (sourceBehind_ && lines % 64 == 0) SettleSourceBehind(false);
  }
  // The file before is settled first: its lines come before this file's, and when its recipes
  // were lost, this file's went with them and it is read again.
  if (!SettleSourceBehind(true) || retrySource_) {
    CloseImportSource();
    imported_ = 0;
    return false;
  }
  SourceEnd end;
  end.source = sourceFile_;
  end.lost = lostRecipes_;
  end.cutLine = source_.FirstCutLine();
  // A read error ended the scan, not the end of the file: the log says the rest was not read.
  end.readFailed = source_.ReadFailed();
  CloseImportSource();
  // The recipes read go to disk before they are counted in the log. In a run of many files
  // that is done while the next file is read, and this file's lines wait for it.
  const bool behind = flushBehind_ && !clipboardSource && !scan.failed && !scan.xmlFound &&
                      lostRecipes_ == 0 && running_ && appender_ && appender_->Pending() > 0;
  end.scan = std::move(scan);
  int lostNow = 0;
  const bool flushed = behind ? appender_->FlushBehind() : FlushBook(lostNow);
  if (behind && !flushed) lostNow = appender_->Lost();  // the batch could not be written
  end.progressLine = progressLine_;
  end.storeError = storeError_;
  progressLine_ = -1;
  if (behind && flushed) {
    KeepBook(end.scan.book, end.scan.bookCount, false);  // the next file counts on from here
    sourceBehind_ = std::make_unique<SourceEnd>(std::move(end));
    imported_ = 0;  // counted when settled
    return false;
  }
  imported_ = FinishTextSource(end, lostNow, !flushed);
  TextScan& scanned = end.scan;
  if (scanned.xmlFound) {
    const int textRecipes = imported_;
    ImportCookML();
    imported_ += textRecipes;
  }
  return scanned.failed;
}

int RecipeImporter::FinishTextSource(SourceEnd& end, int lostNow, bool failed) {
  TextScan& scan = end.scan;
  if (failed) scan.failed = true;
  const int lost = end.lost + lostNow;
  KeepBook(scan.book, scan.bookCount, scan.failed || lost > 0);
  sourceWhole_ = sourceWhole_ && !scan.failed && lost == 0 && !end.readFailed;
  for (int i = 0; i < lost && !scan.storedBy.empty(); ++i) {
    --scan.Counter(scan.storedBy.back());
    scan.storedBy.pop_back();
  }
  if (end.readFailed) AddLogLine("! " + FormatLangText(GetLangText(1130), {end.source}));
  if (end.cutLine > 0) AddLogLine("! " + GetLangText(768) + std::to_string(end.cutLine));
  // The summary in place of the progress line.
  if (end.progressLine >= 0) RemoveLogLine(end.progressLine);
  if (scan.mealMaster) AddLogLine(CountLine(scan.mealMaster, 180));
  if (scan.mahlzeit) AddLogLine(CountLine(scan.mahlzeit, 181));
  if (scan.rezKonv) AddLogLine(CountLine(scan.rezKonv, 638));
  if (scan.failed)
    AddLogLine(StoreFailureLine(end.storeError));  // never "no recipes found" then
  else if (scan.Sum() == 0)
    AddLogLine(GetLangText(182));
  AddLogLine(std::string());
  ShowLastLogLine();
  return scan.mealMaster + scan.rezKonv + scan.mahlzeit;
}

bool RecipeImporter::SettleSourceBehind(bool wait) {
  if (!sourceBehind_) return true;
  int lost = 0;
  BookAppender::Behind outcome = BookAppender::Behind::kNone;
  if (appender_) {
    // A failure's message goes into the log lines of the file it belongs to.
    const StoreErrorRecorder recorder(sourceBehind_->storeError);
    outcome = appender_->SettleBehind(wait, lost);
    if (outcome == BookAppender::Behind::kNone && appender_->BehindPending()) return true;
  }
  // Its lines, then those of the file being read.
  const std::unique_ptr<SourceEnd> end = std::move(sourceBehind_);
  const bool lostAll = outcome == BookAppender::Behind::kLost;
  settledImported_ += FinishTextSource(*end, lost, lostAll);
  std::vector<std::string> held;
  held.swap(heldLog_);
  if (lostAll) {
    retrySource_ = true;  // its lines are written again by its second reading
    return false;
  }
  for (const std::string& line : held) AddLogLine(line);
  ShowLastLogLine();
  return true;
}

ReadResult RecipeImporter::ReadRecipeAt(const std::string& line, StartLine start,
                                        const std::string& book) {
  const bool mahlzeit = start == StartLine::kMahlzeit;
  const ExchangeLineDecoder::Writer writer = RecipeWriter(line);
  ownExportRecipe = writer != ExchangeLineDecoder::Writer::kOther;
  source_.RecipeStarts(writer, [mahlzeit](const std::string& l) {
    // Most lines are told by their first character after the indent.
    const char* p = l.data();
    const char* const e = p + l.size();
    while (p < e && *p == ' ') ++p;
    if (p == e || (!mahlzeit && *p != 'M' && *p != '-' && *p != '=')) return false;
    return EndsRecipe(l, mahlzeit);
  });
  // Our writers write the book's text, umlauts as letters: a pair there is a pair in the
  // book. Meal-Master with option 31 spells umlauts out, and its start line says so.
  DecideLanguage(ownExportRecipe && line.find(kOwnSpelledUmlautsMark) == std::string::npos);
  switch (start) {
    case StartLine::kMealMaster:
      return ImportMealMaster(*this, book);
    case StartLine::kRezKonv:
      return ImportRezKonv(*this, book);
    case StartLine::kMahlzeit:
      return ImportMahlzeit(*this, book);
    case StartLine::kNone:
      break;
  }
  return ReadResult::kIncomplete;
}

void RecipeImporter::CountReadResult(TextScan& scan, StartLine start, ReadResult result) {
  if (result == ReadResult::kStored) {
    if (!lastSkipped_) ++scan.bookCount;  // one passed over is in its book's count already
    ++scan.Counter(start);
    scan.storedBy.push_back(start);
  }
  scan.failed = result == ReadResult::kFailed;
}

bool RecipeImporter::ShowScanProgress(TextScan& scan) {
  const int sum = scan.Sum();
  if (sum % 3 != 1 || sum == scan.shownSum) return false;
  scan.shownSum = sum;
  imported_ = scan.mealMaster + scan.rezKonv + scan.mahlzeit;
  ShowProgressLine(imported_);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Storing

ReadResult RecipeImporter::StoreImportedRecipe(ImportFormat format, REZBLOCK& recipe,
                                               const std::string& book,
                                               const std::vector<std::string>& categoryWords) {
  PrepareImportedRecipe(format, recipe, categoryWords);
  if (scanned_) {  // a piece's reader: the importer of the file stores it in order
    ScannedRecipe& kept = NextScanned();
    kept.format = format;
    kept.whole = true;
    std::string& records = PieceRecords();
    kept.recordAt = records.size();
    AppendRecipeRecord(recipe, records, &kept.idAt);
    kept.recordSize = records.size() - kept.recordAt;
    // Of the recipe itself storing needs only its head; the reader keeps its room.
    kept.title = recipe.title;
    kept.recipeIdLow = recipe.recipeIdLow;
    kept.recipeIdHigh = recipe.recipeIdHigh;
    kept.flags = recipe.flags;
    std::memcpy(kept.categories, recipe.categories, sizeof kept.categories);
    return ReadResult::kStored;
  }
  return CommitImportedRecipe(format, recipe, book);
}

void RecipeImporter::PrepareImportedRecipe(ImportFormat format, REZBLOCK& recipe,
                                           const std::vector<std::string>& categoryWords) {
  const bool text = format == ImportFormat::kMealMaster || format == ImportFormat::kRezKonv;
  if (format != ImportFormat::kCookML) RemoveTrailingLineFeeds(recipe.text);
  recipe.deleted = 0;
  recipe.flags = format != ImportFormat::kMahlzeit && markImported_ ? kRecipeMarked : 0;
  if (text) recipe.lineCount = static_cast<int32_t>(recipe.lines.size());
  // A CookML quantity that stands for a cook's fraction ("0.13" for 1/8) is that fraction before
  // a unit's factor multiplies it: 1/8 lb is 56.7 g, not the 59 g of 0.13 lb.
  if (format == ImportFormat::kCookML)
    for (REZZUTAT& line : recipe.lines) DecimalToCookFraction(line.amount);
  if (format != ImportFormat::kMahlzeit && unitConversions_) unitConversions_->Convert(recipe);
  if (format == ImportFormat::kCookML) {
    for (REZZUTAT& line : recipe.lines) {
      // A range keeps both ends in the unit the file gave ("1000-1500 ml"): the tidy-up reads
      // only the number at its front.
      if (AmountRangeDash(line.amount) != std::string::npos) continue;
      // The amount keeps its value: "0.330" is no third. 1333 g moved to kg are no 1 1/3 kg.
      const std::string unit = line.unit;
      PrettyAmount(line.amount, line.unit, false);
      // A CookML quantity is a decimal: "0.666666666666667" or "0.67" is the cook's 2/3.
      if (line.unit == unit) DecimalToCookFraction(line.amount);
    }
  }
  if (text && recipe.hint.empty()) {
    for (size_t i = 0; i < categoryWords.size(); ++i) {
      if (i) recipe.hint += ", ";
      recipe.hint += categoryWords[i];
    }
  }
  if (recipe.title.size() >= 60) recipe.title.resize(59);
  NormalizeTitle(recipe.title, titleMode_, TitleWords());
}

ReadResult RecipeImporter::CommitImportedRecipe(ImportFormat format, REZBLOCK& recipe,
                                                const std::string& book) {
  lostRecipes_ = 0;
  lastSkipped_ = false;
  if (retrySource_) return ReadResult::kFailed;  // the file is read again from its start
  if (format != ImportFormat::kMahlzeit && recipe.recipeIdLow == 0) GiveNewRecipeId(recipe);
  if (book.empty()) {  // no book to import into
    ShowError(43);
    return ReadResult::kFailed;
  }
  REZINDEX entry;
  entry.flags = recipe.flags;
  std::memcpy(entry.categories, recipe.categories, sizeof entry.categories);
  // The book holds the recipes a run cut short stored, in the file's order.
  if (skipStored_ > 0) {
    --skipStored_;
    lastSkipped_ = true;
    return ReadResult::kStored;
  }
  return SaveRecipe(book, recipe, entry) ? ReadResult::kStored : ReadResult::kFailed;
}

bool RecipeImporter::SaveRecipe(const std::string& book, REZBLOCK& recipe, REZINDEX& entry) {
  TdbList* store = ctx().dbList;
  if (!store) return false;
  // The file before is settled before its book is left: when its recipes were lost, this file
  // is read again.
  const bool otherBook =
      !appender_ || &appender_->Store() != store || appender_->BookName() != book;
  if (otherBook && !SettleSourceBehind(true)) return false;
  if (!appender_ || &appender_->Store() != store)
    appender_ = std::make_unique<BookAppender>(*store);
  if (appender_->BookName() != book) {
    if (!FlushBook(lostRecipes_) || !appender_->Open(book))
      return false;  // the last book's batch first
    // Told before the book's first record goes in (the watched folder's claim names it).
    if (enteringBook_ && !enteringBook_({book, appender_->BookId(), appender_->FirstNumber(),
                                         appender_->EntriesBefore()})) {
      appender_->Close();
      return false;
    }
  }
  entry.SetTitle(recipe.title);
  if (coded_ ? appender_->AppendCoded(recipe, entry, codedRecord_, codedIdAt_)
             : appender_->Append(recipe, entry))
    return true;
  lostRecipes_ = appender_->Lost();
  return false;
}

void RecipeImporter::TakeUnitConversions() {
  unitConversions_.reset(ctx().units ? new UnitConversions(*ctx().units) : nullptr);
  categoryCodes_.reset(ctx().categories ? new CategoryCodes(*ctx().categories) : nullptr);
  markImported_ = Flag(34);
  titleMode_ = TitleMode();
  titleWords_.reset();
  unitNameForms_.reset();
  servingType_ = GetLangText(575);
}

const std::vector<std::string>& RecipeImporter::TitleWords() {
  if (!titleWords_) {
    if (titleMode_ == 2) LoadTitleWords();
    titleWords_ = std::make_shared<const std::vector<std::string>>(
        titleMode_ == 2 && ctx().tools ? ctx().tools->titleWords : std::vector<std::string>());
  }
  return *titleWords_;
}

const std::vector<RKEINHEIT>& RecipeImporter::UnitNameForms() {
  if (!unitNameForms_) {
    LoadUnitNameForms();
    unitNameForms_ = std::make_shared<const std::vector<RKEINHEIT>>(
        ctx().tools ? ctx().tools->unitNameForms : std::vector<RKEINHEIT>());
  }
  return *unitNameForms_;
}

bool RecipeImporter::FlushBook(int& lost) {
  lost = 0;
  if (!appender_ || appender_->Flush()) return true;
  lost = appender_->Lost();
  return false;
}

void RecipeImporter::CloseBook() {
  if (appender_) appender_->Close();
}

// ---------------------------------------------------------------------------------------------
// CookML

int OnCookMLEvent(void* user, int kind, std::string text, TXMLNode* node) {
  auto* self = static_cast<RecipeImporter*>(user);
  if (kind == kXmlElement && node) {
    self->OnCookMLRecipe(*node);
  } else if (kind == kXmlEnd) {
    self->FinishCookML();
  } else {
    self->AddLogLine("! " + text);
    self->ShowLastLogLine();
    self->ProcessMessages();
  }
  return 1;
}

void RecipeImporter::ImportCookML() {
  imported_ = 0;
  progressLine_ = -1;
  AddLogLine(GetLangText(177) + sourceFile_ + "'");
  StartBook(cookMLBook_, cookMLBookCount_);
  if (!parser_) parser_ = std::make_unique<TXMLParser>();
  cookMLCount_ = 0;
  cookMLFailed_ = false;
  TakeUnitConversions();
  storeError_.clear();
  const StoreErrorRecorder recorder(storeError_);
  parser_->SetXMLFile(sourceFile_, OnCookMLEvent, this);
  parser_->AddWatchName(std::string());
  parser_->AddWatchName("recipe");
  parser_->ParseXMLFile();
  // A file that ended in an error has no end event: its recipes still go to disk here.
  if (appender_ && appender_->Pending() > 0) {
    const bool failedBefore = cookMLFailed_;
    FlushCookML();
    if (cookMLFailed_ && !failedBefore) AddLogLine(StoreFailureLine(storeError_));
  }
  KeepBook(cookMLBook_, cookMLBookCount_, cookMLFailed_);
  sourceWhole_ = sourceWhole_ && !cookMLFailed_;
  imported_ = cookMLCount_;
}

void RecipeImporter::FlushCookML() {
  int lost = 0;
  if (FlushBook(lost)) return;
  cookMLFailed_ = true;
  cookMLCount_ -= lost;
}

void RecipeImporter::OnCookMLRecipe(TXMLNode& element) {
  // After a storing failure (the store said why) or a stop request the rest is passed over.
  if (cookMLFailed_ || !running_) return;
  std::vector<std::string> pictures;
  const FileResult pictureFailure = ReadCookMLRecipe(element, recipe_, Str(90) + "Pics/", Flag(34),
                                                     IsOwnCookML(parser_->OpenRoot()), pictures);
  bool stored =
      FollowOnCheck(cookMLBook_, cookMLBookCount_) &&
      StoreImportedRecipe(ImportFormat::kCookML, recipe_, cookMLBook_, {}) == ReadResult::kStored;
  // A recipe with pictures goes to disk at once, so that a failure knows whose pictures to take
  // back: no picture without its recipe.
  if (stored && !pictures.empty() && !FlushBook(lostRecipes_)) {
    stored = false;
    --lostRecipes_;  // itself, not yet counted
  }
  if (!stored) {
    // A picture that stays names no recipe: only a stray file.
    for (const std::string& path : pictures) (void)RemoveFile(path);
    cookMLCount_ -= lostRecipes_;
    cookMLFailed_ = true;
    return;
  }
  if (lastSkipped_) {
    // In its book from the run before, with the pictures that run wrote.
    // A picture that stays names no recipe: only a stray file.
    for (const std::string& path : pictures) (void)RemoveFile(path);
  } else {
    ++cookMLBookCount_;
    // Stored without the picture that could not be saved: the user learns which and why.
    if (!pictureFailure) {
      AddLogLine("! " + FormatLangText(GetLangText(1190), {recipe_.title}));
      for (const std::string& line : FileFailureLogLines(pictureFailure, "  ")) AddLogLine(line);
    }
  }
  if (++cookMLCount_ % 13 == 1) ShowProgressLine(cookMLCount_);
}

void RecipeImporter::FinishCookML() {
  FlushCookML();
  delete parser_->GetRootNode();
  if (progressLine_ >= 0) RemoveLogLine(progressLine_);
  progressLine_ = -1;
  if (cookMLCount_ > 0) AddLogLine(CountLine(cookMLCount_, 178));
  if (cookMLFailed_) AddLogLine(StoreFailureLine(storeError_));
  AddLogLine(std::string());
  ShowLastLogLine();
}

}  // namespace tav

// A large file is imported in pieces: the importer reads the file, cuts it before recipe start
// lines and hands the pieces to reader threads, each with a RecipeImporter of its own in piece
// mode (its readers keep the recipes they find instead of storing them). The importer stores
// the recipes of each piece in the file's order, with the same steps, counts, log lines and
// stops as the line scan, so that a book imported so is the book the line scan makes.
//
// A piece is read as the whole file would be read from its first line on: it begins with a
// Meal-Master or RezKonv start line written in plain ASCII (it reads the same cleaned and
// decoded); the recipe at the end of the piece before meets a copy of that line where the file
// has it (every reader ends a recipe there, not all as at the file's end); and the readers of a
// piece need nothing of the program's settings (the importer took them for the source). One
// thing of the lines before a piece can count: the code page the file leaned to, for a line
// that shows no code page of its own in a recipe that shows none either. A piece that met such
// a line is read again with the file's lean once the pieces before it are stored.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

#include "exchange/import_driver.h"
#include "platform/processors.h"
#include "recipedb/unit_table.h"

namespace tav {

namespace {

size_t g_minFileBytes = size_t{512} << 10;
size_t g_pieceBytes = size_t{32} << 10;
// A stretch this long without a place to cut (a recipe of endless lines, a file without start
// lines) is left to the line scan, with the rest of the file: the pieces keep the memory small.
size_t g_maxPieceBytes = size_t{4} << 20;
// False once a test set the sizes: its files are read in pieces whatever else the machine runs.
bool g_readersByLoad = true;
// The first pieces of a file start at this size, doubling; its last ones are this size.
constexpr size_t kEdgePieceBytes = size_t{8} << 10;
// The cutter's buffer: the bytes already in pieces are moved out of its front only when a read
// finds no room behind the rest, not after every piece.
constexpr size_t kCutterBytes = size_t{256} << 10;

// Readers beside the importer's own thread and the cutter: one for each processor free beside
// those two, at most five (storing in order is then the slower part); none where fewer than two
// would run (the line scan then costs less). Threads beyond the free processors take time from
// other work and give the import none: each switch and each cold cache only costs CPU. A test's
// pieces are read by as many readers as the processors allow.
unsigned ReaderThreads() {
  const unsigned usable = UsableProcessors();
  if (usable < 2) return 0;
  if (!g_readersByLoad) return std::clamp(usable - 2, 2u, 5u);
  const unsigned free = FreeProcessors(usable);
  return free >= 4 ? std::min(free - 2, 5u) : 0;
}

const std::string kNoBook;

// Where a piece may end in `bytes`: the first line at or after `from` that follows an LF and is
// a Meal-Master or RezKonv start line of printable ASCII (one CR before its LF aside), whole in
// `bytes`. npos when there is none yet; `searched` then says how far the search came.
size_t FindCut(std::string_view bytes, size_t from, size_t& searched) {
  size_t lf = bytes.find('\n', std::max<size_t>(from, 1) - 1);
  while (lf != std::string::npos) {
    const size_t begin = lf + 1;
    const size_t next = bytes.find('\n', begin);
    if (next == std::string::npos) break;
    size_t end = next;
    if (end > begin && bytes[end - 1] == '\r') --end;
    size_t p = begin;
    while (p < end && bytes[p] == ' ') ++p;
    // Most lines are passed over at their first character.
    if (end - p >= 13 && end - begin <= 1024 &&
        (bytes[p] == 'M' || bytes[p] == '-' || bytes[p] == '=')) {
      const bool plain = std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(end),
                                     [](char c) { return c >= 0x20 && c < 0x7F; });
      const StartLine start =
          plain ? RecipeStartLine(std::string(bytes.substr(begin, end - begin))) : StartLine::kNone;
      if (start == StartLine::kMealMaster || start == StartLine::kRezKonv) return begin;
    }
    lf = next;
  }
  searched = lf == std::string::npos ? bytes.size() : lf;
  return std::string::npos;
}

StartLine StartOf(ImportFormat format) {
  switch (format) {
    case ImportFormat::kMealMaster:
      return StartLine::kMealMaster;
    case ImportFormat::kRezKonv:
      return StartLine::kRezKonv;
    default:
      return StartLine::kMahlzeit;
  }
}

}  // namespace

RecipeImporter::PieceSizes RecipeImporter::SetPiecesForTest(PieceSizes sizes) {
  const PieceSizes before{g_minFileBytes, g_pieceBytes, g_maxPieceBytes, g_readersByLoad};
  g_minFileBytes = sizes.minFileBytes;
  g_pieceBytes = std::max<size_t>(sizes.pieceBytes, 1);
  g_maxPieceBytes = sizes.maxPieceBytes;
  g_readersByLoad = sizes.readersByLoad;
  return before;
}

struct RecipeImporter::Piece {
  bool first = false;  // the file's first piece
  // Its bytes, and after them a copy of the next piece's start line from `nextStartAt` (npos
  // when the piece ends the file).
  std::string bytes;
  size_t nextStartAt = std::string::npos;
  long long scoreBefore = 0;  // the file's lean it is read with
  // What its reader found: the first `found` of `recipes` (those after them keep their room
  // for the next piece read into this one).
  std::vector<ScannedRecipe> recipes;
  size_t found = 0;
  std::string records;  // their records, coded
  long long lines = 0, firstCut = 0;
  long long scoreAdded = 0;
  bool leanUsed = false;
  bool xmlFound = false;
  std::exception_ptr error;
  bool done = false;  // under the readers' lock
};

// The threads of a run in pieces: the readers, each with an importer of its own (one more
// importer is the importer's own, for reading a piece again), and a cutter that reads each file
// and cuts it into pieces. The importer takes the pieces in the file's order as they
// are read and gives each back once its recipes are stored, so a few pieces' memory serves
// them all; the readers and the pieces serve every file of a run.
class RecipeImporter::PieceReaders {
 public:
  explicit PieceReaders(unsigned threads) {
    for (unsigned i = 0; i <= threads; ++i) readers_.push_back(std::make_unique<RecipeImporter>());
    // Every reader has one while the importer stores one, the cutter fills one and eight wait
    // read: the pieces after one that a reader is slow on are read on meanwhile, and so are
    // those the importer takes after a pause (a flush, a follow-on book). With fewer the readers
    // wait for room and the importer then for them; more cost memory and gain little.
    for (unsigned i = 0; i < threads + 10; ++i) spare_.push_back(&pieces_.emplace_back());
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Read(*readers_[i]); });
    cutter_ = std::thread([this] { CutFiles(); });
  }
  // Starts on the file `whole` has open, with the settings it took for it.
  void Begin(RecipeImporter& whole) {
    whole_ = &whole;
    // The tables taken here, on the importer's thread: a reader never loads one.
    whole.TitleWords();
    whole.UnitNameForms();
    for (const std::unique_ptr<RecipeImporter>& reader : readers_) {
      reader->running_ = true;
      reader->sourceUmlauts_ = whole.sourceUmlauts_;
      // Its caches make the unit conversions one reader's each. The unit table is the same for
      // every file of a run (its window cannot be opened while the import's is).
      if (!begun_)
        reader->unitConversions_.reset(
            whole.unitConversions_ ? new UnitConversions(*whole.unitConversions_) : nullptr);
      reader->categoryCodes_ = whole.categoryCodes_;
      reader->markImported_ = whole.markImported_;
      reader->titleMode_ = whole.titleMode_;
      reader->titleWords_ = whole.titleWords_;
      reader->unitNameForms_ = whole.unitNameForms_;
      reader->servingType_ = whole.servingType_;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (Piece* piece : ordered_) spare_.push_back(piece);  // a file stopped early
      ordered_.clear();
      held_.clear();
      first_ = true;
      stopped_ = cutEnded_ = false;
      cutError_ = nullptr;
      cutDue_ = true;
    }
    begun_ = cutting_ = true;
    cutWake_.notify_one();
  }
  // Pieces not begun are passed over, those in hand are finished.
  ~PieceReaders() {
    if (cutting_) Stop();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    work_.notify_all();
    cutWake_.notify_one();
    for (std::thread& t : threads_) t.join();
    cutter_.join();
  }
  PieceReaders(const PieceReaders&) = delete;
  PieceReaders& operator=(const PieceReaders&) = delete;

  RecipeImporter& OwnReader() { return *readers_.back(); }

  // The next piece of the file, read; nullptr when the cutter came to its end (or stopped).
  // The window's messages run while it waits, so a stop click arrives.
  Piece* Next() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (!ordered_.empty() && ordered_.front()->done) {
        Piece* piece = ordered_.front();
        ordered_.pop_front();
        return piece;
      }
      if (ordered_.empty() && cutEnded_) {
        if (cutError_) std::rethrow_exception(cutError_);
        return nullptr;
      }
      if (read_.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
        lock.unlock();
        whole_->ProcessMessages();
        lock.lock();
      }
    }
  }
  // The piece's recipes are stored: its room serves a piece to come.
  void GiveBack(Piece* piece) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      spare_.push_back(piece);
    }
    spareFreed_.notify_one();
  }
  // No more pieces of the file are cut or read; waits until none is in a reader's hands.
  void Stop() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      stopped_ = true;
      spareFreed_.notify_all();
      read_.wait(lock, [this] { return cutEnded_ && busy_ == 0; });
      // Those the readers passed over are done as well.
      read_.wait(lock, [this] { return queue_.empty(); });
    }
    cutting_ = false;
  }
  // What the cutter read and put in no piece: the rest of a file without a place to cut for too
  // long (the line scan reads it on), after Next gave nullptr.
  std::string& Held() { return held_; }
  bool First() const { return first_; }

 private:
  // The cutter's thread: a file after the other, as Begin hands them over.
  void CutFiles() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cutWake_.wait(lock, [this] { return quit_ || cutDue_; });
        if (!cutDue_) return;
        cutDue_ = false;
      }
      Cut();
    }
  }
  // Reads the file and cuts it into pieces for the readers. `held_` holds the bytes read and
  // not yet in a piece from `from` to `end`.
  void Cut() {
    size_t from = 0, end = held_.size();
    if (held_.size() < kCutterBytes) held_.resize(kCutterBytes);
    try {
      size_t searched = 0;  // no cut before `from` + this
      bool more = true;
      // The first pieces of a file and those at its end are small: the importer starts storing
      // sooner, and the last pieces are read side by side.
      size_t target = std::min(g_pieceBytes, kEdgePieceBytes);
      for (;;) {
        if (more && held_.size() - end < kCutterBytes / 4 && from > 0) {
          std::memmove(held_.data(), held_.data() + from, end - from);
          end -= from;
          from = 0;
        }
        more = more && whole_->source_.ReadBytes(held_, end);
        if (!more) target = std::min(g_pieceBytes, kEdgePieceBytes);
        for (;;) {
          const std::string_view rest(held_.data() + from, end - from);
          size_t cut = std::string::npos;
          if (rest.size() > target) cut = FindCut(rest, std::max(target, searched), searched);
          if (cut == std::string::npos && !more && !rest.empty()) cut = rest.size();  // the end
          if (cut == std::string::npos) break;
          Piece* piece = nullptr;
          {
            std::unique_lock<std::mutex> lock(mutex_);
            spareFreed_.wait(lock, [this] { return stopped_ || !spare_.empty(); });
            if (stopped_) break;
            piece = spare_.back();
            spare_.pop_back();
          }
          piece->first = first_;
          piece->scoreBefore = 0;
          first_ = false;
          // The piece takes the bytes read and a copy of the start line at the cut: a recipe
          // at its end ends there as in the whole file (a Mahlzeit recipe is stored at the next
          // start line, but is incomplete at the file's end). Copied into the piece's own
          // buffer, which so keeps a piece's size; the cutter's, a few reads large, stays one.
          const size_t copyEnd = cut == rest.size() ? cut : rest.find('\n', cut) + 1;
          piece->nextStartAt = copyEnd > cut ? cut : std::string::npos;
          piece->bytes.assign(rest.data(), copyEnd);
          from += cut;
          searched = 0;
          if (more) target = std::min(target * 2, g_pieceBytes);
          {
            const std::lock_guard<std::mutex> lock(mutex_);
            piece->done = false;
            queue_.push_back(piece);
            ordered_.push_back(piece);
          }
          work_.notify_one();
        }
        if (!more || end - from > g_maxPieceBytes || Stopped()) break;
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex_);
      cutError_ = std::current_exception();
    }
    // What no piece took, for the line scan.
    held_.resize(end);
    held_.erase(0, from);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      cutEnded_ = true;
    }
    read_.notify_all();
  }
  bool Stopped() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
  }
  void Read(RecipeImporter& reader) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return quit_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Piece& piece = *queue_.front();
      queue_.pop_front();
      if (!stopped_) {
        ++busy_;
        lock.unlock();
        try {
          reader.ScanPiece(piece);
        } catch (...) {
          piece.error = std::current_exception();
        }
        lock.lock();
        --busy_;
      }
      piece.done = true;
      // The importer waits for the first piece in the file's order and no other; a wake for a
      // piece behind it would cost both threads a switch for nothing. Stop waits for them all.
      if (stopped_ || &piece == ordered_.front()) read_.notify_all();
    }
  }

  RecipeImporter* whole_ = nullptr;
  std::vector<std::unique_ptr<RecipeImporter>> readers_;
  std::deque<Piece> pieces_;
  std::vector<std::thread> threads_;
  std::thread cutter_;
  std::mutex mutex_;
  // Readers wait for work, the cutter for a file and for a spare piece, the importer for a piece
  // read.
  std::condition_variable work_, cutWake_, spareFreed_, read_;
  std::vector<Piece*> spare_;   // free for the cutter
  std::deque<Piece*> queue_;    // cut, for the readers
  std::deque<Piece*> ordered_;  // cut, for the importer in the file's order
  std::string held_;            // the cutter's
  bool first_ = true;           // the cutter's: no piece cut yet
  int busy_ = 0;                // pieces in readers' hands
  bool stopped_ = false, cutEnded_ = false, quit_ = false;
  bool cutDue_ = false;  // a file begun and not yet taken by the cutter
  // The importer's: a file was begun in this run, and one is begun and not yet stopped.
  bool begun_ = false, cutting_ = false;
  std::exception_ptr cutError_;
};

RecipeImporter::ScannedRecipe& RecipeImporter::NextScanned() {
  Piece& piece = *scanned_;
  if (piece.found == piece.recipes.size()) piece.recipes.emplace_back();
  return piece.recipes[piece.found++];
}

std::string& RecipeImporter::PieceRecords() {
  return scanned_->records;
}

void RecipeImporter::ScanPiece(Piece& piece) {
  piece.found = 0;
  piece.records.clear();
  // Records take about the bytes of their text: room taken once, not doubled step by step.
  piece.records.reserve(piece.bytes.size() + piece.bytes.size() / 4);
  piece.xmlFound = false;
  scanned_ = &piece;
  source_.OpenPiece(std::move(piece.bytes), piece.first, piece.scoreBefore, piece.nextStartAt);
  umlauts_ = &sourceUmlauts_;
  std::string line;
  while (ReadImportLine(line) && !source_.AtNextPiece()) {
    const StartLine start = RecipeStartLine(line);
    if (start != StartLine::kNone) ReadRecipeAt(line, start, kNoBook);
    if (line.find("<?xml") != std::string::npos) {
      piece.xmlFound = true;
      break;
    }
  }
  piece.lines = source_.PieceLines();
  piece.firstCut = source_.FirstCutLine();
  piece.scoreAdded = source_.Decoder().FileScore() - piece.scoreBefore;
  piece.leanUsed = source_.Decoder().FileLeanUsed();
  // Kept for a second reading with the lean of the lines before, and for the next piece.
  piece.bytes = source_.ReleaseBytes();
  scanned_ = nullptr;
}

void RecipeImporter::ScanInPieces(TextScan& scan) {
  piecesRead_ = 0;
  const long long size = source_.FileSize();
  if (size < 0 || static_cast<size_t>(size) < g_minFileBytes) return;
  if (!pieceReaders_) {
    const unsigned readers = ReaderThreads();
    if (readers == 0) return;
    pieceReaders_.reset(new PieceReaders(readers));
  }
  PieceReaders& readers = *pieceReaders_;
  readers.Begin(*this);
  long long lines = 0, firstCut = 0, fileScore = 0;
  bool stop = false;
  // The recipes of each piece, in the file's order, stored as the line scan stores them.
  while (!stop) {
    Piece* const piece = readers.Next();
    if (!piece) break;
    if (!running_) {  // a stop click while the piece was read: nothing more is stored
      stop = true;
      readers.GiveBack(piece);
      break;
    }
    ++piecesRead_;
    if (piece->error) {
      readers.Stop();
      std::rethrow_exception(piece->error);
    }
    if (piece->leanUsed && !piece->first && fileScore != 0) {
      piece->scoreBefore = fileScore;
      readers.OwnReader().ScanPiece(*piece);
    }
    if (piece->firstCut > 0 && firstCut == 0) firstCut = lines + piece->firstCut;
    lines += piece->lines;
    fileScore += piece->scoreAdded;
    for (size_t i = 0; i < piece->found; ++i) {
      ScannedRecipe& found = piece->recipes[i];
      FollowOnCheck(scan.book, scan.bookCount);
      ReadResult result = ReadResult::kIncomplete;
      if (found.whole) {
        codedRecord_ = std::string_view(piece->records).substr(found.recordAt, found.recordSize);
        codedIdAt_ = found.idAt;
        coded_ = true;
        result = CommitImportedRecipe(found.format, found.recipe, scan.book);
        coded_ = false;
      } else {
        LogIncompleteRecipe(found.recipe.title);
      }
      CountReadResult(scan, StartOf(found.format), result);
      ShowScanProgress(scan);
      if (scan.failed || !running_ || retrySource_) break;
    }
    if (piece->xmlFound && !scan.failed && running_) {
      scan.xmlFound = true;
      ++scan.xml;
      ShowScanProgress(scan);
    }
    readers.GiveBack(piece);
    // The file before settled: when its recipes were lost, this file is read again.
    if (sourceBehind_) SettleSourceBehind(false);
    stop = scan.failed || scan.xmlFound || !running_ || retrySource_;
  }
  readers.Stop();
  // The line scan goes on where the pieces end (at the file's end when they read it all).
  std::string held;
  if (!stop) held.swap(readers.Held());
  source_.ResumeAfterPieces(std::move(held), lines, firstCut, readers.First(), fileScore);
}

void RecipeImporter::PieceReadersDeleter::operator()(PieceReaders* readers) const {
  delete readers;
}

}  // namespace tav

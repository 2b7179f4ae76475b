// A large file is imported in pieces: reader threads cut it before recipe start lines, one piece
// after the other, and read the pieces side by side, each with a RecipeImporter of its own in
// piece mode (its readers keep the recipes they find instead of storing them). The importer stores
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
// A piece's read takes this much beyond its size: the next start line after it is nearly always
// within, so that one read finds where it ends. When it is not, the read goes on by kCutMore.
constexpr size_t kCutSlack = size_t{4} << 10;
constexpr size_t kCutMore = size_t{16} << 10;
// Pieces beyond one for each reader: the readers go on while the importer pauses.
constexpr unsigned kMorePieces = 10;
// Free pieces that call one more reader to work; fewer than the pieces beyond the readers', so
// that the importer never waits for a reader asleep.
constexpr size_t kWakeSpare = 4;
static_assert(kWakeSpare < kMorePieces);

// Readers beside the importer's own thread: one for each processor free beside it and the sync
// thread (which writes the book back as it grows), at most five (storing in order is then the
// slower part); none where fewer than two would run (the line scan then costs less). Threads beyond
// the free processors take time from other work and give the import none: each switch and each cold
// cache only costs CPU. A test's pieces are read by as many readers as the processors allow.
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

RecipeImporter::PieceSizes RecipeImporter::SetPieces(PieceSizes sizes) {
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
// importer is the importer's own, for reading a piece again). A reader without a piece cuts the
// next one off the file itself: it reads the piece's bytes straight into the piece's buffer (one
// reader at a time, so that the pieces follow each other in the file's order) and then reads the
// piece while the next reader cuts. The importer takes the pieces in the file's order as they
// are read and gives each back once its recipes are stored, so a few pieces' memory serves
// them all; the readers and the pieces serve every file of a run.
class RecipeImporter::PieceReaders {
 public:
  explicit PieceReaders(unsigned threads) {
    for (unsigned i = 0; i <= threads; ++i) readers_.push_back(std::make_unique<RecipeImporter>());
    // Every reader has one while the importer stores one and eight wait read: the pieces after
    // one that a reader is slow on are read on meanwhile, and so are those the importer takes
    // after a pause (a flush, a follow-on book). With fewer the readers wait for room and the
    // importer then for them; more cost memory and gain little.
    for (unsigned i = 0; i < threads + kMorePieces; ++i) spare_.push_back(&pieces_.emplace_back());
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Read(*readers_[i]); });
  }
  // Starts on the file `whole` has open, with the settings it took for it.
  void Begin(RecipeImporter& whole) {
    if (cutting_) Stop();  // the file before ended by an exception: its readers end first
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
      fileSize_ = whole.source_.FileSize();
      at_ = 0;
      target_ = std::min(g_pieceBytes, kEdgePieceBytes);
      cut_ = 0;
      stopped_ = false;
      cutError_ = nullptr;
      cutEnded_ = false;
    }
    begun_ = cutting_ = true;
    work_.notify_one();  // it wakes the others as pieces wait to be cut
  }
  // Pieces in hand are finished.
  ~PieceReaders() {
    if (cutting_) Stop();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  PieceReaders(const PieceReaders&) = delete;
  PieceReaders& operator=(const PieceReaders&) = delete;

  RecipeImporter& OwnReader() { return *readers_.back(); }

  // The next piece of the file, read; nullptr when the file's pieces came to their end (or
  // stopped). The window's messages run while it waits, so a stop click arrives.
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
    bool wake = false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      spare_.push_back(piece);
      wake = ReaderWanted();
    }
    if (wake) work_.notify_one();
  }
  // No more pieces of the file are cut or read; waits until none is in a reader's hands.
  void Stop() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      stopped_ = true;
      read_.wait(lock, [this] { return !cutting_now_ && busy_ == 0; });
      cutEnded_ = true;
    }
    cutting_ = false;
  }
  // Where the line scan goes on after Stop: the start of the file's part no piece took (the
  // file's end when the pieces took it all).
  long long ResumeAt() const { return at_; }
  bool First() const { return cut_ == 0; }

 private:
  // A reader may cut the file's next piece (under the lock).
  bool CanCut() const { return !cutEnded_ && !stopped_ && !cutting_now_ && !spare_.empty(); }
  // A reader waiting for work is woken when free pieces pile up (the readers at work, if any,
  // fall behind the importer) or when few pieces are left ahead of the importer. While the
  // importer is the slower side, a reader woken so cuts and reads the pieces it gave back one
  // after the other and the others sleep on: a wake for each piece would cost both threads a
  // switch. With every reader asleep, fewer free pieces than that leave the importer more than
  // enough read ones; once it has used them up (after a pause of the readers' while it made a
  // follow-on book), each piece it gives back wakes one more.
  bool ReaderWanted() const {
    return idle_ > 0 && CanCut() &&
           (spare_.size() >= kWakeSpare || ordered_.size() <= threads_.size());
  }

  enum class CutEnd {
    kPiece,       // at a start line
    kFileEnd,     // the piece ends the file
    kReadFailed,  // the piece holds what was read before a read failed (the file's reads then
                  // all fail: the line scan after the pieces says so)
    kTooLong,     // no place to cut for too long: no piece, the line scan reads on
  };
  // Reads a piece from `at` of the file into its bytes: up to the first start line after
  // `target` bytes and a copy of that line (`next`: where it begins), or to the file's end.
  CutEnd CutPiece(Piece& piece, long long at, size_t target, size_t& next) {
    std::string& bytes = piece.bytes;
    size_t have = 0, searched = 0;  // no cut before `searched`
    size_t want = target + kCutSlack;
    piece.nextStartAt = std::string::npos;
    for (;;) {
      if (bytes.size() < have + want) bytes.resize(have + want);
      const long long n =
          whole_->source_.ReadFileAt(at + static_cast<long long>(have), bytes.data() + have, want);
      if (n < 0) {
        bytes.resize(have);
        return CutEnd::kReadFailed;
      }
      have += static_cast<size_t>(n);
      if (have > target) {
        const std::string_view read(bytes.data(), have);
        const size_t cut = FindCut(read, std::max(target, searched), searched);
        if (cut != std::string::npos) {
          bytes.resize(read.find('\n', cut) + 1);
          piece.nextStartAt = next = cut;
          return CutEnd::kPiece;
        }
      }
      if (static_cast<size_t>(n) < want) {
        bytes.resize(have);
        return CutEnd::kFileEnd;
      }
      if (have > g_maxPieceBytes) return CutEnd::kTooLong;
      want = kCutMore;
    }
  }

  // A reader's thread: it cuts the next piece when it may, then reads it.
  void Read(RecipeImporter& reader) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The importer (or Stop) is woken once the lock is given up, so that it finds it free.
    bool wakeImporter = false;
    const auto unlock = [&] {
      lock.unlock();
      if (wakeImporter) read_.notify_all();
      wakeImporter = false;
    };
    for (;;) {
      if (quit_ || wakeImporter) {
        unlock();
        if (quit_) return;
        lock.lock();
        continue;
      }
      if (!CanCut()) {
        ++idle_;
        work_.wait(lock);
        --idle_;
        continue;
      }
      Piece& piece = *spare_.back();
      spare_.pop_back();
      cutting_now_ = true;
      const long long at = at_;
      // The first pieces of a file and those at its end are small: the importer starts storing
      // sooner, and the last pieces are read side by side.
      const bool tail = fileSize_ - at < static_cast<long long>(4 * g_pieceBytes);
      const size_t target = tail ? std::min(g_pieceBytes, kEdgePieceBytes) : target_;
      piece.first = cut_ == 0;
      piece.scoreBefore = 0;
      lock.unlock();
      size_t next = 0;
      CutEnd end = CutEnd::kTooLong;
      std::exception_ptr error;
      try {
        end = CutPiece(piece, at, target, next);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      cutting_now_ = false;
      const bool taken = !error && end != CutEnd::kTooLong && !piece.bytes.empty();
      if (error) {
        cutError_ = error;
      } else if (end == CutEnd::kPiece) {
        at_ = at + static_cast<long long>(next);
        target_ = std::min(target_ * 2, g_pieceBytes);
      } else if (end != CutEnd::kTooLong) {
        at_ = at + static_cast<long long>(piece.bytes.size());
      }
      cutEnded_ = cutEnded_ || error || end != CutEnd::kPiece;
      wakeImporter = cutEnded_ || stopped_;  // the importer or Stop may wait for the end
      if (!taken) {
        spare_.push_back(&piece);
        continue;
      }
      ++cut_;
      piece.done = false;
      ordered_.push_back(&piece);
      // The next piece is another reader's to cut while this one is read.
      const bool wakeReader = ReaderWanted();
      const bool scan = !stopped_;
      ++busy_;
      unlock();
      if (wakeReader) work_.notify_one();
      if (scan) {
        try {
          reader.ScanPiece(piece);
        } catch (...) {
          piece.error = std::current_exception();
        }
      } else {
        piece.found = 0;
      }
      lock.lock();
      --busy_;
      piece.done = true;
      // The importer waits for the first piece in the file's order and no other; a wake for a
      // piece behind it would cost both threads a switch for nothing. Stop waits for them all.
      wakeImporter = stopped_ || &piece == ordered_.front();
    }
  }

  RecipeImporter* whole_ = nullptr;
  std::vector<std::unique_ptr<RecipeImporter>> readers_;
  std::deque<Piece> pieces_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  // Readers wait for a piece to cut, the importer (and Stop) for a piece read.
  std::condition_variable work_, read_;
  std::vector<Piece*> spare_;   // free for the next cut
  std::deque<Piece*> ordered_;  // cut, for the importer in the file's order
  // The file's cutting: its size, where the next piece begins, that piece's size, the pieces
  // cut so far.
  long long fileSize_ = 0, at_ = 0;
  size_t target_ = 0;
  int cut_ = 0;
  int idle_ = 0;              // readers waiting for a piece to cut
  int busy_ = 0;              // pieces in readers' hands
  bool cutting_now_ = false;  // a reader reads the next piece off the file
  bool stopped_ = false, quit_ = false;
  bool cutEnded_ = true;  // no more pieces of the file will be cut (none before Begin)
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
  if (size < 0 || static_cast<size_t>(size) < g_minFileBytes || source_.Utf16()) return;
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
      if (!FollowOnCheck(scan.book, scan.bookCount)) {
        scan.failed = true;
        break;
      }
      ReadResult result = ReadResult::kIncomplete;
      if (found.whole) {
        // The head in a recipe of the importer's own, which keeps the title's room.
        REZBLOCK& head = codedHead_;
        head.title = found.title;
        head.recipeIdLow = found.recipeIdLow;
        head.recipeIdHigh = found.recipeIdHigh;
        head.flags = found.flags;
        std::memcpy(head.categories, found.categories, sizeof head.categories);
        codedRecord_ = std::string_view(piece->records).substr(found.recordAt, found.recordSize);
        codedIdAt_ = found.idAt;
        coded_ = true;
        result = CommitImportedRecipe(found.format, head, scan.book);
        coded_ = false;
      } else {
        LogIncompleteRecipe(found.title);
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
  source_.ResumeAfterPieces(readers.ResumeAt(), lines, firstCut, readers.First(), fileScore);
}

void RecipeImporter::PieceReadersDeleter::operator()(PieceReaders* readers) const {
  delete readers;
}

}  // namespace tav

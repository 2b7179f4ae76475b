// The index rebuild of the recipe store: a new index for the current book from its record file.
// The recipes keep the numbers their records carry, so the links to them stay right.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_set>

#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/book_owner_mark.h"
#include "recipedb/book_recovery.h"
#include "recipedb/index_file.h"
#include "recipedb/recipe_store.h"
#include "recipedb/record_file.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/text_tools.h"

namespace tav {

namespace {

std::string Option(int id) {
  return ctx().options ? ctx().options->Str(id) : std::string();
}

// Random access to the record file through a large window that moves forward with the scan.
class ScanWindow {
 public:
  ScanWindow(const RawFile& f, long long size) : f_(f), size_(size), buf_(1 << 20) {}
  long long Size() const { return size_; }
  // The byte at `pos`, -1 past the end.
  int At(long long pos) {
    if (pos < 0 || pos >= size_) return -1;
    if (pos < base_ || pos >= base_ + len_) {
      base_ = pos;
      len_ = f_.ReadAt(pos, buf_.data(), buf_.size());
      if (len_ <= 0) {
        failed_ = failed_ || len_ < 0;
        len_ = 0;
        return -1;
      }
    }
    return static_cast<unsigned char>(buf_[static_cast<size_t>(pos - base_)]);
  }
  // The byte at `pos` without moving the window (a look far ahead, and back to the scan).
  int Peek(long long pos) const {
    if (pos >= base_ && pos < base_ + len_)
      return static_cast<unsigned char>(buf_[static_cast<size_t>(pos - base_)]);
    unsigned char c;
    if (pos < 0 || pos >= size_) return -1;
    const long long got = f_.ReadAt(pos, &c, 1);
    failed_ = failed_ || got < 0;
    return got == 1 ? c : -1;
  }
  // A read error came: what the scan found is not the whole file.
  bool Failed() const { return failed_; }
  int32_t Int32At(long long pos) {
    uint8_t b[4];
    for (int i = 0; i < 4; ++i) {
      const int c = At(pos + i);
      if (c < 0) return -1;
      b[i] = static_cast<uint8_t>(c);
    }
    int32_t v;
    std::memcpy(&v, b, 4);
    return v;
  }

 private:
  const RawFile& f_;
  long long size_;
  std::vector<char> buf_;
  long long base_ = 0, len_ = 0;
  mutable bool failed_ = false;
};

// The identifier of the record at `pos`: the block after the rating list (offset-table entry
// 4) is "A", a 16-bit length of 8, then the high and the low word.
bool RecordIdentifier(ScanWindow& w, long long pos, long long end, int32_t& high, int32_t& low) {
  const int32_t rating = w.Int32At(pos + 11 + 4 * kOffRating);
  if (rating < kRecordHeadSize || pos + rating >= end) return false;
  long long p = pos + rating;
  while (p < end && w.At(p) != 0) ++p;
  ++p;
  if (p + 11 >= end || w.At(p) != 'A') return false;
  high = w.Int32At(p + 3);
  low = w.Int32At(p + 7);
  return true;
}

// The counter of the index being replaced; 1 when it has none that can be read.
int32_t OldCounter(const std::string& indexPath) {
  RawFile f;
  char head[kIndexEntriesPos];
  int32_t counter = 1;
  if (f.Open(indexPath, RawFile::kRead) && f.ReadAt(0, head, sizeof head) == kIndexEntriesPos &&
      CheckBookHeader(std::string_view(head, kBookHeaderSize)))
    std::memcpy(&counter, head + kIndexCounterPos, 4);
  return counter;
}

// Numbers above this are no counter's (damage): such a record gets a new one, and the counter
// stays far from overflowing.
constexpr int32_t kHighestKeptNumber = INT32_MAX / 2;

// Gives the entries their numbers; the counter to go with them.
int32_t KeepRecipeNumbers(std::vector<REZINDEX>& entries, int32_t oldCounter) {
  // Week plans, shopping lists, menus and diaries name a recipe by its number: a record keeps
  // the number it carries when that is one a counter can have handed out and no other record
  // has it. Live records come first, so an old version (deleted) never takes the number of
  // the recipe that replaced it; of two live records the first in the file keeps it, of two
  // deleted ones the last (the newest version of a deleted recipe, which its entry named).
  std::unordered_set<int32_t> taken;
  taken.reserve(entries.size());
  int32_t highest = 0;
  std::vector<size_t> renumber;
  const auto keep = [&](size_t i) {
    const int32_t n = entries[i].number;
    if (n < 1 || n > kHighestKeptNumber || !taken.insert(n).second)
      renumber.push_back(i);
    else
      highest = std::max(highest, n);
  };
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].deleted == 0) keep(i);
  for (size_t i = entries.size(); i-- > 0;)
    if (entries[i].deleted != 0) keep(i);
  // New numbers stand above every number kept and every number handed out before, so a link
  // to a lost recipe never finds another one.
  int32_t next = std::max<int32_t>(1, std::min<int32_t>(oldCounter, kHighestKeptNumber + 1));
  next = std::max(next, highest + 1);
  std::sort(renumber.begin(), renumber.end());  // in file order
  for (const size_t i : renumber) entries[i].number = next++;
  return next;
}

}  // namespace

bool TdbList::RebuildIndex(bool* failureSaid) {
  if (failureSaid) *failureSaid = false;
  const BookOwnerMark owner(BookFilePath("", ".bok"));
  if (RefuseHeldBook(std::string())) {
    if (failureSaid) *failureSaid = true;  // said there
    return false;
  }
  // A failure that leaves the book without the new index is said, and the caller learns it.
  const auto said = [failureSaid](int text, const FileResult& failure) {
    ShowFileError(text, failure);
    if (failureSaid) *failureSaid = true;
  };
  const std::string data = Option(2);
  FinishInterruptedWork(data);
  const std::string indexPath = BookFilePath("", ".idx");
  const std::string recordPath = BookFilePath("", ".bok");
  // The old index stays until the new one is complete; a book without one gets an empty index.
  const bool hadIndex = !FileIsMissing(indexPath);
  // Only after a failure that is said: a book left without an index says so when opened.
  auto emptyIndexWhenMissing = [&] {
    if (!hadIndex) (void)WriteFileAtomic(indexPath, NewIndexBytes());
  };

  RawFile f;
  if (FileResult opened = f.Open(recordPath, RawFile::kRead); !opened) {
    said(50, opened);
    emptyIndexWhenMissing();
    return false;
  }
  ScanWindow w(f, f.Size());
  if (w.At(0) < 0) {
    said(47, FileResult::Failure(recordPath, EIO));
    emptyIndexWhenMissing();
    return false;
  }
  if (w.At(0) != 'T' || w.At(kBookHeaderSize) != '#') {
    // A record file of its header alone holds no recipe: its index is empty.
    if (w.Size() <= kBookHeaderSize) {
      const FileResult written = WriteFileAtomic(indexPath, NewIndexBytes());
      if (!written) said(41, written);
    } else {
      emptyIndexWhenMissing();
    }
    return false;
  }

  const int16_t bookId = CurrentBookIdForEntries();
  std::vector<REZINDEX> entries;
  // Versions of one recipe carry its number and identifier; of two live ones (a save killed
  // before it marked the old record) the later in the file is the newer.
  std::map<std::tuple<int32_t, int32_t, int32_t>, size_t> newest;
  long long pos = kBookHeaderSize;
  while (pos < w.Size()) {
    if (w.At(pos) != '#') {
      ++pos;
      continue;
    }
    const int deleted = w.At(pos + kRecordDeletedPos);
    const int flags = w.At(pos + kRecordFlagsPos);
    const bool looksLikeStart = (deleted == 0 || deleted == 1) &&
                                (flags == 0 || flags == 1 || flags == 128 || flags == 129);
    // A start is trusted only when the length in offset-table entry 0 holds: the record fits the
    // file and ends with its final NUL. So a '#' inside a text never splits a record.
    const int32_t length = looksLikeStart ? w.Int32At(pos + 11) : -1;
    if (length < kMinRecordLength || pos + length > w.Size() || w.Peek(pos + length - 1) != 0) {
      ++pos;
      continue;
    }
    REZINDEX e;
    // The title (cut to 59 bytes when longer), then the ten categories after its NUL.
    const long long end = pos + length;
    long long p = pos + kRecordHeadSize;
    size_t n = 0;
    while (p < end && w.At(p) != 0) {
      if (n < 59) e.title[n++] = static_cast<char>(w.At(p));
      ++p;
    }
    ++p;
    for (int i = 0; i < 10 && p + 1 < end; ++i, p += 2)
      e.categories[i] = static_cast<uint16_t>(w.At(p) | (w.At(p + 1) << 8));
    e.offset = static_cast<int32_t>(pos);
    e.length = length;
    e.bookId = bookId;
    e.deleted = static_cast<uint8_t>(deleted);
    e.flags = static_cast<uint8_t>(flags);
    int32_t idHigh = 0, idLow = 0;
    if (e.deleted == 0 && RecordIdentifier(w, pos, end, idHigh, idLow) && idHigh != 0) {
      const auto key = std::make_tuple(w.Int32At(pos + kRecordNumberPos), idHigh, idLow);
      auto [at, fresh] = newest.try_emplace(key, entries.size());
      if (!fresh) {
        entries[at->second].deleted = 1;
        at->second = entries.size();
      }
    }
    e.number = w.Int32At(pos + kRecordNumberPos);
    entries.push_back(e);
    pos = end;
  }
  (void)f.Close();  // only read
  // The records after a read error would be missing from the new index: the old one stays.
  if (w.Failed()) {
    said(47, FileResult::Failure(recordPath, EIO));
    emptyIndexWhenMissing();
    return false;
  }

  const int32_t counter = KeepRecipeNumbers(entries, OldCounter(indexPath));
  // An index past the ceiling would not open. Past it, the deleted records (old versions and
  // deleted recipes, which stay in the record file as they are) get no entry; when the live
  // recipes alone pass it, the book keeps its index and its record file as they are.
  std::vector<REZINDEX> liveOnly;
  const std::vector<REZINDEX>* indexed = &entries;
  if (static_cast<long long>(entries.size()) > IndexCeilingEntries()) {
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(liveOnly),
                 [](const REZINDEX& e) { return e.deleted == 0; });
    if (static_cast<long long>(liveOnly.size()) > IndexCeilingEntries()) {
      MessageBox(FormatLangText(GetLangText(1275),
                                {NativePath(recordPath), std::to_string(liveOnly.size()),
                                 std::to_string(IndexCeilingEntries())}),
                 GetLangText(15), MB_OK | MB_ICONERROR);
      if (failureSaid) *failureSaid = true;
      emptyIndexWhenMissing();
      return false;
    }
    indexed = &liveOnly;
  }
  std::string bytes = IndexFileHeader();
  bytes.append(reinterpret_cast<const char*>(&counter), 4);
  bytes.append(reinterpret_cast<const char*>(indexed->data()), indexed->size() * sizeof(REZINDEX));
  // The marker commits the renumbering: once the new index is in place, the next open writes
  // its numbers into the records should this process end before it has.
  if (const FileResult begun = BeginRenumber(data, Option(6), bytes); !begun) {
    EndRenumber(data);
    said(41, begun);
    return false;
  }
  const FileResult written = WriteFileAtomic(indexPath, bytes);
  if (written) {
    // The records take their new numbers, and superseded versions their deleted byte. Should
    // that not reach the disk, the marker stays and the next open writes them again.
    if (FileResult applied = ApplyIndexToRecords(recordPath, entries))
      EndRenumber(data);
    else
      ShowFileError(49, applied);
  } else {
    // A write that failed once the new index had its name (its folder did not sync) leaves
    // the new index in place: the marker settles which index the book has, now.
    FinishInterruptedWork(data);
    said(41, written);
  }
  rebuilding_ = true;
  const bool reloaded = ReloadBookIndex();  // what it could not read is said there
  rebuilding_ = false;
  DropSearchEntriesOfBook(bookId_);
  if (bookId != bookId_) DropSearchEntriesOfBook(bookId);
  if (written && !reloaded && failureSaid) *failureSaid = true;
  return written.Ok() && reloaded;
}

}  // namespace tav

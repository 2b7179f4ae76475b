#include "recipedb/recipe_store.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "platform/file_change.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/book_owner_mark.h"
#include "recipedb/book_recovery.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/index_file.h"
#include "recipedb/key_value_list.h"
#include "recipedb/recipe_list_view.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_rewrite.h"
#include "recipedb/record_file.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/text_tools.h"

namespace tav {

TdbList* dbList = nullptr;

namespace {

std::string Option(int id) {
  return ctx().options ? ctx().options->Str(id) : std::string();
}

void Progress(int kind, const std::string& text, int value) {
  if (ctx().progress) ctx().progress->ProgressRelay(kind, text, value);
}

int g_deferredSyncs = 0;
std::vector<std::string>& DeferredPaths() {
  static std::vector<std::string> paths;
  return paths;
}

// A sync that keeps no order between files: at the end of the open DeferredBookSyncs, else now.
FileResult SyncUnordered(RawFile& f) {
  if (g_deferredSyncs == 0) return f.Sync();
  std::vector<std::string>& paths = DeferredPaths();
  if (std::find(paths.begin(), paths.end(), f.DiskName()) == paths.end())
    paths.push_back(f.DiskName());
  return f.IsOpen() ? FileResult() : DiskFailure(f.DiskName(), EBADF);
}

// A read of a book file that failed: the file and the read error, for the message.
FileResult ReadFailure(const std::string& path) {
  return FileResult::Failure(path, EIO);
}

// Where an append put its records: `size`, the record file's size before it; `at`, past every
// record an entry names, also one the file lost the end of (RecordAppendGap).
struct RecordAppend {
  long long size = 0;
  long long at = 0;
};

// `bytes` appended to the open record file and synced, before an entry points at them. Positions
// are 32-bit in the index: the records must end below 2 GB. A failed write leaves the file at its
// old size as far as it can; a record left behind holds deleted 1 and is no recipe.
[[nodiscard]] FileResult AppendRecords(RawFile& records, const std::string& indexPath,
                                       const std::string& recordPath, const std::string& bytes,
                                       RecordAppend& where) {
  where.size = records.Size();
  if (where.size < 0) return FileResult::Failure(recordPath, EIO);
  const std::string gap =
      RecordAppendGap(indexPath, recordPath, where.size, static_cast<long long>(bytes.size()));
  where.at = where.size + static_cast<long long>(gap.size());
  if (where.at + static_cast<long long>(bytes.size()) > INT32_MAX)
    return FileResult::Failure(recordPath, EFBIG);
  FileResult written = gap.empty() ? FileResult() : records.WriteAt(where.size, gap);
  if (written) written = records.WriteAt(where.at, bytes);
  if (written) written = records.Sync();
  if (!written) (void)records.Truncate(where.size);
  return written;
}

// Where an entry is appended: after the last whole entry of the file.
long long AppendPos(const RawFile& f) {
  const long long size = f.Size();
  if (size <= kIndexEntriesPos) return kIndexEntriesPos;
  return IndexEntryPos((size - kIndexEntriesPos) / kIndexEntrySize);
}

}  // namespace

DeferredBookSyncs::DeferredBookSyncs(int failureText) : failureText_(failureText) {
  ++g_deferredSyncs;
}

bool DeferredBookSyncs::Active() {
  return g_deferredSyncs > 0;
}

bool DeferredBookSyncs::Finish() {
  if (finished_) return true;
  finished_ = true;
  if (--g_deferredSyncs > 0) return true;
  FileResult first;  // the first sync that failed, for the message
  for (const std::string& path : DeferredPaths())
    if (FileResult synced = SyncFileAt(path); !synced && first) first = synced;
  DeferredPaths().clear();
  if (!first) ShowFileError(failureText_, first);
  return first.Ok();
}

TdbList::TdbList() = default;
TdbList::~TdbList() = default;

namespace {
// A book's file as its name is written (empty name: the current book).
std::string WrittenBookPath(const std::string& bookName, const char* extension) {
  return bookName.empty() ? Option(7) + extension : Option(2) + bookName + extension;
}
}  // namespace

std::string TdbList::BookFilePath(const std::string& bookName, const char* extension) {
  return FindFileNoCase(WrittenBookPath(bookName, extension));
}

FileResult TdbList::OpenBookFile(RawFile& file, const std::string& bookName,
                                 const char* extension) {
  // The name as written first: no look at the folder for the usual case.
  const std::string written = WrittenBookPath(bookName, extension);
  FileResult opened = file.Open(written, RawFile::kRead);
  if (opened) return opened;
  const std::string found = FindFileNoCase(written);
  return found != written ? file.Open(found, RawFile::kRead) : opened;
}

int16_t TdbList::CurrentBookIdForEntries() const {
  return ctx().books ? ctx().books->GetAktKBookId() : bookId_;
}

std::string TdbList::BookNameOf(int16_t bookId) const {
  if (ctx().books) return ctx().books->GetKBookName(bookId);
  return bookId == bookId_ ? Option(6) : std::string();
}

int TdbList::FindBookIdByName(const std::string& name) const {
  if (ctx().books) return ctx().books->FindKBookId(name);
  return name == Option(6) ? static_cast<uint16_t>(bookId_) : -1;
}

// ---------------------------------------------------------------------------------------------
// The current book on disk

bool TdbList::IsCurrentBook(const std::string& bookName) {
  return bookName.empty() || BookFilePath(bookName, ".bok") == BookFilePath("", ".bok");
}

bool TdbList::IndexMirrorsDisk() const {
  return StampOf(BookFilePath("", ".idx")) == indexStamp_;
}

void TdbList::StampIndex() {
  indexStamp_ = StampOf(BookFilePath("", ".idx"));
}

bool TdbList::FollowDisk() {
  if (IndexMirrorsDisk()) return false;
  (void)ReloadBookIndex();  // an index it cannot read is said by the load, and listed as empty
  return true;
}

bool TdbList::ReadAgainIfChanged(int& position) {
  if (IndexMirrorsDisk()) return true;
  // The recipe the position names in memory, to be found again in the file as it is now.
  const bool named = position >= 0 && position < static_cast<int>(bookIndex_.size());
  const REZINDEX was = named ? bookIndex_[static_cast<size_t>(position)] : REZINDEX();
  // An index that is there but no longer read takes no entry: one appended would follow entries
  // the store does not know.
  const bool read = ReloadBookIndex() || FileIsMissing(BookFilePath("", ".idx"));
  if (!named && read) return true;
  for (size_t i = 0; read && i < bookIndex_.size(); ++i) {
    const REZINDEX& e = bookIndex_[i];
    if (e.number == was.number && e.offset == was.offset && e.length == was.length) {
      position = static_cast<int>(i);
      return true;
    }
  }
  MessageBox(FormatLangText(GetLangText(1141), {Option(6)}), GetLangText(15), MB_OK | MB_ICONERROR);
  return false;
}

void TdbList::HoldBook(const std::string& bookName) {
  heldBooks_.push_back(BookFilePath(bookName, ".bok"));
}

void TdbList::ReleaseBook(const std::string& bookName) {
  const auto held = std::find(heldBooks_.begin(), heldBooks_.end(), BookFilePath(bookName, ".bok"));
  if (held != heldBooks_.end()) heldBooks_.erase(held);
  // What the import appended is shown, and the next entry written goes after it.
  if (IsCurrentBook(bookName)) FollowDisk();
}

bool TdbList::RefuseHeldBook(const std::string& bookName) const {
  if (heldBooks_.empty()) return false;
  const std::string records = BookFilePath(bookName, ".bok");
  if (std::find(heldBooks_.begin(), heldBooks_.end(), records) == heldBooks_.end()) return false;
  MessageBox(FormatLangText(GetLangText(1140), {bookName.empty() ? Option(6) : bookName}),
             GetLangText(15), MB_OK | MB_ICONERROR);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Current book

bool TdbList::ReloadBookIndex() {
  bookIndex_.clear();
  return LoadBookIndex();
}

bool TdbList::LoadBookIndex() {
  const BookOwnerMark owner(WrittenBookPath("", ".bok"));
  const unsigned load = ++indexLoads_;
  const auto overtaken = [&] { return load != indexLoads_; };
  FinishInterruptedWork(Option(2));
  // The cookbook list hands out the ids: a book whose description it could not read has an id
  // for this run there, and the entries must name their book by that same id.
  const int listed = ctx().books ? ctx().books->FindKBookId(Option(6)) : -1;
  int16_t id = 0;
  if (listed >= 0)
    bookId_ = static_cast<int16_t>(static_cast<uint16_t>(listed));
  else
    bookId_ = ReadDescriptionBookId(BookFilePath("", ".inf"), id) ? id : 0;
  const std::string indexPath = BookFilePath("", ".idx");
  // Taken before the read: a change made while it reads is one the book index does not hold.
  indexStamp_ = StampOf(indexPath);
  const int expected = ctx().books ? ctx().books->CountKBookRecipes(BookNameOf(bookId_), false)
                                   : CountIndexEntries(indexPath, false);
  Progress(0, GetLangText(51), expected);
  if (overtaken()) return true;

  indexUnread_ = false;
  indexPastCeiling_ = false;
  RawFile f;
  if (!f.Open(indexPath, RawFile::kRead)) {
    Progress(3, std::string(), 0);
    // An index that is there but cannot be opened is no missing one.
    if (!FileIsMissing(indexPath)) ReportUnreadIndex();
    return false;
  }
  // An earlier build's book past the ceiling opens with the entries below it.
  indexPastCeiling_ = IndexPastCeiling(indexPath);
  if (!indexPastCeiling_ && IndexTooLarge(indexPath)) {
    // Not read at all (said by 1079): nothing is written by position into it, and the rebuild
    // from the record file is offered as for a damaged index.
    Progress(3, std::string(), 0);
    indexUnread_ = true;
    return OfferIndexRebuild();
  }
  char head[kIndexEntriesPos];
  const long long headBytes = f.ReadAt(0, head, sizeof head);
  if (headBytes < 0) {
    Progress(3, std::string(), 0);
    ReportUnreadIndex();  // a read error is no damage: the index is not rebuilt over it
    return false;
  }
  if (headBytes != kIndexEntriesPos || !CheckBookHeader(std::string_view(head, kBookHeaderSize))) {
    Progress(3, std::string(), 0);
    return OfferIndexRebuild();
  }
  std::memcpy(&counter_, head + kIndexCounterPos, 4);
  // Never more of an index past the ceiling than the ceiling's entries.
  const long long size = indexPastCeiling_ ? IndexEntryPos(IndexCeilingEntries()) : f.Size();
  // Room for the entries the file holds and one more, so that the read that finds its end
  // fits too: a list grown past its room would hold twice the index for a moment.
  if (size > kIndexEntriesPos)
    bookIndex_.reserve(bookIndex_.size() +
                       static_cast<size_t>((size - kIndexEntriesPos) / kIndexEntrySize) + 1);
  // Whole entries are read; what follows them is an entry cut short (judged below).
  const bool cutShort = size > kIndexEntriesPos && (size - kIndexEntriesPos) % kIndexEntrySize != 0;
  bool damaged = false;
  const std::string recordPath = BookFilePath("", ".bok");
  long long recordSize = FileSize(recordPath);
  long long recordsEnd = kBookHeaderSize;
  std::vector<std::pair<std::string, std::string>> mended;  // title, kept copy

  // Whole entries in large reads; the progress follows each read.
  constexpr size_t kChunk = 4096;
  long long pos = kIndexEntriesPos;
  RecipeListView* view = ctx().recipeList;
  for (;;) {
    const size_t at = bookIndex_.size();
    // Within the room taken while it lasts; an index that grew meanwhile makes the list grow.
    size_t chunk =
        bookIndex_.capacity() > at ? std::min(kChunk, bookIndex_.capacity() - at) : kChunk;
    if (indexPastCeiling_) {
      chunk = std::min(chunk, static_cast<size_t>((size - pos) / kIndexEntrySize));
      if (chunk == 0) break;
    }
    bookIndex_.resize(at + chunk);
    const long long got = f.ReadAt(pos, bookIndex_.data() + at, chunk * kIndexEntrySize);
    // A read error is no end of the index: the entries read so far stay listed.
    if (got < 0) indexUnread_ = true;
    const size_t whole = got > 0 ? static_cast<size_t>(got / kIndexEntrySize) : 0;
    bookIndex_.resize(at + whole);
    for (size_t i = at; i < bookIndex_.size(); ++i) {
      REZINDEX& e = bookIndex_[i];
      e.bookId = bookId_;
      // An entry that points at no record of the file is not listed (it stays in its place,
      // so positions still mirror the file).
      if (!IndexEntryIsPlausible(e, recordSize)) {
        // The last record cut by its closing NULs only: mended (after a copy), never lost.
        std::string copy;
        if (IndexEntryIsPlausible(e, -1) && MendShortLastRecord(recordPath, e, copy)) {
          recordSize = FileSize(recordPath);
          mended.push_back({std::string(e.title), copy});
          recordsEnd = std::max<long long>(recordsEnd, static_cast<long long>(e.offset) + e.length);
        } else {
          e.deleted = 1;
          damaged = true;
        }
      } else {
        recordsEnd = std::max<long long>(recordsEnd, static_cast<long long>(e.offset) + e.length);
      }
    }
    pos += static_cast<long long>(whole) * kIndexEntrySize;
    Progress(2, std::string(), static_cast<int>(bookIndex_.size()));
    if (view) view->ProcessMessages();
    if (overtaken()) return true;
    if (whole < chunk) break;
  }
  (void)f.Close();  // only read
  // The entries past the ceiling were not read: nothing is written by position into the index.
  if (indexPastCeiling_) indexUnread_ = true;
  // An entry cut short that no live record can have belonged to is an append a lost machine
  // tore: it goes quietly. One that may have held a live recipe (an index cut by hand), or one
  // after entries that point at no record (damage of another kind, kept whole for its copy),
  // is damage.
  if (cutShort && !indexUnread_) {
    if (!damaged && CutEntryHeldNoLiveRecipe(recordPath, bookIndex_)) {
      const bool mirrored = IndexMirrorsDisk();
      CutTornEntry(indexPath, pos);
      if (mirrored) StampIndex();
    } else {
      damaged = true;
    }
  }
  // Records beyond the entries read are only unfinished when every entry was read; one an
  // entry names is the user's, whatever it lacks.
  if (!indexUnread_ && recordSize > recordsEnd) {
    std::vector<int32_t> named;
    named.reserve(bookIndex_.size());
    for (const REZINDEX& e : bookIndex_) named.push_back(e.offset);
    std::sort(named.begin(), named.end());
    CutUnfinishedRecord(recordPath, recordsEnd, named);
  }
  for (const auto& [title, copy] : mended)
    MessageBox(FormatLangText(GetLangText(1266), {NativePath(recordPath), title, copy}),
               GetLangText(17), MB_OK | MB_ICONWARNING);
  Progress(2, std::string(), expected);
  Progress(1, GetLangText(52), 0);
  if (view) view->ProcessMessages();
  if (overtaken()) return true;
  if (view) view->SetCategoryIndex(0);
  FillRecipeList(0);
  Progress(3, std::string(), 0);
  if (indexPastCeiling_) {
    SayIndexPastCeiling(indexPath);
    if (damaged) OfferIndexRebuild();  // the rebuild reads the record file whole
  } else if (indexUnread_)
    ReportUnreadIndex();
  else if (damaged)
    OfferIndexRebuild();
  return true;
}

void TdbList::ReportUnreadIndex() {
  indexUnread_ = true;
  const std::string name = Option(6);
  if (!unreadIndexBooks_.insert(name).second) return;
  MessageBox(FormatLangText(GetLangText(1091), {name}), GetLangText(15), MB_OK | MB_ICONERROR);
}

void TdbList::SayIndexPastCeiling(const std::string& indexPath) {
  if (!pastCeilingBooks_.insert(Option(6)).second) return;
  const long long shown = std::count_if(bookIndex_.begin(), bookIndex_.end(),
                                        [](const REZINDEX& e) { return e.deleted == 0; });
  MessageBox(FormatLangText(GetLangText(1273),
                            {NativePath(indexPath), std::to_string(IndexEntriesInFile(indexPath)),
                             std::to_string(bookIndex_.size()), std::to_string(shown)}),
             GetLangText(17), MB_OK | MB_ICONWARNING);
}

void TdbList::RefuseUnreadIndex() {
  const int text = indexPastCeiling_ ? 1274 : 1091;
  MessageBox(FormatLangText(GetLangText(text), {Option(6)}), GetLangText(15), MB_OK | MB_ICONERROR);
}

bool TdbList::OfferIndexRebuild() {
  const std::string name = Option(6);
  if (rebuilding_ || !damagedIndexBooks_.insert(name).second) return false;
  const std::string text = GetLangText(36) + "\n\n" + FormatLangText(GetLangText(830), {name});
  if (MessageBox(text, GetLangText(17), MB_YESNO | MB_ICONWARNING) != IDYES) return false;
  // The damaged index holds the numbers that lists and plans name: it is kept as a copy (the
  // kernel's, as an index too large to read may be one), and without that copy it stays.
  const std::string index = BookFilePath("", ".idx");
  if (!FileIsMissing(index)) {
    // Never over an older copy: with every name taken there is no copy, and no rebuild.
    const std::string copy = FreeDamagedName(index);
    FileResult copied =
        EntryExists(copy) ? FileResult::Failure(copy, EEXIST) : CopyFileReplacing(index, copy);
    if (!copied) {
      MessageBox(WithFileFailure(FormatLangText(GetLangText(1078), {index}), copied),
                 GetLangText(15), MB_OK);
      return false;
    }
  }
  return RebuildIndex();
}

bool TdbList::FillRecipeList(int filter) {
  RecipeListView* view = ctx().recipeList;
  if (!view) return true;
  view->BeginFill();
  view->ClearRecipeList();
  const std::vector<REZINDEX>& entries = filter >= 0 ? bookIndex_ : searchResult_;
  const uint16_t category = static_cast<uint16_t>(filter);
  for (size_t i = 0; i < entries.size(); ++i) {
    const REZINDEX& e = entries[i];
    if (e.deleted != 0) continue;
    if (filter > 0 && std::find(std::begin(e.categories), std::end(e.categories), category) ==
                          std::end(e.categories))
      continue;
    view->AddRecipeListItem(&e, static_cast<int>(i));
  }
  view->EndFill();
  return true;
}

bool TdbList::GetListEntry(REZINDEX& out, int position) const {
  const bool search = ctx().recipeList && ctx().recipeList->IsSearchMode();
  const std::vector<REZINDEX>& entries = search ? searchResult_ : bookIndex_;
  if (position < 0 || position >= static_cast<int>(entries.size())) return false;
  out = entries[static_cast<size_t>(position)];
  return true;
}

bool TdbList::GetSearchEntry(REZINDEX& out, int position) const {
  if (position < 0 || position >= static_cast<int>(searchResult_.size())) return false;
  out = searchResult_[static_cast<size_t>(position)];
  return true;
}

// ---------------------------------------------------------------------------------------------
// Recipes

bool TdbList::ReadRecordFrom(const RawFile& file, const REZINDEX& entry, REZBLOCK& out,
                             const std::string& bookName) {
  return ReadRecordFrom(file, file.Size(), entry, out, bookName);
}

bool TdbList::ReadRecordFrom(const RawFile& file, long long size, const REZINDEX& entry,
                             REZBLOCK& out, const std::string& bookName) {
  ClearRezBlock(out);
  recordBuffer_.clear();
  if (entry.offset >= kBookHeaderSize && entry.length > 0 && entry.offset < size) {
    // Never more than the file holds, whatever the entry claims.
    const size_t want = static_cast<size_t>(std::min<long long>(entry.length, size - entry.offset));
    recordBuffer_.resize(want);
    const long long got = file.ReadAt(entry.offset, recordBuffer_.data(), want);
    recordBuffer_.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  return DecodeReadRecord(recordBuffer_, out, bookName);
}

bool TdbList::ReadRecordFrom(RecordWindow& window, const REZINDEX& entry, REZBLOCK& out,
                             const std::string& bookName) {
  ClearRezBlock(out);
  std::string_view bytes;
  if (entry.offset >= kBookHeaderSize && entry.length > 0)
    bytes = window.At(entry.offset, static_cast<size_t>(entry.length));
  return DecodeReadRecord(bytes, out, bookName);
}

bool TdbList::DecodeReadRecord(std::string_view bytes, REZBLOCK& out, const std::string& bookName) {
  if (bytes.empty() || bytes[0] != '#') {
    ReportDamagedRecords(bookName);
    return false;
  }
  DecodeRecipeRecord(bytes, out);
  return true;
}

bool RecordWindow::Open(const std::string& path) {
  Release();
  return static_cast<bool>(file_.Open(path, RawFile::kRead));
}

void RecordWindow::Release() {
  start_ = 0;
  std::string().swap(bytes_);
}

std::string_view RecordWindow::At(long long offset, size_t n) {
  constexpr size_t kWindow = 256 * 1024;
  if (offset >= start_ && static_cast<unsigned long long>(offset - start_) + n <= bytes_.size())
    return std::string_view(bytes_).substr(static_cast<size_t>(offset - start_), n);
  const long long size = file_.Size();
  bytes_.clear();
  start_ = offset;
  if (offset >= size) return {};
  // Never more than the file holds, whatever the entry claims.
  bytes_.resize(std::min(std::max(n, kWindow), static_cast<size_t>(size - offset)));
  const long long got = file_.ReadAt(offset, bytes_.data(), bytes_.size());
  bytes_.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return std::string_view(bytes_).substr(0, n);
}

void TdbList::ReportDamagedRecords(const std::string& bookName) {
  const std::string name = bookName.empty() ? Option(6) : bookName;
  if (!damagedRecordBooks_.insert(name).second) return;
  MessageBox(FormatLangText(GetLangText(831), {name}), GetLangText(15), MB_OK | MB_ICONERROR);
}

bool TdbList::ReadRezBlock(const std::string& bookName, const REZINDEX* entry, int position,
                           REZBLOCK& out) {
  ClearRezBlock(out);
  const REZINDEX* e = entry;
  if (bookName.empty() && position != -1) {
    if (position < 0 || position >= static_cast<int>(bookIndex_.size())) return false;
    e = &bookIndex_[static_cast<size_t>(position)];
  }
  if (!e) return false;
  const REZINDEX copy = *e;  // the entry may lie in a vector that a message box lets change
  RawFile f;
  if (FileResult opened = OpenBookFile(f, bookName, ".bok"); !opened) {
    ShowFileError(45, opened);
    return false;
  }
  return ReadRecordFrom(f, copy, out, bookName);
}

long long TdbList::FindInIndexFile(const std::string& path, int32_t number, REZINDEX& found,
                                   bool& usable) {
  int32_t counter = 0;
  std::vector<REZINDEX> entries;
  usable = ReadIndexFile(path, counter, entries);
  if (!usable) return -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].number == number) {
      found = entries[i];
      return static_cast<long long>(i);
    }
  }
  return -1;
}

bool TdbList::ReadRezBlockByKey(int16_t bookId, int32_t number, REZBLOCK& out) {
  if (bookId == bookId_) {
    bool any = false, ok = false;
    for (size_t i = 0; i < bookIndex_.size(); ++i) {
      if (bookIndex_[i].number != number) continue;
      const REZINDEX e = bookIndex_[i];
      any = true;
      ok = ReadRezBlock(std::string(), &e, -1, out);
    }
    if (!any) ClearRezBlock(out);
    return any && ok;
  }
  ClearRezBlock(out);
  const std::string name = BookNameOf(bookId);
  if (name.empty()) return false;
  REZINDEX e;
  bool usable = false;
  if (FindInIndexFile(BookFilePath(name, ".idx"), number, e, usable) < 0) return false;
  return ReadRezBlock(name, &e, -1, out);
}

bool TdbList::ReadIndexEntryByKey(int16_t bookId, int32_t number, REZINDEX& out) {
  if (bookId == bookId_) {
    for (const REZINDEX& e : bookIndex_) {
      if (e.number == number) {
        out = e;
        return true;
      }
    }
    return false;
  }
  const std::string name = BookNameOf(bookId);
  if (name.empty()) return false;
  bool usable = false;
  return FindInIndexFile(BookFilePath(name, ".idx"), number, out, usable) >= 0;
}

FileResult TdbList::CreateBookFile(const std::string& bookName) {
  const BookOwnerMark owner(WrittenBookPath(bookName, ".bok"));
  const std::string path = BookFilePath(bookName, ".bok");
  if (!FileIsMissing(path)) return {};
  // Whole and on the disk with its name before a record goes in.
  FileResult made = WriteNewFile(path, RecordFileHeader());
  if (!made && !FileIsMissing(path)) return {};  // made meanwhile
  return made;
}

bool TdbList::WriteRezBlock(const std::string& bookName, REZBLOCK& recipe, int32_t& offset,
                            int32_t& length) {
  const BookOwnerMark owner(WrittenBookPath(bookName, ".bok"));
  if (RefuseHeldBook(bookName)) return false;
  // A record for a book past the ceiling would get no entry: refused before it is written.
  if (indexPastCeiling_ && IsCurrentBook(bookName)) {
    RefuseUnreadIndex();
    return false;
  }
  if (recipe.recipeIdHigh == 0) GiveNewRecipeId(recipe);
  EncodeRecipeRecord(recipe, recordBuffer_);
  recordBuffer_[kRecordDeletedPos] = 1;  // live once its entry is written
  if (FileResult made = CreateBookFile(bookName); !made) {
    ShowFileError(49, made);
    return false;
  }
  RawFile f;
  const std::string path = BookFilePath(bookName, ".bok");
  if (FileResult opened = f.Open(path, RawFile::kReadWrite); !opened) {
    ShowFileError(49, opened);
    return false;
  }
  // The record is on the disk before an entry points at it.
  RecordAppend where;
  if (FileResult written =
          AppendRecords(f, BookFilePath(bookName, ".idx"), path, recordBuffer_, where);
      !written) {
    ShowFileError(49, written);
    return false;
  }
  if (FileResult closed = f.Close(); !closed) {
    ShowFileError(49, closed);
    return false;
  }
  offset = static_cast<int32_t>(where.at);
  length = static_cast<int32_t>(recordBuffer_.size());
  return true;
}

bool TdbList::WriteRecordFlag(const REZINDEX& entry, int16_t bookId, int which) {
  if (which != 0 && which != 1) return false;
  const std::string name = BookNameOf(bookId);
  const BookOwnerMark owner(WrittenBookPath(name, ".bok"));
  if (!name.empty() && RefuseHeldBook(name)) return false;
  if (name.empty()) {
    ShowError(45);
    return false;
  }
  RawFile f;
  const std::string path = BookFilePath(name, ".bok");
  if (FileResult opened = f.Open(path, RawFile::kReadWrite); !opened) {
    ShowFileError(45, opened);
    return false;
  }
  // The entry must point at a record: a stale position would change some other byte.
  char mark = 0;
  const long long got = entry.offset < 0 ? 0 : f.ReadAt(entry.offset, &mark, 1);
  if (got < 0) {
    ShowFileError(38, ReadFailure(path));
    return false;
  }
  if (got != 1 || entry.offset + kRecordFlagsPos >= f.Size()) {
    ShowError(38);
    return false;
  }
  if (mark != '#') {
    ShowError(48);
    return false;
  }
  const uint8_t byte = which == 0 ? entry.deleted : entry.flags;
  const long long at = entry.offset + kRecordDeletedPos + which;
  uint8_t stored = 0;
  // A byte that already holds the value (an entry writer set it) costs no write and no sync.
  if (f.ReadAt(at, &stored, 1) == 1 && stored == byte) return true;
  FileResult written = f.WriteAt(at, &byte, 1);
  if (written) written = SyncUnordered(f);
  if (written) written = f.Close();
  if (!written) ShowFileError(49, written);
  return written.Ok();
}

// ---------------------------------------------------------------------------------------------
// Index entries

RawFile TdbList::OpenIndexForUpdate(bool create, FileResult& failure) {
  const std::string path = BookFilePath("", ".idx");
  FileResult made;
  if (create || FileIsMissing(path)) {
    made = create ? WriteFileAtomic(path, NewIndexBytes()) : WriteNewFile(path, NewIndexBytes());
    if (made) counter_ = 1;
  }
  RawFile f;
  // An index that could not be made is said by that failure, not by the open's "not there".
  if (FileResult opened = f.Open(path, RawFile::kReadWrite); !opened) {
    failure = made ? opened : made;
    ShowFileError(41, failure);
  }
  return f;
}

int32_t TdbList::NextRecipeNumber(const std::string& bookName) {
  const BookOwnerMark owner(WrittenBookPath(bookName, ".bok"));
  if (RefuseHeldBook(bookName)) return -1;
  if (indexPastCeiling_ && IsCurrentBook(bookName)) {  // no recipe goes in: its index stays
    RefuseUnreadIndex();
    return -1;
  }
  // The counter is no entry: a book index that mirrored the file still does.
  const bool mirrored = IsCurrentBook(bookName) && IndexMirrorsDisk();
  RawFile f;
  char head[kIndexEntriesPos];
  const std::string path = BookFilePath(bookName, ".idx");
  if (FileResult opened = f.Open(path, RawFile::kReadWrite); !opened) {
    ShowFileError(41, opened);
    return -1;
  }
  if (const long long got = f.ReadAt(0, head, sizeof head); got != kIndexEntriesPos) {
    if (got < 0)
      ShowFileError(41, ReadFailure(path));
    else
      ShowError(41);
    return -1;
  }
  int32_t counter;
  std::memcpy(&counter, head + kIndexCounterPos, 4);
  const int32_t next = counter + 1;
  FileResult written = f.WriteAt(kIndexCounterPos, &next, 4);
  if (written) written = f.Close();
  if (!written) {
    ShowFileError(41, written);
    return -1;
  }
  if (mirrored) StampIndex();
  return counter;
}

bool TdbList::WriteIndexEntry(REZINDEX& entry, int position) {
  const BookOwnerMark owner(WrittenBookPath("", ".bok"));
  if (RefuseHeldBook(std::string())) return false;
  if (position != -1 && (position < 0 || position >= static_cast<int>(bookIndex_.size())))
    return false;
  // Positions name entries of the file as the store last knew it.
  if (!ReadAgainIfChanged(position)) return false;
  if (indexUnread_) {
    // Positions in memory mirror the file only as far as it was read: an entry written by
    // them would land on another recipe's.
    RefuseUnreadIndex();
    return false;
  }
  const int16_t current = CurrentBookIdForEntries();
  REZINDEX superseded;
  if (position != -1) {
    const REZINDEX& stored = bookIndex_[static_cast<size_t>(position)];
    entry.number = stored.number;
    entry.rewriteCount = static_cast<uint8_t>(stored.rewriteCount + 1);
    superseded = stored;
  }
  entry.bookId = current;  // every book-index entry carries the book's id
  FileResult unopened;
  RawFile f = OpenIndexForUpdate(false, unopened);
  if (!f.IsOpen()) {
    ShowFileError(37, unopened);
    return false;
  }
  const long long at = position == -1 ? AppendPos(f) : IndexEntryPos(position);
  if (position == -1 && IndexFullSaid(Option(6), at)) return false;
  const bool ordered = position == -1 || superseded.deleted != entry.deleted;
  FileResult written = WriteEntryDurably(f, at, entry, ordered);
  if (written) written = f.Close();
  if (!written) {
    ShowFileError(41, written);
    return false;
  }
  StampIndex();
  MatchRecordToEntry(BookFilePath("", ".bok"), entry, position == -1 ? nullptr : &superseded);
  // Kept in memory only once it is on disk, so a failed write leaves the list as the file is.
  if (position == -1) {
    bookIndex_.push_back(entry);
  } else {
    bookIndex_[static_cast<size_t>(position)] = entry;
    RefreshSearchEntries(entry.bookId, entry.number, entry);
  }
  return true;
}

bool TdbList::UpdateIndexEntryByKey(int16_t bookId, int32_t number, REZINDEX& entry) {
  if (bookId == bookId_) {
    for (size_t i = 0; i < bookIndex_.size(); ++i) {
      if (bookIndex_[i].number != number) continue;
      // A failed write leaves the search result as the file is, as it leaves the book index.
      const bool ok = WriteIndexEntry(entry, static_cast<int>(i));
      if (ok) RefreshSearchEntries(bookId, number, entry);
      return ok;
    }
    return false;
  }
  const std::string name = BookNameOf(bookId);
  const BookOwnerMark owner(WrittenBookPath(name, ".bok"));
  if (!name.empty() && RefuseHeldBook(name)) return false;
  const std::string path = BookFilePath(name, ".idx");
  REZINDEX found;
  bool usable = false;
  const long long position = name.empty() ? -1 : FindInIndexFile(path, number, found, usable);
  if (position < 0) {
    ShowError(40);
    return false;
  }
  entry.number = number;
  entry.rewriteCount = static_cast<uint8_t>(found.rewriteCount + 1);
  RawFile f;
  if (FileResult opened = f.Open(path, RawFile::kReadWrite); !opened) {
    ShowFileError(41, opened);
    return false;
  }
  FileResult written =
      WriteEntryDurably(f, IndexEntryPos(position), entry, found.deleted != entry.deleted);
  if (written) written = f.Close();
  if (!written) {
    ShowFileError(41, written);
    return false;
  }
  MatchRecordToEntry(BookFilePath(name, ".bok"), entry, &found);
  RefreshSearchEntries(bookId, number, entry);
  return true;
}

bool TdbList::AppendIndexEntry(const std::string& bookName, REZINDEX& entry) {
  const BookOwnerMark owner(WrittenBookPath(bookName, ".bok"));
  if (RefuseHeldBook(bookName)) return false;
  // Into the current book, the book index takes the entry where the file does.
  const bool current = IsCurrentBook(bookName);
  const bool mirrored = current && IndexMirrorsDisk() && !indexUnread_;
  RawFile f;
  char head[kIndexEntriesPos];
  // An index too large to be read (said by 1079) takes no entry that no list would show.
  const std::string path = BookFilePath(bookName, ".idx");
  if (IndexTooLarge(path)) {
    ShowError(43);
    return false;
  }
  if (FileResult opened = f.Open(path, RawFile::kReadWrite); !opened) {
    ShowFileError(43, opened);
    return false;
  }
  if (const long long got = f.ReadAt(0, head, sizeof head);
      got != kIndexEntriesPos || !CheckBookHeader(std::string_view(head, kBookHeaderSize))) {
    if (got < 0)
      ShowFileError(43, ReadFailure(path));
    else
      ShowError(43);
    return false;
  }
  if (IndexFullSaid(bookName.empty() ? Option(6) : bookName, AppendPos(f))) return false;
  std::memcpy(&counter_, head + kIndexCounterPos, 4);
  const int id = FindBookIdByName(bookName);
  if (id == -1) {
    ShowError(43);
    return false;
  }
  entry.bookId = static_cast<int16_t>(static_cast<uint16_t>(id));
  // The counter is raised before its number is used, so a number is never handed out twice.
  if (entry.number == -1) {
    const int32_t next = counter_ + 1;
    if (FileResult written = f.WriteAt(kIndexCounterPos, &next, 4); !written) {
      ShowFileError(44, written);
      return false;
    }
    entry.number = counter_;
  }
  const long long at = AppendPos(f);
  FileResult written = WriteEntryDurably(f, at, entry, true);
  if (written) written = f.Close();
  if (!written) {
    ShowFileError(41, written);
    return false;
  }
  // The entry lands right after those in memory only when they were all of the file's.
  if (mirrored && at == IndexEntryPos(static_cast<long long>(bookIndex_.size()))) {
    bookIndex_.push_back(entry);
    bookIndex_.back().bookId = bookId_;
    StampIndex();
  }
  MatchRecordToEntry(BookFilePath(bookName, ".bok"), entry, nullptr);
  return true;
}

FileResult TdbList::WriteEntryDurably(RawFile& index, long long at, const REZINDEX& entry,
                                      bool ordered) {
  REZINDEX before;
  const bool over = at + static_cast<long long>(sizeof before) <= index.Size();
  const bool kept =
      over && index.ReadAt(at, &before, sizeof before) == static_cast<long long>(sizeof before);
  FileResult written = index.WriteAt(at, &entry, sizeof entry);
  if (written) written = ordered ? index.Sync() : SyncUnordered(index);
  if (written) return written;
  // Not on the disk for sure: the file goes back to what the list in memory holds.
  // Best effort on a disk that refused the entry (the caller says it).
  if (!over)
    (void)index.Truncate(at);
  else if (kept)
    (void)index.WriteAt(at, &before, sizeof before);
  return written;
}

void TdbList::MatchRecordToEntry(const std::string& recordPath, const REZINDEX& entry,
                                 const REZINDEX* superseded) {
  // The entry is on the disk, and the index is what a book is opened by: the record follows it
  // (and a record it replaced is marked deleted), so that a rebuild finds the same.
  RawFile f;
  if (!f.Open(recordPath, RawFile::kReadWrite)) return;
  const long long size = f.Size();
  bool wrote = false;
  FileResult ok;
  const auto setDeleted = [&](int32_t offset, uint8_t deleted) {
    char head[kRecordDeletedPos + 1];
    if (offset < kBookHeaderSize || offset + static_cast<long long>(sizeof head) > size ||
        f.ReadAt(offset, head, sizeof head) != static_cast<long long>(sizeof head) ||
        head[0] != '#' || static_cast<uint8_t>(head[kRecordDeletedPos]) == deleted)
      return;
    if (FileResult written = f.WriteAt(offset + kRecordDeletedPos, &deleted, 1); !written && ok)
      ok = written;
    wrote = true;
  };
  setDeleted(entry.offset, entry.deleted);
  if (superseded && superseded->offset != entry.offset && superseded->deleted == 0) {
    // The new version is live on the disk before the old one is marked: written back in the
    // other order, a lost machine would leave a rebuild no live version of the recipe (two live
    // ones it settles, keeping the later).
    if (FileResult synced = wrote ? f.Sync() : FileResult(); !synced && ok) ok = synced;
    setDeleted(superseded->offset, 1);
  }
  if (!wrote) return;
  // The recipe opens as saved; only a rebuild after a lost machine could miss the byte.
  if (ok) ok = SyncUnordered(f);
  if (ok) ok = f.Close();
  // A deletion is made by its entry, on the disk already: said as done, with what the record
  // file did not take.
  if (!ok) ShowFileError(entry.deleted != 0 ? 1292 : 49, ok);
}

bool TdbList::LocateQueued(const std::string& bookName, std::vector<RewrittenRecipe>& queued,
                           std::vector<REZINDEX>& fileEntries) {
  const bool current = bookName.empty();
  // Each recipe's entry where the index holds it now: the same number, record and length.
  const std::vector<REZINDEX>* entries = &bookIndex_;
  if (current) {
    // Read again, the entries are found where they are now; an index not read takes none.
    if (!IndexMirrorsDisk() && !ReloadBookIndex()) {
      MessageBox(FormatLangText(GetLangText(1141), {Option(6)}), GetLangText(15),
                 MB_OK | MB_ICONERROR);
      return false;
    }
    if (indexUnread_) {
      RefuseUnreadIndex();
      return 0;
    }
  } else {
    int32_t counter = 0;
    if (!ReadIndexFile(BookFilePath(bookName, ".idx"), counter, fileEntries)) {
      ShowError(41);
      return false;
    }
    entries = &fileEntries;
  }
  const auto same = [](const REZINDEX& a, const REZINDEX& b) {
    return a.number == b.number && a.offset == b.offset && a.length == b.length;
  };
  std::vector<RewrittenRecipe> kept;
  kept.reserve(queued.size());
  bool gone = false;
  for (RewrittenRecipe& r : queued) {
    const long long count = static_cast<long long>(entries->size());
    long long at = r.position;
    if (at < 0 || at >= count || !same((*entries)[static_cast<size_t>(at)], r.old)) {
      at = -1;
      for (long long i = 0; i < count && at < 0; ++i)
        if (same((*entries)[static_cast<size_t>(i)], r.old)) at = i;
    }
    if (at < 0 || (*entries)[static_cast<size_t>(at)].deleted != 0) {
      gone = true;  // the recipe stays as it was
      continue;
    }
    r.position = at;
    r.old = (*entries)[static_cast<size_t>(at)];
    kept.push_back(r);
  }
  if (gone)
    MessageBox(FormatLangText(GetLangText(1141), {current ? Option(6) : bookName}), GetLangText(15),
               MB_OK | MB_ICONERROR);
  queued.swap(kept);
  std::sort(queued.begin(), queued.end(), [](const RewrittenRecipe& a, const RewrittenRecipe& b) {
    return a.position < b.position;
  });
  return !queued.empty();
}

FileResult TdbList::WriteQueuedEntries(RawFile& index, const std::string& indexPath,
                                       const std::vector<RewrittenRecipe>& kept) {
  // The entries over the old ones, synced once: entries near each other are read and written
  // as one stretch (the old bytes kept to go back to).
  struct Stretch {
    long long at;
    std::string before;
  };
  std::vector<Stretch> stretches;  // as they were, for the way back
  FileResult entered;
  constexpr long long kGap = 256;               // entries between two in one stretch at most
  constexpr long long kStretchEntries = 32768;  // 3.4 MB
  for (size_t a = 0; a < kept.size() && entered;) {
    size_t b = a + 1;
    while (b < kept.size() && kept[b].position - kept[b - 1].position <= kGap &&
           kept[b].position - kept[a].position < kStretchEntries)
      ++b;
    const long long at = IndexEntryPos(kept[a].position);
    std::string bytes(
        static_cast<size_t>((kept[b - 1].position - kept[a].position + 1) * kIndexEntrySize), '\0');
    if (index.ReadAt(at, bytes.data(), bytes.size()) != static_cast<long long>(bytes.size())) {
      entered = ReadFailure(indexPath);
      break;
    }
    stretches.push_back({at, bytes});
    for (size_t k = a; k < b; ++k)
      std::memcpy(bytes.data() + (kept[k].position - kept[a].position) * kIndexEntrySize,
                  &kept[k].entry, kIndexEntrySize);
    entered = index.WriteAt(at, bytes);
    a = b;
  }
  if (entered) entered = index.Sync();
  if (!entered) {
    // Back to the old entries (best effort on a disk that refused them).
    for (const Stretch& stretch : stretches) (void)index.WriteAt(stretch.at, stretch.before);
    (void)index.Sync();
  }
  return entered;
}

void TdbList::TakeQueuedEntries(bool current, const std::vector<RewrittenRecipe>& kept) {
  if (current) {
    StampIndex();
    for (const RewrittenRecipe& r : kept) {
      bookIndex_[static_cast<size_t>(r.position)] = r.entry;
      bookIndex_[static_cast<size_t>(r.position)].bookId = bookId_;
    }
  }
  if (searchResult_.empty()) return;
  std::unordered_map<int64_t, const REZINDEX*> byKey;
  const auto key = [](int16_t book, int32_t number) {
    return (static_cast<int64_t>(book) << 32) | static_cast<uint32_t>(number);
  };
  for (const RewrittenRecipe& r : kept) byKey[key(r.entry.bookId, r.entry.number)] = &r.entry;
  for (REZINDEX& s : searchResult_)
    if (const auto found = byKey.find(key(s.bookId, s.number)); found != byKey.end()) {
      const int16_t book = s.bookId;
      s = *found->second;
      s.bookId = book;
    }
}

FileResult TdbList::MarkQueuedRecordsDeleted(RawFile& records, const std::string& recordPath,
                                             long long size,
                                             const std::vector<RewrittenRecipe>& kept,
                                             std::string& stretch) {
  // The old records, in file order; records near each other read and written as one stretch.
  std::vector<int32_t> olds;
  olds.reserve(kept.size());
  for (const RewrittenRecipe& r : kept)
    if (r.old.offset >= kBookHeaderSize && r.old.offset + kRecordDeletedPos < size)
      olds.push_back(r.old.offset);
  std::sort(olds.begin(), olds.end());
  constexpr long long kNear = 64 * 1024, kStretch = 4 << 20;
  FileResult flagged;
  for (size_t a = 0; a < olds.size() && flagged;) {
    size_t b = a + 1;
    while (b < olds.size() && olds[b] - olds[b - 1] <= kNear && olds[b] - olds[a] < kStretch) ++b;
    const long long from = olds[a];
    stretch.resize(static_cast<size_t>(olds[b - 1] + kRecordDeletedPos + 1 - from));
    if (records.ReadAt(from, stretch.data(), stretch.size()) !=
        static_cast<long long>(stretch.size())) {
      flagged = ReadFailure(recordPath);
      break;
    }
    bool changed = false;
    for (size_t k = a; k < b; ++k) {
      char* head = stretch.data() + (olds[k] - from);
      // The entry must have pointed at a record: a stale position changes no other byte.
      if (head[0] != '#' || head[kRecordDeletedPos] != 0) continue;
      head[kRecordDeletedPos] = 1;
      changed = true;
    }
    if (changed) flagged = records.WriteAt(from, stretch);
    a = b;
  }
  if (flagged) flagged = SyncUnordered(records);
  if (flagged) flagged = records.Close();
  return flagged;
}

int TdbList::StoreRewrittenRecipes(const std::string& bookName, std::string& bytes,
                                   std::vector<RewrittenRecipe>& queued) {
  if (queued.empty()) return 0;
  const BookOwnerMark owner(WrittenBookPath(bookName, ".bok"));
  if (RefuseHeldBook(bookName)) return 0;
  const bool current = bookName.empty();
  const std::string indexPath = BookFilePath(bookName, ".idx");
  const std::string recordPath = BookFilePath(bookName, ".bok");
  std::vector<REZINDEX> fileEntries;  // another book's index as it is on the disk
  // A recipe gone keeps its new record deleted: it is as it was.
  if (!LocateQueued(bookName, queued, fileEntries)) return 0;
  std::vector<RewrittenRecipe>& kept = queued;

  // The new records, deleted, on the disk before an entry points at them.
  RawFile records;
  if (FileResult opened = records.Open(recordPath, RawFile::kReadWrite); !opened) {
    ShowFileError(49, opened);
    return 0;
  }
  RecordAppend where;
  if (FileResult written = AppendRecords(records, indexPath, recordPath, bytes, where); !written) {
    ShowFileError(49, written);
    return 0;
  }
  const long long size = where.size, appendAt = where.at;

  RawFile index;
  if (FileResult opened = index.Open(indexPath, RawFile::kReadWrite); !opened) {
    ShowFileError(41, opened);
    return 0;
  }
  const int16_t id = current ? CurrentBookIdForEntries() : kept.front().entry.bookId;
  for (RewrittenRecipe& r : kept) {
    r.entry.offset = static_cast<int32_t>(appendAt + r.entry.offset);
    r.entry.number = r.old.number;
    r.entry.rewriteCount = static_cast<uint8_t>(r.old.rewriteCount + 1);
    r.entry.deleted = 0;
    r.entry.bookId = id;
  }
  // A failure leaves the old entries, and the new records stay deleted: every recipe of the
  // queue is as it was.
  if (FileResult entered = WriteQueuedEntries(index, indexPath, kept); !entered) {
    ShowFileError(41, entered);
    return 0;
  }
  if (FileResult closed = index.Close(); !closed) ShowFileError(41, closed);  // synced already
  TakeQueuedEntries(current, kept);

  // The new records live and synced before the old ones are marked deleted: a lost machine
  // leaves a rebuild at least one live version of each recipe.
  for (const RewrittenRecipe& r : kept)
    bytes[static_cast<size_t>(r.entry.offset - appendAt) + kRecordDeletedPos] = 0;
  FileResult flagged = records.WriteAt(appendAt, bytes);
  if (flagged) flagged = records.Sync();
  // Written already: the room of `bytes` serves the stretches.
  if (flagged) flagged = MarkQueuedRecordsDeleted(records, recordPath, size, kept, bytes);
  // The recipes open as changed; only a rebuild after a lost machine could miss the bytes.
  if (!flagged) ShowFileError(49, flagged);
  return static_cast<int>(kept.size());
}

int TdbList::DeleteQueuedRecipes(const std::string& bookName,
                                 std::vector<RewrittenRecipe>& queued) {
  if (queued.empty()) return 0;
  const BookOwnerMark owner(WrittenBookPath(bookName, ".bok"));
  if (RefuseHeldBook(bookName)) {
    queued.clear();
    return 0;
  }
  const bool current = bookName.empty();
  const std::string indexPath = BookFilePath(bookName, ".idx");
  const std::string recordPath = BookFilePath(bookName, ".bok");
  std::vector<REZINDEX> fileEntries;
  if (!LocateQueued(bookName, queued, fileEntries)) {
    queued.clear();
    return 0;
  }
  RawFile index;
  FileResult entered = index.Open(indexPath, RawFile::kReadWrite);
  const int16_t id = current ? CurrentBookIdForEntries() : queued.front().entry.bookId;
  for (RewrittenRecipe& r : queued) {
    r.entry = r.old;
    r.entry.deleted = 1;
    r.entry.rewriteCount = static_cast<uint8_t>(r.old.rewriteCount + 1);
    r.entry.bookId = id;
  }
  // The deletions are on the disk before their records or anything that points at the recipes
  // follows; a failure leaves every recipe of the queue as it was.
  if (entered) entered = WriteQueuedEntries(index, indexPath, queued);
  if (!entered) {
    ShowFileError(41, entered);
    queued.clear();
    return 0;
  }
  if (FileResult closed = index.Close(); !closed) ShowFileError(41, closed);  // synced already
  TakeQueuedEntries(current, queued);
  RawFile records;
  std::string stretch;
  FileResult flagged = records.Open(recordPath, RawFile::kReadWrite);
  const long long size = flagged ? records.Size() : 0;
  if (flagged) flagged = MarkQueuedRecordsDeleted(records, recordPath, size, queued, stretch);
  // The deletions are made by their entries: said as done, with what the record file missed.
  if (!flagged) ShowFileError(1292, flagged);
  return static_cast<int>(queued.size());
}

int TdbList::FindIndexEntry(int16_t bookId, int32_t number) const {
  for (size_t i = 0; i < bookIndex_.size(); ++i)
    if (bookIndex_[i].number == number && bookIndex_[i].bookId == bookId)
      return static_cast<int>(i);
  return -1;
}

int TdbList::FindSearchEntry(int16_t bookId, int32_t number) const {
  for (size_t i = 0; i < searchResult_.size(); ++i)
    if (searchResult_[i].number == number && searchResult_[i].bookId == bookId)
      return static_cast<int>(i);
  return -1;
}

void TdbList::RefreshSearchEntries(int16_t bookId, int32_t number, const REZINDEX& entry) {
  for (REZINDEX& s : searchResult_) {
    if (s.bookId != bookId || s.number != number) continue;
    s = entry;
    s.bookId = bookId;
    s.number = number;
  }
}

void TdbList::DropSearchEntriesOfBook(int16_t bookId) {
  std::erase_if(searchResult_, [bookId](const REZINDEX& e) { return e.bookId == bookId; });
}

// ---------------------------------------------------------------------------------------------
// Working key/value list

void TdbList::AddKeyValue(const std::string& key, const std::string& value) {
  keyValues_.push_back({key, value});
}

void TdbList::BuildKeyValueList(std::string& out) const {
  out = BuildKeyValueText(keyValues_);
}

bool TdbList::ParseKeyValueList(const std::string& text) {
  return ParseDbEntries(text, keyValues_);
}

const DBDATAENTRY* TdbList::KeyValueAt(int index) const {
  if (index < 0 || index >= static_cast<int>(keyValues_.size())) return nullptr;
  return &keyValues_[static_cast<size_t>(index)];
}

bool TdbList::LookupKeyValue(const std::string& key, std::string& out) const {
  out.clear();
  for (const DBDATAENTRY& e : keyValues_) {
    if (e.key == key) {
      out = e.value;
      return true;
    }
  }
  return false;
}

}  // namespace tav

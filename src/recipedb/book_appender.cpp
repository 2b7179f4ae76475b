#include "recipedb/book_appender.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "recipedb/cookbook_list.h"
#include "recipedb/import_marker.h"
#include "recipedb/index_file.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "recipedb/record_file.h"
#include "services/context.h"
#include "services/file_failure.h"

namespace tav {

bool BookAppender::Open(const std::string& bookName) {
  Close();
  owner_.emplace(TdbList::BookFilePath(bookName, ".bok"));
  // The index first: a book without a usable index gets no record file either.
  char head[kIndexEntriesPos];
  const int id = ctx().books ? ctx().books->FindKBookId(bookName) : -1;
  const std::string indexPath = TdbList::BookFilePath(bookName, ".idx");
  // The file and the reason, where a file failed: an index not made, not opened or not read.
  FileResult failure;
  bool usable = false;
  if (id != -1) failure = CreateIndexIfMissing(indexPath);
  // An index too large to be read (said by 1079) takes no entry that no list would show.
  if (failure && id != -1 && !IndexTooLarge(indexPath)) {
    failure = index_.Open(indexPath, RawFile::kReadWrite);
    const long long got = failure ? index_.ReadAt(0, head, sizeof head) : 0;
    if (got < 0) failure = FileResult::Failure(indexPath, EIO);
    usable = got == kIndexEntriesPos && CheckBookHeader(std::string_view(head, kBookHeaderSize));
  }
  if (!usable) {
    Close();
    ShowFileError(43, failure);
    return false;
  }
  std::memcpy(&counter_, head + kIndexCounterPos, 4);
  reserved_ = firstNumber_ = counter_;
  raised_ = false;
  bookId_ = static_cast<int16_t>(static_cast<uint16_t>(id));
  // Raised before anything of the import is told (the watched folder's claim names the first
  // number): a recipe saved after a kill never takes it.
  if (FileResult reserved = ReserveNumbers(); !reserved) {
    Close();
    ShowFileError(41, reserved);
    return false;
  }
  // After the last whole entry, as the store appends.
  const long long size = index_.Size();
  entriesEnd_ = entriesAtOpen_ = size <= kIndexEntriesPos
                                     ? kIndexEntriesPos
                                     : IndexEntryPos((size - kIndexEntriesPos) / kIndexEntrySize);
  FileResult records = store_.CreateBookFile(bookName);
  const std::string recordPath = TdbList::BookFilePath(bookName, ".bok");
  dataFolder_ = recordPath.substr(0, recordPath.find_last_of('/') + 1);
  FinishImport(dataFolder_);  // an earlier import's records out first: the end may move
  if (records) records = records_.Open(recordPath, RawFile::kReadWrite);
  if (records && (indexedEnd_ = records_.Size()) < 0)
    records = FileResult::Failure(recordPath, EIO);
  if (!records) {
    Close();
    ShowFileError(49, records);
    return false;
  }
  writtenEnd_ = syncedFrom_ = indexedEnd_;
  name_ = bookName;
  store_.HoldBook(name_);
  // Room for a batch and for the entries of a flush's records (real records are about 1 KB),
  // taken once: grown step by step, every step is fresh memory and a copy. Only what is used is
  // ever touched.
  pendingRecords_.reserve(kBatchBytes + kBatchBytes / 4);
  // The first record goes past every record an entry names, also one the file lost the end of.
  pendingRecords_.clear();
  pendingRecords_.append(RecordAppendGap(indexPath, recordPath, indexedEnd_, 0));
  const auto entries = static_cast<size_t>(std::max<long long>(syncBytes_ / 1024, 64));
  unindexedEntries_.reserve(entries * sizeof(REZINDEX));
  unindexedStarts_.reserve(entries);
  return true;
}

bool BookAppender::Close() {
  const bool flushed = Flush();
  // Numbers reserved and not used are given back (a failure, or a lost machine, only leaves a
  // gap in the numbers).
  if (index_.IsOpen() && raised_)
    (void)index_.WriteAt(kIndexCounterPos, &counter_, 4);  // else only a gap stays
  reserved_ = 0;
  raised_ = false;
  const bool records = records_.Close().Ok();
  const bool index = index_.Close().Ok();
  // Every record written is in the book (none had to be cut off again): the marker has nothing
  // left to guard. Else the next open takes out what a lost machine might bring back.
  if (marked_) {
    if (settled_ && records && index)
      EndImportMarker(dataFolder_);
    else
      LeaveImportMarker();
  }
  marked_ = false;
  settled_ = true;
  const std::string held = std::move(name_);
  name_.clear();
  if (!held.empty()) store_.ReleaseBook(held);
  owner_.reset();
  return flushed && records && index;
}

FileResult BookAppender::ReserveNumbers() {
  const int32_t ahead = counter_ + kNumbersAhead;
  // One more on the disk than the import may use: a recipe saved after a killed import never
  // continues its numbers, so the watched folder's resume tells the import's recipes apart.
  const int32_t onDisk = ahead + 1;
  FileResult written = index_.WriteAt(kIndexCounterPos, &onDisk, 4);
  if (!written) return written;
  reserved_ = ahead;
  raised_ = true;
  return written;
}

bool BookAppender::Append(REZBLOCK& recipe, REZINDEX& entry) {
  return AppendRecord(recipe, entry, {}, 0);
}

bool BookAppender::AppendCoded(REZBLOCK& recipe, REZINDEX& entry, std::string_view record,
                               size_t idAt) {
  return AppendRecord(recipe, entry, record, idAt);
}

bool BookAppender::AppendRecord(REZBLOCK& recipe, REZINDEX& entry, std::string_view record,
                                size_t idAt) {
  lost_ = 0;
  if (!IsOpen()) return false;
  // Never an entry past the ceiling of an index: the book would not open.
  if (IndexFullSaid(name_, entriesEnd_ + static_cast<long long>(unindexedEntries_.size())))
    return false;
  // The counter on disk runs ahead of the numbers used, so a number is never handed out twice;
  // it is raised for a block of numbers at a time and set to the next free one on closing. The
  // sync of the entries takes it along.
  if (counter_ >= reserved_) {
    if (FileResult reserved = ReserveNumbers(); !reserved) {
      ShowFileError(41, reserved);
      return false;
    }
  }
  recipe.number = counter_++;
  if (recipe.recipeIdHigh == 0) GiveNewRecipeId(recipe);
  const size_t start = pendingRecords_.size();
  if (!record.empty()) {
    pendingRecords_.append(record);
    SetRecordNumberAndId(pendingRecords_.data() + start, idAt, recipe);
  } else {
    AppendRecipeRecord(recipe, pendingRecords_);  // coded straight into the batch, live
  }
  const long long at = writtenEnd_ + static_cast<long long>(start);
  // Positions are 32-bit in the index: a record must end below 2 GB.
  if (writtenEnd_ + static_cast<long long>(pendingRecords_.size()) > INT32_MAX) {
    pendingRecords_.resize(start);
    // The records before fit; this one does not.
    if (Flush()) ShowFileError(49, DiskFailure(records_.DiskName(), EFBIG));
    return false;
  }
  entry.number = recipe.number;
  entry.offset = static_cast<int32_t>(at);
  entry.length = static_cast<int32_t>(pendingRecords_.size() - start);
  entry.bookId = bookId_;
  unindexedEntries_.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  unindexedStarts_.push_back(at);
  if ((pendingRecords_.size() < kBatchBytes || WriteOut()) &&
      (writtenEnd_ - indexedEnd_ < syncBytes_ || Flush()))
    return true;
  --lost_;  // this recipe itself is not one of the earlier ones
  return false;
}

bool BookAppender::WriteOut() {
  if (pendingRecords_.empty()) return true;
  // The records go in live: the marker, on the disk first, lets the next open take out those
  // whose entries never reached it.
  if (!marked_) {
    if (!BeginImportMarker(dataFolder_, name_, writtenEnd_,
                           (entriesEnd_ - kIndexEntriesPos) / kIndexEntrySize))
      return DropUnindexed({});  // said why
    marked_ = true;
  }
  FileResult written = records_.WriteAt(writtenEnd_, pendingRecords_);
  if (written) {
    // The disk starts on the batch while the next one is read: the flush's sync then waits for
    // little.
    records_.StartWriteBack(writtenEnd_, static_cast<long long>(pendingRecords_.size()));
    writtenEnd_ += static_cast<long long>(pendingRecords_.size());
    pendingRecords_.clear();
    // The disk's own cache is emptied as the book grows, beside the import: else the first
    // sync after it (the flush, or a follow-on book's files) waits for all of it at once.
    if (writtenEnd_ - syncedFrom_ >= kStartSyncBytes) {
      records_.StartSync();
      syncedFrom_ = writtenEnd_;
    }
    return true;
  }
  // The batch is lost (a full disk); the records written before it still go into the book. Some
  // of it may have been written, live: the marker stays for the next open.
  settled_ = false;
  (void)records_.Truncate(writtenEnd_);  // what stays, the marker takes out at the next open
  pendingRecords_.clear();
  size_t kept = unindexedStarts_.size();
  while (kept > 0 && unindexedStarts_[kept - 1] >= writtenEnd_) --kept;
  const int batch = Pending() - static_cast<int>(kept);
  unindexedStarts_.resize(kept);
  unindexedEntries_.resize(kept * sizeof(REZINDEX));
  if (Flush()) ShowFileError(49, written);  // else the flush has said why
  lost_ += batch;
  return false;
}

BookAppender::FlushStart BookAppender::StartFlush() {
  lost_ = 0;
  const bool joined = JoinBehind();
  if (begunLost_ >= 0) {
    lost_ = begunLost_;
    begunLost_ = -1;
    return FlushStart::kFailed;
  }
  if (!joined) return FlushStart::kFailed;
  if (unindexedStarts_.empty()) return FlushStart::kNothingWaits;
  if (!IsOpen()) {
    DropUnindexed({});
    return FlushStart::kFailed;
  }
  return WriteOut() ? FlushStart::kWritten : FlushStart::kFailed;
}

bool BookAppender::Flush() {
  if (const FlushStart start = StartFlush(); start != FlushStart::kWritten)
    return start == FlushStart::kNothingWaits;
  if (const StepFailure failure = StoreEntries(entriesEnd_, unindexedEntries_); failure.message) {
    // Best effort on a disk that refused the entries (said): the index keeps what it read.
    if (failure.message == 41) (void)index_.Truncate(entriesEnd_);
    return DropUnindexed(failure);  // the records go with their entries
  }
  indexedEnd_ = syncedFrom_ = writtenEnd_;
  entriesEnd_ += static_cast<long long>(unindexedEntries_.size());
  unindexedEntries_.clear();
  unindexedStarts_.clear();
  return true;
}

bool BookAppender::FlushBehind() {
  if (const FlushStart start = StartFlush(); start != FlushStart::kWritten)
    return start == FlushStart::kNothingWaits;
  RunBehind(false);
  return true;
}

void BookAppender::BeginFlush() {
  const FlushStart start = StartFlush();
  if (start == FlushStart::kWritten)
    RunBehind(true);
  else if (start == FlushStart::kFailed)
    begunLost_ = lost_;  // said already; the next flush reports it
}

void BookAppender::RunBehind(bool begun) {
  auto job = std::make_unique<BehindFlush>();
  job->begun = begun;
  job->entries.swap(unindexedEntries_);
  job->entriesAt = entriesEnd_;
  job->recordsFrom = indexedEnd_;
  job->count = Pending();
  // The recipes appended from now on are the next flush's: their entries go after these.
  entriesEnd_ += static_cast<long long>(job->entries.size());
  indexedEnd_ = syncedFrom_ = writtenEnd_;
  unindexedStarts_.clear();
  // Two entry buffers take turns: a fresh one of this size would be a fresh mapping each time.
  unindexedEntries_.swap(spareEntries_);
  unindexedEntries_.clear();
  unindexedEntries_.reserve(job->entries.capacity());
  BehindFlush& j = *job;
  job->thread = std::thread([this, &j] {
    j.failure = StoreEntries(j.entriesAt, j.entries);
    j.done = true;
  });
  behind_ = std::move(job);
}

BookAppender::StepFailure BookAppender::StoreEntries(long long at, const std::string& entries) {
  // The records are on the disk before their entries are written; the entries are on the disk
  // before the flush reports them stored.
  if (FileResult synced = records_.Sync(); !synced) return {49, synced};
  FileResult written = index_.WriteAt(at, entries);
  if (written) written = index_.Sync();
  if (!written) return {41, written};
  return {};
}

bool BookAppender::JoinBehind() {
  if (!behind_) return true;
  const std::unique_ptr<BehindFlush> job = std::move(behind_);
  job->thread.join();
  spareEntries_ = std::move(job->entries);
  if (job->failure.message == 0) {
    if (!job->begun) behindOutcome_ = Behind::kStored;
    return true;
  }
  // Its recipes go, and those appended after them: no record without its entry.
  if (job->failure.message == 41) (void)index_.Truncate(job->entriesAt);  // as in Flush
  entriesEnd_ = job->entriesAt;
  indexedEnd_ = job->recordsFrom;
  DropUnindexed(job->failure);
  if (job->begun) {
    begunLost_ = job->count + lost_;
  } else {
    behindLost_ = job->count;
    behindOutcome_ = Behind::kLost;
  }
  return false;
}

BookAppender::Behind BookAppender::SettleBehind(bool wait, int& lost) {
  lost = 0;
  if (behind_ && !wait && !behind_->done) return Behind::kNone;
  JoinBehind();
  const Behind outcome = behindOutcome_;
  if (outcome == Behind::kLost) lost = behindLost_;
  behindOutcome_ = Behind::kNone;
  behindLost_ = 0;
  return outcome;
}

bool BookAppender::DropUnindexed(const StepFailure& failure) {
  lost_ = Pending();
  // No record without its entry. The cut is not synced: a lost machine may bring the records
  // back, so the marker stays for the next open.
  if (writtenEnd_ > indexedEnd_) settled_ = false;
  if (records_.IsOpen()) (void)records_.Truncate(indexedEnd_);  // see above
  writtenEnd_ = indexedEnd_;
  pendingRecords_.clear();
  unindexedEntries_.clear();
  unindexedStarts_.clear();
  if (failure.message) ShowFileError(failure.message, failure.file);
  return false;
}

}  // namespace tav

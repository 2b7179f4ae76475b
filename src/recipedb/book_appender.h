#pragma once
// Appending many recipes to one book in a row (a bulk import): the book's record and index
// files stay open from Open to Close. Append does what NextRecipeNumber, WriteRezBlock and
// AppendIndexEntry of the recipe store do, with their messages, for many recipes at a time: the
// number counter is raised on disk before its number is used (for a block of numbers at a
// time, the first by Open; Close gives back those not used). Before the first record reaches the
// file, the import's marker is on the disk (import_marker.h); the records are appended live in
// batches of 256 KB; Flush, run for every `syncBytes` of records and by Close, syncs them, then
// writes and syncs their index entries; Close removes the marker. Records whose entries cannot be
// written are cut off the record file again, so a failure leaves no record without its entry, and
// what a killed import or a lost machine leaves the next open takes out by the marker: no record an
// index rebuild would bring back. Each byte is written once; a run of a few MB costs four
// syncs (the marker and its folder, the records, the entries), and a recipe the import counted
// survives a lost machine once the flush that stored it has returned. Beside them, a sync of
// the records is started on the program's sync thread for every MB written (a hint, so that
// the flush finds little left for the disk). The store holds the book from Open to Close, so that
// nothing else writes into it meanwhile, and its book index follows what Close leaves.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/raw_file.h"
#include "recipedb/book_owner_mark.h"
#include "recipedb/index_file.h"
#include "recipedb/recipe_model.h"
#include "recipedb/recipe_store.h"

namespace tav {

class BookAppender {
 public:
  // `syncBytes`: the records written between two flushes (a test makes it small).
  explicit BookAppender(TdbList& store, long long syncBytes = kSyncBytes)
      : store_(store), syncBytes_(syncBytes) {}
  ~BookAppender() { Close(); }
  BookAppender(const BookAppender&) = delete;
  BookAppender& operator=(const BookAppender&) = delete;

  // Opens the named book (its record file and index are made when missing). False after message
  // 49 (record file), 43 (index unusable, or no book of that name) or 41 (its counter could not
  // be raised).
  bool Open(const std::string& bookName);
  // Gives the recipe its number (and an identifier when it has none) and adds its record and
  // the entry, which gets number, position, length and the book id, to those not yet in the
  // book; a full batch is written, and flushed once `syncBytes` wait. False after the store's
  // message (41, 49): nothing of the recipe, nor of the batch it was to join, stays in the book
  // then, nor of the recipes before it when their flush failed too (Lost() says how many
  // recipes went with it).
  [[nodiscard]] bool Append(REZBLOCK& recipe, REZINDEX& entry);
  // The same with the recipe's record coded already (AppendRecipeRecord with `idAt`): only its
  // number and identifier are put in.
  [[nodiscard]] bool AppendCoded(REZBLOCK& recipe, REZINDEX& entry, std::string_view record,
                                 size_t idAt);
  // Puts the recipes appended since the last flush into the book, synced. False after the
  // store's message; they are not in the book then.
  [[nodiscard]] bool Flush();
  // The same with the syncs and the entries on a thread of their own, while more recipes are
  // appended (a run's next file): the records are written here, the flush's outcome is taken
  // by SettleBehind. False, as Flush, when writing them failed. Every other call that needs
  // the book's end settles it first.
  [[nodiscard]] bool FlushBehind();
  // Flush, begun: the records are written here, their syncs and entries run on a thread of
  // their own while the caller does other work (the follow-on book is made). The next call that
  // needs the book's end (Flush, Close, Open) waits for it and reports a failure of it as its
  // own: false, with Lost(); its message is said when the failure is met.
  void BeginFlush();
  // What came of the last FlushBehind, waited for.
  enum class Behind {
    kNone,    // nothing since the outcome was last taken
    kStored,  // its recipes are in the book, synced
    kLost,    // they are not (the store said why), nor any appended after them
  };
  // Waits for the flush behind (when `wait`; else kNone while it runs) and takes its outcome;
  // kLost gives the number of its recipes in `lost`.
  Behind SettleBehind(bool wait, int& lost);
  // A flush behind is under way or its outcome not yet taken.
  bool BehindPending() const { return behind_ != nullptr || behindOutcome_ != Behind::kNone; }
  // Recipes appended before the last failure that went down with it.
  int Lost() const { return lost_; }
  // Recipes appended and not yet flushed.
  int Pending() const { return static_cast<int>(unindexedStarts_.size()); }
  // Writes the batch, syncs and closes; false when that failed (a failed sync is said, message
  // 49) or closing reported a delayed write failure.
  bool Close();

  bool IsOpen() const { return index_.IsOpen(); }
  TdbList& Store() const { return store_; }
  const std::string& BookName() const { return name_; }
  // Where the recipes appended since Open begin: the book's id, the number the first one gets
  // (the ones after it follow on one by one) and the entries the index held before.
  int16_t BookId() const { return bookId_; }
  int32_t FirstNumber() const { return firstNumber_; }
  long long EntriesBefore() const { return (entriesAtOpen_ - kIndexEntriesPos) / kIndexEntrySize; }

 private:
  // A follow-on book of 10,000 recipes (10–13 MB) goes in with the one flush of Close; the
  // entries waiting for a flush take at most 1.7 MB.
  static constexpr long long kSyncBytes = 16 << 20;
  // Raises the counter on the disk for the next block of numbers; the failure when that failed.
  FileResult ReserveNumbers();
  // A step of a flush that failed: its message (0: none failed, or said already) and the file
  // and reason said after it.
  struct StepFailure {
    int message = 0;
    FileResult file;
  };
  // Writes the batch of records (live) to the file, after the import's marker. When that fails,
  // the batch is dropped and the recipes before it are flushed; false then, after the message.
  [[nodiscard]] bool WriteOut();
  // Cuts the records not flushed off the file again and forgets them; false, after the message.
  bool DropUnindexed(const StepFailure& failure);
  // `record` empty: the recipe is coded here.
  [[nodiscard]] bool AppendRecord(REZBLOCK& recipe, REZINDEX& entry, std::string_view record,
                                  size_t idAt);
  // The start of either flush: the flush behind waited for, then the last batch written.
  enum class FlushStart { kNothingWaits, kFailed, kWritten };
  FlushStart StartFlush();
  // The steps of a flush after its records are written: the records synced, then the entries
  // written at `at` and synced. None, or the message of the step that failed (49, 41) with the
  // failure.
  StepFailure StoreEntries(long long at, const std::string& entries);
  // Waits for the flush behind and puts its outcome in place; false when its recipes are lost
  // (and every recipe after them: the records are cut back to where its own began).
  bool JoinBehind();

  // A flush behind: the entries of its recipes, where they go, and the records they name.
  struct BehindFlush {
    std::thread thread;
    std::string entries;
    long long entriesAt = 0, recordsFrom = 0;
    int count = 0;
    bool begun = false;  // by BeginFlush: its outcome is the next flush's
    std::atomic<bool> done{false};
    StepFailure failure;  // a failed step: 49 the records' sync, 41 the entries
  };
  // Starts the syncs and entries of the records written on the thread of `behind_`.
  void RunBehind(bool begun);
  std::unique_ptr<BehindFlush> behind_;
  int begunLost_ = -1;        // the recipes a begun flush lost, until the next flush reports them
  std::string spareEntries_;  // the entry buffer of the flush behind before, for the next one
  Behind behindOutcome_ = Behind::kNone;
  int behindLost_ = 0;

  TdbList& store_;
  long long syncBytes_;
  std::string name_;
  // From Open to Close: the book's files are the owner's to change.
  std::optional<BookOwnerMark> owner_;
  std::string dataFolder_;
  RawFile records_, index_;
  long long indexedEnd_ = 0;  // the end of the records that are in the book
  long long writtenEnd_ = 0;  // the end of the records written: the next one goes here
  long long syncedFrom_ = 0;  // where the records after the last sync started begin
  long long entriesEnd_ = 0;  // where the next entry goes
  static constexpr int32_t kNumbersAhead = 256;
  int32_t counter_ = 0;   // the next number
  int32_t reserved_ = 0;  // numbers below it may be used; the counter on disk is one above it
  bool raised_ = false;   // the counter on disk was raised: Close sets it to the next free number
  int32_t firstNumber_ = 0;
  long long entriesAtOpen_ = kIndexEntriesPos;
  int16_t bookId_ = 0;
  // Records coded and not yet written, at writtenEnd_.
  static constexpr size_t kBatchBytes = 256 * 1024;
  // A sync is started on the sync thread for every MB written (RawFile::StartSync).
  static constexpr long long kStartSyncBytes = 1 << 20;
  std::string pendingRecords_;
  // Of every record not yet flushed: its entry, and where it starts in the file.
  std::string unindexedEntries_;
  std::vector<long long> unindexedStarts_;
  bool marked_ = false;  // the import's marker is on the disk
  bool settled_ = true;  // no record had to be cut off again (that cut is not synced)
  int lost_ = 0;
};

}  // namespace tav

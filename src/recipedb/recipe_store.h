#pragma once
// The recipe store (data module dbList): the current book's index in memory, the search result,
// reading and writing recipes and index entries of any book, the working key/value list and the
// index rebuild. Every failure is reported here (message box, title text 15) and gives false
// (or -1 for numbers); callers do not report it again.
//
// A book has one owner in the process, this store: every path that writes recipes into a book
// (the editor, the list's commands, copy and move, the bulk change, the duplicate search, the
// import window, the clipboard and the watched folder through BookAppender) goes through it, so
// the book index in memory mirrors the current book's index file. An entry is never written by
// position into an index that changed on disk since the store read or wrote it: the store reads
// it again first and writes the same recipe's entry, or refuses (message 1141) when that recipe
// changed there. While an import holds a book, the store writes nothing else into it (1140).
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"
#include "platform/raw_file.h"
#include "recipedb/recipe_model.h"

namespace tav {

struct RewrittenRecipe;

// A record file read in windows of 256 KB, for TdbList::ReadRecordFrom; each window is taken
// anew from the file where a record lies outside the one held.
class RecordWindow {
 public:
  [[nodiscard]] bool Open(const std::string& path);
  bool IsOpen() const { return file_.IsOpen(); }
  const RawFile& File() const { return file_; }
  // Gives the window's memory back; the file stays open.
  void Release();

 private:
  friend class TdbList;
  // The bytes of [offset, offset + n): fewer at the end of the file, none on a read error.
  std::string_view At(long long offset, size_t n);

  RawFile file_;
  long long start_ = 0;  // file position of bytes_
  std::string bytes_;
};

class TdbList {
 public:
  TdbList();
  ~TdbList();
  TdbList(const TdbList&) = delete;
  TdbList& operator=(const TdbList&) = delete;

  // --- current book --------------------------------------------------------------------
  // Empties the book index and loads the current book (option 6). False when no index was read
  // (missing, too large for its record file, unreadable from its start, damaged and not
  // rebuilt; each said but the missing one), so that a caller tells a book it could not open
  // from an empty one. An index past the ceiling (IndexPastCeiling, an earlier build's) is read
  // as far as the ceiling: true, the entries below it listed, message 1273 once per book and
  // session, and the book is not read whole (IndexReadWhole).
  [[nodiscard]] bool ReloadBookIndex();
  // Reads the current book's id and index and fills the recipe list; false without a message
  // when the index is missing. The id is the one the cookbook list has for the book (an id for
  // the run when its description could not be read), else line 2 of its description (0 when
  // that cannot be read). A damaged index (header or counter unreadable, an entry cut
  // short, entries that point at no record) is said once per book and session with message 36
  // and the offer of the rebuild (830); entries that point at no record are kept in memory as
  // deleted, so they are not listed. An index that cannot be read to its end (a read error) is
  // no damage: the entries read are listed, message 1091 says so once per book and session,
  // and until the book is read whole nothing is written by position into its index nor
  // exported from it (IndexReadWhole). Work a killed process left half done is finished first,
  // and a record cut short at the end of the record file is cut off.
  [[nodiscard]] bool LoadBookIndex();
  // Refills the recipe list: 0 every live entry of the book index, > 0 those carrying that
  // category id, < 0 the search result.
  bool FillRecipeList(int filter);
  // The entry at a position of the vector the recipe list shows (search result in search mode).
  bool GetListEntry(REZINDEX& out, int position) const;
  bool GetSearchEntry(REZINDEX& out, int position) const;

  // --- recipes -------------------------------------------------------------------------
  // Reads one recipe: from the named book's record file at the entry, or (name empty) from the
  // current book at book-index `position` (-1: at the entry).
  [[nodiscard]] bool ReadRezBlock(const std::string& bookName, const REZINDEX* entry, int position,
                                  REZBLOCK& out);
  // Reads the recipe with that key from the current or any other book.
  [[nodiscard]] bool ReadRezBlockByKey(int16_t bookId, int32_t number, REZBLOCK& out);
  bool ReadIndexEntryByKey(int16_t bookId, int32_t number, REZINDEX& out);
  // Appends the recipe as a new record (giving it an identifier when it has none) to the named
  // book (empty: the current one); gives the record's position and length. The record goes in
  // with its deleted byte set and becomes live when an entry is written for it (the three
  // entry writers below do that), so that a save killed before its entry was written leaves
  // nothing that an index rebuild would bring back.
  [[nodiscard]] bool WriteRezBlock(const std::string& bookName, REZBLOCK& recipe, int32_t& offset,
                                   int32_t& length);
  // Creates the record file with its header when no file of that name exists.
  // The failure of that, or of the open for it, names the file.
  [[nodiscard]] FileResult CreateBookFile(const std::string& bookName);
  // Writes the entry's deleted byte (which 0) or flags byte (which 1) into its record.
  [[nodiscard]] bool WriteRecordFlag(const REZINDEX& entry, int16_t bookId, int which);

  // --- index entries -------------------------------------------------------------------
  // Each writer brings the deleted byte of the entry's record in line with the entry once the
  // entry is on disk; an entry appended, and one whose deleted byte changes, is on the disk
  // before the writer returns true. A writer that fails changes nothing in memory.
  // Appends (position -1) or writes over the entry at a position of the current book.
  [[nodiscard]] bool WriteIndexEntry(REZINDEX& entry, int position);
  // Writes over the entry with that key in the current or any other book.
  [[nodiscard]] bool UpdateIndexEntryByKey(int16_t bookId, int32_t number, REZINDEX& entry);
  // Appends the entry to the named book's index, handing out a number when it holds -1; into
  // the current book's, the book index in memory takes it too.
  [[nodiscard]] bool AppendIndexEntry(const std::string& bookName, REZINDEX& entry);
  // The named book's next recipe number (the counter is raised); -1 after message 41.
  int32_t NextRecipeNumber(const std::string& bookName);
  int FindIndexEntry(int16_t bookId, int32_t number) const;
  int FindSearchEntry(int16_t bookId, int32_t number) const;

  // --- search result -------------------------------------------------------------------
  void ClearSearchResult() { searchResult_.clear(); }
  void AddSearchEntry(const REZINDEX& entry) { searchResult_.push_back(entry); }
  int CountSearchResult() const { return static_cast<int>(searchResult_.size()); }
  // Drops every search-result entry of a book whose records moved (compression, rebuild).
  void DropSearchEntriesOfBook(int16_t bookId);

  // --- index rebuild -------------------------------------------------------------------
  // Makes the current book's index anew from its record file. Each recipe keeps the number its
  // record carries; a record without a usable one, or whose number a live record earlier in the
  // file (or, for an old version, any live record) has, gets a new number above the others and
  // above the old counter, and the records take the numbers of the new index. False also for a
  // record file that holds no record (its index is then empty); `failureSaid`, when given, is
  // true only when a failure was said and the book keeps its old index.
  [[nodiscard]] bool RebuildIndex(bool* failureSaid = nullptr);

  // --- working key/value list ----------------------------------------------------------
  void ClearKeyValueList() { keyValues_.clear(); }
  void AddKeyValue(const std::string& key, const std::string& value);
  void BuildKeyValueList(std::string& out) const;
  bool ParseKeyValueList(const std::string& text);
  int KeyValueCount() const { return static_cast<int>(keyValues_.size()); }
  const DBDATAENTRY* KeyValueAt(int index) const;
  bool LookupKeyValue(const std::string& key, std::string& out) const;

  // --- the current book on disk ------------------------------------------------------------
  // True while the book index mirrors the current book's index file: the file is as the store
  // last read or wrote it.
  bool IndexMirrorsDisk() const;
  // Reads the current book's index again, and refills the recipe list, when its file changed
  // since the store read or wrote it (another path or program wrote the book); true then.
  bool FollowDisk();
  // How often the current book's index was loaded (for a caller that reloads it once).
  unsigned IndexLoads() const { return indexLoads_; }

  // --- state ---------------------------------------------------------------------------
  int16_t BookId() const { return bookId_; }
  // False after a load of the current book that could not read its index to the end.
  bool IndexReadWhole() const { return !indexUnread_; }
  // Nothing is written into the current book, as its index was not read whole: message 1274
  // when it is past the ceiling, else 1091.
  void RefuseUnreadIndex();
  int32_t Counter() const { return counter_; }
  const std::vector<REZINDEX>& BookIndex() const { return bookIndex_; }
  const std::vector<REZINDEX>& SearchResult() const { return searchResult_; }

  // Paths of a book's files in the data folder (empty name: the current book), found without
  // regard to case.
  static std::string BookFilePath(const std::string& bookName, const char* extension);

  // Reads the record of `entry` from an open record file of the named book (empty: the current
  // one) into `out`, for work that reads many records of one book. A record that cannot be
  // read gives message 831 naming that book, once per book and session; so every caller names
  // the book the file belongs to.
  bool ReadRecordFrom(const RawFile& file, const REZINDEX& entry, REZBLOCK& out,
                      const std::string& bookName);
  // After a ReadRecordFrom of a file: the record was there whole, ending on its final NUL (one
  // cut short reads as far as it holds; copied as it reads, it would become a whole recipe).
  bool LastRecordEndedOnItsNul(const REZINDEX& entry) const {
    return recordBuffer_.size() == static_cast<size_t>(entry.length) && !recordBuffer_.empty() &&
           recordBuffer_.back() == '\0';
  }
  // The same where the caller knows the file's size (a record past it is read as far as the
  // file holds it).
  bool ReadRecordFrom(const RawFile& file, long long fileSize, const REZINDEX& entry, REZBLOCK& out,
                      const std::string& bookName);
  // The same through a window of the book's record file, for work that reads many of its
  // records in file order: the file is read 256 KB at a time, not record by record.
  bool ReadRecordFrom(RecordWindow& window, const REZINDEX& entry, REZBLOCK& out,
                      const std::string& bookName);
  // Message 831 for the named book (empty: the current one), the first time only; also for
  // the searches that scan a record file themselves.
  void ReportDamagedRecords(const std::string& bookName);

 private:
  // The end of both ReadRecordFrom: the bytes read for an entry decoded, or message 831 when
  // they are no record.
  bool DecodeReadRecord(std::string_view bytes, REZBLOCK& out, const std::string& bookName);
  // Opens a book file for reading (the name as written first, then without regard to case).
  static FileResult OpenBookFile(RawFile& file, const std::string& bookName, const char* extension);
  // Index position with that number in another book's index file; -1 when none.
  static long long FindInIndexFile(const std::string& path, int32_t number, REZINDEX& found,
                                   bool& usable);
  void RefreshSearchEntries(int16_t bookId, int32_t number, const REZINDEX& entry);
  // Opens the current book's index for update (creating it when missing or when `create`);
  // a closed file after message 41.
  // `failure` gets the file and the reason of what failed.
  RawFile OpenIndexForUpdate(bool create, FileResult& failure);
  // The book's files are the current book's (names compared as the disk finds them).
  static bool IsCurrentBook(const std::string& bookName);
  // The current book's index file as the book index now mirrors it (after the store's own read
  // or write).
  void StampIndex();
  // Before an entry is written into the current book's index: when the file changed since the
  // store read or wrote it, the index is read again and `position` (unless -1) moves to the
  // same recipe's entry (same number, record and length). False after message 1141 when that
  // recipe changed on disk or is gone; the list then shows the book as it is.
  bool ReadAgainIfChanged(int& position);
  // An import (BookAppender) holds the book from its Open to its Close: meanwhile the store
  // writes nothing into it, since the import appends where it found the book's end. Its close
  // lets the book index follow what it wrote.
  friend class BookAppender;
  // Stores a book's queue of changed recipes (RecipeRewrite, recipedb/recipe_rewrite.h): the
  // records in `bytes` appended as deleted and synced, the entries written over those of the
  // same recipes and synced, the new records made live and synced, the old ones marked deleted.
  // A recipe whose entry changed on disk since it was read keeps its old version (1141); a
  // failure leaves every recipe of the queue as it was (said, 49 or 41). Gives how many
  // recipes were stored.
  friend class RecipeRewrite;
  int StoreRewrittenRecipes(const std::string& bookName, std::string& bytes,
                            std::vector<RewrittenRecipe>& queued);
  // Deletes a book's queued recipes together (RecipeRewrite::QueueDeletion): their entries
  // written over as deleted and synced once, then their records marked deleted. A recipe whose
  // entry changed on disk since it was read stays (1141); a failure leaves every recipe of the
  // queue as it was (said, 41). `queued` keeps the recipes deleted; gives how many.
  int DeleteQueuedRecipes(const std::string& bookName, std::vector<RewrittenRecipe>& queued);
  // The steps both share. LocateQueued finds each queued recipe's entry in the book's index as
  // it is now (the current book's in memory, read again when the file changed; another's read
  // into `fileEntries`), keeps those still there and live (their entry in `old`), in index
  // order, and says 1141 for the others; false when none is left or the index was not read
  // (said).
  bool LocateQueued(const std::string& bookName, std::vector<RewrittenRecipe>& queued,
                    std::vector<REZINDEX>& fileEntries);
  // Writes the queue's entries over the old ones and syncs the index; a failure puts the old
  // ones back (not said).
  static FileResult WriteQueuedEntries(RawFile& index, const std::string& indexPath,
                                       const std::vector<RewrittenRecipe>& kept);
  // The book index (current book) and the search result take the entries written.
  void TakeQueuedEntries(bool current, const std::vector<RewrittenRecipe>& kept);
  // Marks the records the queue's old entries pointed at deleted, syncs (unordered) and closes
  // the file; `stretch` is room to read into.
  static FileResult MarkQueuedRecordsDeleted(RawFile& records, const std::string& recordPath,
                                             long long size,
                                             const std::vector<RewrittenRecipe>& kept,
                                             std::string& stretch);
  void HoldBook(const std::string& bookName);
  void ReleaseBook(const std::string& bookName);
  // True, after message 1140, when an import holds the book (empty name: the current one).
  bool RefuseHeldBook(const std::string& bookName) const;
  int16_t CurrentBookIdForEntries() const;
  // Asks once per book and session whether the damaged index shall be rebuilt (keeping it as
  // "<book>.idx.damaged" first); the result of the rebuild, or false.
  bool OfferIndexRebuild();
  // The current book's index was not read to its end: message 1091, once per book and session.
  void ReportUnreadIndex();
  // Message 1273 for the current book's index past the ceiling, once per book and session: the
  // file, its entries, those read and the recipes listed.
  void SayIndexPastCeiling(const std::string& indexPath);
  // Writes an entry at `at` and syncs the index. False when either failed; the file then holds
  // what it held before (the entry there, or no entry at the end). An `ordered` entry is synced
  // at once, also inside a DeferredBookSyncs: an entry appended (the next one appended must not
  // reach the disk without it) and one that deletes a recipe or brings one back (what points
  // at the recipe, its record's byte, the shopping list, the list, changes only once the index
  // says so on the disk).
  static FileResult WriteEntryDurably(RawFile& index, long long at, const REZINDEX& entry,
                                      bool ordered);
  // The record's deleted byte follows the entry that now points at it (a record is appended
  // as deleted and becomes live only once its entry is written); a live record that the entry
  // pointed at before (`superseded`) is marked deleted. Synced together; a failure is said
  // (message 49), as the entry is in the book all the same.
  static void MatchRecordToEntry(const std::string& recordPath, const REZINDEX& entry,
                                 const REZINDEX* superseded);
  std::string BookNameOf(int16_t bookId) const;
  int FindBookIdByName(const std::string& name) const;

  int16_t bookId_ = 0;
  std::vector<REZINDEX> bookIndex_;
  std::vector<REZINDEX> searchResult_;
  std::vector<DBDATAENTRY> keyValues_;
  int32_t counter_ = 0;
  std::string recordBuffer_;  // one record, reused between reads and writes
  // The batch of a RecipeRewrite, kept between runs: a fresh one of megabytes would cost a
  // page fault for each of its pages at every run.
  std::string rewriteBuffer_;
  std::set<std::string> damagedRecordBooks_;  // said once per session
  std::set<std::string> damagedIndexBooks_;
  std::set<std::string> unreadIndexBooks_;
  bool indexUnread_ = false;
  bool indexPastCeiling_ = false;           // read only as far as the ceiling (IndexPastCeiling)
  std::set<std::string> pastCeilingBooks_;  // said once per session
  FileStamp indexStamp_;  // the current book's index file as the book index mirrors it
  std::vector<std::string> heldBooks_;  // record files of the books an import holds
  bool rebuilding_ = false;
  // Counts the loads of the index: a load that lets window events run (its progress window)
  // may be overtaken by another, and then stops instead of adding its entries to the other's.
  unsigned indexLoads_ = 0;
};

// Work on many recipes in a row (marking, deleting, a bulk change, copying marked recipes):
// while one lives, the store's syncs that keep no order between files (an index entry written
// over one of the same deleted state, a record made live, deleted or marked) wait for its end,
// where each file is synced once. The syncs that keep an order stay where they are: a new
// record's before its entry is written, an appended entry's before the next one, and that of
// an entry that deletes a recipe (or brings it back) before anything that points at the recipe
// follows. A failed sync at the end is said (message 49, or the text its maker names: what the
// work did, as the deletions' 1292).
class DeferredBookSyncs {
 public:
  explicit DeferredBookSyncs(int failureText = 49);
  ~DeferredBookSyncs() { Finish(); }
  DeferredBookSyncs(const DeferredBookSyncs&) = delete;
  DeferredBookSyncs& operator=(const DeferredBookSyncs&) = delete;
  // Syncs the files now (once the outermost one ends); false when a sync failed.
  bool Finish();
  static bool Active();

 private:
  bool finished_ = false;
  int failureText_ = 49;
};

// The program's recipe store, created at start-up (also set as ctx().dbList).
extern TdbList* dbList;

}  // namespace tav

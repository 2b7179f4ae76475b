#include "recipedb/book_compression.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/file_change.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/book_owner_mark.h"
#include "recipedb/book_recovery.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/index_file.h"
#include "recipedb/picture_use.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "recipedb/record_file.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/marker_file.h"
#include "services/options_store.h"
#include "services/registered.h"
#include "services/store_file.h"
#include "services/text_tools.h"

namespace tav {

namespace {

constexpr const char* kTempIndex = "$$$.idx";
constexpr const char* kTempRecords = "$$$.bok";
constexpr const char* kSwapMarker = "$$$.swp";
constexpr size_t kFlushSize = 1 << 20;

// Output written through a buffer, flushed in large blocks at increasing positions.
class BufferedOut {
 public:
  explicit BufferedOut(RawFile& f) : f_(f) {}
  long long Position() const { return written_ + static_cast<long long>(buf_.size()); }
  FileResult Append(const void* data, size_t n) {
    buf_.append(static_cast<const char*>(data), n);
    if (buf_.size() < kFlushSize) return {};
    return Flush();
  }
  FileResult Flush() {
    if (buf_.empty()) return {};
    FileResult written = f_.WriteAt(written_, buf_);
    if (!written) return written;
    written_ += static_cast<long long>(buf_.size());
    buf_.clear();
    return written;
  }

 private:
  RawFile& f_;
  std::string buf_;
  long long written_ = 0;
};

}  // namespace

void FinishPendingSwap(const std::string& dataFolder) {
  const std::string marker = dataFolder + kSwapMarker;
  std::vector<std::string> lines;
  // A marker not read whole stays with both scratch files (a damaged one said): a cut name
  // could name another book.
  if (ReadMarker(marker, lines, 1) != MarkerRead::kWhole) return;
  const std::string& name = lines[0];
  // The marker holds a book's name; anything that would lead out of the data folder (or to
  // the scratch files themselves) is no swap of ours and is dropped.
  const bool plainName =
      name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name != "$$$";
  if (!name.empty() && plainName) {
    // Each rename replaces its target in one step, so finishing twice does no harm.
    const std::string tempIndex = dataFolder + kTempIndex;
    const std::string tempRecords = dataFolder + kTempRecords;
    const BookOwnerMark scratch(tempRecords), owner(BookFileIn(dataFolder, name, ".bok"));
    if (FileExists(tempIndex) && !RenameFile(tempIndex, BookFileIn(dataFolder, name, ".idx")))
      return;
    if (FileExists(tempRecords) && !RenameFile(tempRecords, BookFileIn(dataFolder, name, ".bok")))
      return;
  }
  // A marker left is finished once more at the next start, which does no harm.
  (void)RemoveMarkerDurably(dataFolder, marker);
}

FileResult RemoveMarkerDurably(const std::string& dataFolder, const std::string& marker) {
  // The swapped names are on the disk before the marker goes, and the marker is gone for good
  // before the next compression makes scratch files that an old marker would swap in.
  const std::string folder = DiskPath(dataFolder);
  FileResult done = SyncFolder(folder);
  if (done) done = RemoveFile(marker);
  if (done) done = SyncFolder(folder);
  return done;
}

void BookCompression::FinishReorgRun(bool lexicon) {
  // The result does not matter here: a lexicon that cannot be reorganised stays as it was.
  if (LexiconReorganizer* reorganizer = Registered<LexiconReorganizer>::Get();
      reorganizer && lexicon)
    reorganizer->ReorganizeLexicon(*this);
  // A book whose index cannot be read is said by the load; its list stays empty.
  if (ctx().dbList) (void)ctx().dbList->ReloadBookIndex();
}

void BookCompression::ReorgLogLine(const std::string& text, bool toStatus) {
  if (toStatus) {
    status_ = text;
    OnStatus(text);
  } else {
    logLines_.push_back(text);
    OnLogLine(text);
  }
}

void BookCompression::ClearLog() {
  logLines_.clear();
  status_.clear();
  OnLogCleared();
  OnStatus(status_);
}

namespace {

// One book's compression: where its files lie and what the copy found.
struct BookCopy {
  std::string data, name;
  std::string bookIndex, bookRecords;  // the book's own files, whatever the case of their names
  std::string tempIndex, tempRecords;
  int16_t bookId = 0;
  bool haveId = false;
  int live = 0, total = 0;
  std::vector<long long> copiedAt;        // positions of the copied records in the old file
  std::vector<std::string> keptPictures;  // the picture-folder files the copies name
};

// Scratch files left are made anew, empty, by the next compression.
void RemoveScratchFiles(const BookCopy& c) {
  (void)RemoveFile(c.tempIndex);
  (void)RemoveFile(c.tempRecords);
}

// Opens the book's index and makes the scratch index; false (said) when the book cannot be
// started, and nothing is left behind.
bool StartCopy(const BookCopy& c, RawFile& inIndex, RawFile& outIndex, char* head) {
  if (FileResult made = outIndex.CreateTruncated(c.tempIndex); !made) {
    ShowFileError(230, made);
    return false;
  }
  // An index too large for its record file (said by 1079) is no index to copy.
  const FileResult opened = inIndex.Open(c.bookIndex, RawFile::kRead);
  const long long got =
      opened && !IndexTooLarge(c.bookIndex) ? inIndex.ReadAt(0, head, kIndexEntriesPos) : 0;
  const bool sound =
      got == kIndexEntriesPos && CheckBookHeader(std::string_view(head, kBookHeaderSize));
  if (sound) return true;
  if (!opened)
    ShowFileError(231, opened);
  else if (got < 0)  // a read error is no damage
    ShowFileError(231, FileResult::Failure(c.bookIndex, EIO));
  else
    ShowError(232);
  (void)outIndex.Close();         // nothing was written to it
  (void)RemoveFile(c.tempIndex);  // as RemoveScratchFiles
  return false;
}

// Copies the live records into the scratch files and syncs them; false (said) when anything
// failed, or (not said, `stopped` set) when `goesOn`, asked with the entries copied of all
// before each entry, said no. `progress` gets the counts every 13 entries.
bool CopyLiveRecords(BookCopy& c, RawFile& inIndex, RawFile& outIndex, const char* head,
                     const std::function<void()>& progress,
                     const std::function<bool(long long, long long)>& goesOn, bool& stopped) {
  const long long indexSize = inIndex.Size();
  const long long entries =
      indexSize > kIndexEntriesPos ? (indexSize - kIndexEntriesPos) / kIndexEntrySize : 0;
  long long entriesDone = 0;
  RawFile outRecords;
  if (FileResult made = outRecords.CreateTruncated(c.tempRecords); !made) {
    ShowFileError(233, made);
    return false;
  }
  BufferedOut indexOut(outIndex), recordsOut(outRecords);
  const std::string recordHeader = RecordFileHeader();
  FileResult written = indexOut.Append(head, kIndexEntriesPos);
  if (written) written = recordsOut.Append(recordHeader.data(), recordHeader.size());
  if (!written) {
    ShowFileError(233, written);
    return false;
  }
  TdbList scratchStore;  // decodes records; the program's store keeps its own state
  TdbList& reader = ctx().dbList ? *ctx().dbList : scratchStore;
  RawFile books;
  long long recordSize = -1;
  REZBLOCK recipe;
  std::string record;
  std::vector<REZINDEX> chunk(4096);
  for (long long pos = kIndexEntriesPos;;) {
    const long long got = inIndex.ReadAt(pos, chunk.data(), chunk.size() * kIndexEntrySize);
    if (got < 0) {  // a read error is no end of the index: the copy would lose the rest
      ShowFileError(231, FileResult::Failure(c.bookIndex, EIO));
      return false;
    }
    const size_t whole = static_cast<size_t>(got / kIndexEntrySize);
    for (size_t i = 0; i < whole; ++i) {
      if (!goesOn(entriesDone++, entries)) {
        stopped = true;
        return false;
      }
      REZINDEX e = chunk[i];
      ++c.total;
      if (e.deleted != 0) continue;
      ++c.live;
      if (!books.IsOpen()) {
        if (FileResult opened = books.Open(c.bookRecords, RawFile::kRead); !opened) {
          ShowFileError(45, opened);
          return false;
        }
        recordSize = books.Size();
      }
      // An entry that points at no record is not listed (the book offers the index's rebuild):
      // copied, the bytes it points at would become a recipe. Nor is a record that does not end
      // on its final NUL (a file cut inside it, the gap appended after such a record): copied,
      // what is left of it would become a whole recipe.
      if (!IndexEntryIsPlausible(e, recordSize)) {
        reader.ReportDamagedRecords(c.name);
        return false;
      }
      if (!reader.ReadRecordFrom(books, e, recipe, c.name)) return false;  // said by the reader
      if (!reader.LastRecordEndedOnItsNul(e)) {
        reader.ReportDamagedRecords(c.name);
        return false;
      }
      c.copiedAt.push_back(e.offset);
      for (const REZPICTURE& p : recipe.pictures)
        if (IsPictureFolderFile(p)) c.keptPictures.push_back(p.name);
      recipe.number = e.number;
      EncodeRecipeRecord(recipe, record);
      const long long at = recordsOut.Position();
      written = at + static_cast<long long>(record.size()) > INT32_MAX
                    ? FileResult::Failure(c.tempRecords, EFBIG)
                    : recordsOut.Append(record.data(), record.size());
      if (!written) {
        ShowFileError(233, written);
        return false;
      }
      e.offset = static_cast<int32_t>(at);
      e.length = static_cast<int32_t>(record.size());
      c.total += e.rewriteCount;
      e.rewriteCount = 0;
      if (c.haveId) e.bookId = c.bookId;
      if (written = indexOut.Append(&e, sizeof e); !written) {
        ShowFileError(233, written);
        return false;
      }
      if (c.total % 13 == 0) progress();
    }
    if (whole < chunk.size()) break;
    pos += static_cast<long long>(whole) * kIndexEntrySize;
  }
  // Both scratch files are whole on the disk before the marker can commit them.
  written = indexOut.Flush();
  if (written) written = recordsOut.Flush();
  if (written) written = outIndex.Sync();
  if (written) written = outRecords.Sync();
  if (written) written = outIndex.Close();
  if (written) written = outRecords.Close();
  if (!written) ShowFileError(233, written);
  return written.Ok();
}

// Pictures that only the dropped records (old versions, deleted recipes) name, taken from the
// old file while it is still in place.
std::vector<std::string> PicturesOnlyDroppedRecordsName(BookCopy& c) {
  if (!DirExists(PictureFolder())) return {};
  std::sort(c.copiedAt.begin(), c.copiedAt.end());
  std::vector<std::string> dropped = PicturesOfRecordsBut(c.bookRecords, c.copiedAt);
  const auto kept = PictureNameKeys(c.keptPictures);
  std::erase_if(dropped, [&](const std::string& n) { return kept.contains(UpperCaseAnsi(n)); });
  return dropped;
}

// The swap. The marker commits it: until the marker is on the disk nothing of the book has
// changed; once it is, the next open finishes whatever a crash left of the two renames. The
// marker goes only after the folder holding the renames is synced.
CompressionOutcome SwapIntoPlace(const BookCopy& c) {
  const std::string marker = c.data + kSwapMarker;
  seam::CompressionStep(0);
  // Both scratch files have their names on the disk before the marker can: a marker that met
  // the new record file without the new index would swap the records in under the old index.
  if (FileResult synced = SyncFolder(DiskPath(c.data)); !synced) {
    ShowFileError(233, synced);
    RemoveScratchFiles(c);
    return CompressionOutcome::kFailed;
  }
  if (FileResult written = WriteTextLines(marker, {c.name}); !written) {
    ShowFileError(233, written);
    // A marker in place all the same must be gone for good before its scratch files go: the
    // next open would swap in the one left of them. Where it cannot go, both stay for it.
    if (!FileExists(marker) || RemoveMarkerDurably(c.data, marker)) RemoveScratchFiles(c);
    return CompressionOutcome::kFailed;
  }
  seam::CompressionStep(1);
  const FileResult indexSwapped = RenameFile(c.tempIndex, c.bookIndex);
  seam::CompressionStep(2);
  const FileResult recordsSwapped =
      indexSwapped ? RenameFile(c.tempRecords, c.bookRecords) : indexSwapped;
  seam::CompressionStep(3);
  if (!indexSwapped) {  // nothing was replaced: the book stays as it was
    ShowFileError(233, indexSwapped);
    if (RemoveMarkerDurably(c.data, marker)) RemoveScratchFiles(c);
    return CompressionOutcome::kFailed;
  }
  // A record file that could not be swapped keeps the marker: one more try now, else the next
  // open of a book finishes the swap.
  FileResult settled = recordsSwapped;
  if (recordsSwapped)
    settled = RemoveMarkerDurably(c.data, marker);
  else if (FinishPendingSwap(c.data); !FileExists(marker))
    settled = FileResult();
  if (!settled) {
    MessageBox(WithFileFailure(FormatLangText(GetLangText(1104), {c.name}), settled),
               GetLangText(15), MB_OK | MB_ICONERROR);
    return CompressionOutcome::kNotDurable;
  }
  return CompressionOutcome::kDone;
}

}  // namespace

CompressionOutcome BookCompression::ReorgKBook(const std::string& name) {
  BookCopy c;
  c.data = ctx().options ? ctx().options->Str(2) : std::string();
  c.name = name;
  FinishInterruptedWork(c.data);
  const CompressionRunning running;
  if (!logLines_.empty()) ReorgLogLine(std::string(), false);
  ReorgLogLine("  " + name + ":", false);

  // An earlier swap that stays unfinished (its marker damaged or unreadable) keeps its scratch
  // files, which this copy would write over.
  if (FileExists(c.data + kSwapMarker)) {
    MessageBox(FormatLangText(GetLangText(1153), {name, NativePath(c.data + kSwapMarker)}),
               GetLangText(15), MB_OK | MB_ICONERROR);
    return CompressionOutcome::kNotStarted;
  }
  // A book of the scratch files' name would be overwritten by its own copy.
  if (name == "$$$") {
    ShowError(231);
    return CompressionOutcome::kNotStarted;
  }
  c.haveId = ReadDescriptionBookId(BookFileIn(c.data, name, ".inf"), c.bookId);
  c.bookIndex = BookFileIn(c.data, name, ".idx");
  c.bookRecords = BookFileIn(c.data, name, ".bok");
  c.tempIndex = c.data + kTempIndex;
  c.tempRecords = c.data + kTempRecords;

  RawFile inIndex, outIndex;
  char head[kIndexEntriesPos];
  if (!StartCopy(c, inIndex, outIndex, head)) return CompressionOutcome::kNotStarted;
  const auto counts = [&c] {
    return std::to_string(c.live) + GetLangText(234) + std::to_string(c.total);
  };
  bool stopped = false;
  const bool copied = CopyLiveRecords(
      c, inIndex, outIndex, head, [&] { ReorgLogLine("(" + counts() + ")", true); },
      [this](long long done, long long entries) { return GoesOn(done, entries); }, stopped);
  // Only read; the copy closed the scratch index itself, checked, unless it failed.
  (void)inIndex.Close();
  (void)outIndex.Close();
  if (!stopped) ReorgLogLine(GetLangText(235) + counts() + ".", false);
  ReorgLogLine(std::string(), true);
  if (!copied) {
    RemoveScratchFiles(c);
    return stopped ? CompressionOutcome::kStopped : CompressionOutcome::kFailed;
  }

  const std::vector<std::string> droppedPictures = PicturesOnlyDroppedRecordsName(c);
  const CompressionOutcome outcome = SwapIntoPlace(c);
  if (outcome == CompressionOutcome::kFailed) return outcome;
  // Only now that the compressed book is in place: until then a dropped record may still be
  // what the book opens with. A file that any record of any book names stays.
  if (outcome == CompressionOutcome::kDone) RemovePicturesNoRecordNames(droppedPictures, c.data);

  // The book's records moved: search-result entries of it point at old positions.
  if (ctx().dbList) {
    int16_t id = c.bookId;
    if (!c.haveId && ctx().books) id = static_cast<int16_t>(ctx().books->FindKBookId(name));
    ctx().dbList->DropSearchEntriesOfBook(id);
  }
  return outcome;
}

}  // namespace tav

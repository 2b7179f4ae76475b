#include "recipedb/import_marker.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/process_mark.h"
#include "platform/raw_file.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/book_owner_mark.h"
#include "recipedb/book_recovery.h"
#include "recipedb/index_file.h"
#include "recipedb/record_file.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/marker_file.h"
#include "services/store_file.h"
#include "services/text_tools.h"

namespace tav {

namespace {

// Markers an import of this process holds (one import runs at a time; counted, not named by
// folder, so that no other spelling of a path lets an open settle a running import).
int g_heldMarkers = 0;

// `mark` tells the process apart from a later one of the same id (after a lost machine the id
// is soon handed out again): a marker of a process that is gone never blocks every import.
bool ImportStillRuns(long long pid, const std::string& mark) {
  if (pid == getpid()) return (mark.empty() || mark == ThisProcessMark()) && g_heldMarkers > 0;
  return ProcessStillRuns(pid, mark);
}

// Takes out the records the import left without an entry. True when the book is settled (or the
// marker does not fit it); false when it could not be read or written.
bool SettleImportedRecords(const std::string& recordPath, const std::string& indexPath,
                           long long start, long long entryCount) {
  const WholeFile read =
      ReadWholeFile(indexPath, IndexReadLimit(indexPath), FileKind::kBinary, Expect::kNothing);
  // One that cannot be read now, or is far too large for its book (said by 1079), keeps the
  // marker for the next try.
  if (!SayTooLargeOrOtherEncoding(read)) return false;
  if (!read.Bytes()) return read.Verdict() == ReadVerdict::kMissing;
  const std::string& index = *read.Bytes();
  if (index.size() < static_cast<size_t>(kIndexEntriesPos) ||
      !CheckBookHeader(std::string_view(index).substr(0, kBookHeaderSize)))
    return true;  // no index of the import's: the rebuild is the way back for the whole book
  const long long whole = static_cast<long long>(index.size() - kIndexEntriesPos) / kIndexEntrySize;
  if (whole < entryCount) return true;  // cut back or replaced since
  RawFile f;
  if (!f.Open(recordPath, RawFile::kReadWrite)) return FileIsMissing(recordPath);
  const long long size = f.Size();
  if (size < 0) return false;
  // The records the entries name that reach beyond the start. The import's entries come after
  // the `entryCount` it found, and each of them names a record beyond the start, as does every
  // entry written after them.
  std::map<long long, long long> named;
  long long end = start;
  for (long long i = 0; i < whole; ++i) {
    REZINDEX e;
    std::memcpy(&e, index.data() + IndexEntryPos(i), kIndexEntrySize);
    if (i >= entryCount && e.offset < start)
      return true;  // not the record file the import appended to (compressed since)
    const long long to = static_cast<long long>(e.offset) + e.length;
    if (e.length > 0 && to > start) {
      named[e.offset] = e.length;
      end = std::max(end, std::min(size, to));
    }
  }
  bool ok = true;
  // An entry of the import's cut short (a lost machine wrote back part of the entries' write):
  // its record goes below, so the entry goes too.
  if ((index.size() - kIndexEntriesPos) % kIndexEntrySize != 0) {
    RawFile idx;
    ok = idx.Open(indexPath, RawFile::kReadWrite) && idx.Truncate(IndexEntryPos(whole)) &&
         idx.Sync();
    ok = idx.Close() && ok;
    if (!ok) return false;
  }
  // The import's own cut of its records (made without a sync) may not be on the disk yet: it is
  // synced with whatever is settled here before the marker goes, also when the import's own
  // process settles it (the store reads the book again right after the import).
  if (size <= start) return f.Sync() && f.Close();
  const char deleted = 1;
  for (long long pos = start; pos < end;) {
    auto at = named.upper_bound(pos);
    if (at != named.begin() && std::prev(at)->first == pos) {
      pos += std::prev(at)->second;
      continue;
    }
    // Inside a named record: the walk lost its way. Else only whole records up to the next
    // named one are looked at.
    if (at != named.begin() && std::prev(at)->first + std::prev(at)->second > pos) break;
    const long long limit = at == named.end() ? end : at->first;
    char head[kRecordHeadSize];
    RecipeRecordHead h;
    const long long got = f.ReadAt(pos, head, sizeof head);
    if (got < 0) ok = false;  // unread records may be live: the marker stays
    if (got != kRecordHeadSize || head[0] != '#' ||
        !ReadRecordHead(std::string_view(head, sizeof head), h))
      break;
    const int32_t length = h.offsets.entry[kOffLength];
    char last = 1;
    if (h.deleted > 1 || length < kMinRecordLength || pos + length > limit) break;
    if (f.ReadAt(pos + length - 1, &last, 1) != 1) ok = false;
    if (!ok || last != 0) break;
    if (h.deleted == 0) ok = f.WriteAt(pos + kRecordDeletedPos, &deleted, 1) && ok;
    pos += length;
  }
  // Nothing beyond the last named record belongs to the book.
  if (size > end) ok = f.Truncate(end) && ok;
  ok = f.Sync() && ok;
  return f.Close() && ok;
}

}  // namespace

bool BeginImportMarker(const std::string& dataFolder, const std::string& bookName,
                       long long recordsEnd, long long entryCount) {
  const std::string marker = dataFolder + kImportMarker;
  if (FileExists(marker)) FinishImport(dataFolder);
  if (FileExists(marker)) {
    // Another import's: still running, or cut short and not to be settled now. Said as what it
    // is, naming the book.
    std::vector<std::string> lines;
    long long pid = 0;
    const bool whole = ReadMarker(marker, lines, 4) == MarkerRead::kWhole;
    if (whole && ParseInt(lines[3], pid) &&
        ImportStillRuns(pid, lines.size() > 4 ? lines[4] : std::string())) {
      MessageBox(FormatLangText(GetLangText(1151), {lines[0]}), GetLangText(15),
                 MB_OK | MB_ICONERROR);
      return false;
    }
    // A damaged marker may still name its book whole on its first line.
    if (!whole) {
      const TextLines read = ReadTextLines(marker, kMarkerLimit, Expect::kNothing);
      const std::vector<std::string>* damaged = read.Lines();
      lines.assign(1, damaged && !damaged->empty() ? damaged->front() : std::string());
    }
    MessageBox(FormatLangText(GetLangText(1152), {lines[0], NativePath(marker)}), GetLangText(15),
               MB_OK | MB_ICONERROR);
    return false;
  }
  if (FileResult written =
          WriteTextLines(marker, {bookName, std::to_string(recordsEnd), std::to_string(entryCount),
                                  std::to_string(getpid()), ThisProcessMark()});
      !written) {
    ShowFileError(49, written);
    return false;
  }
  ++g_heldMarkers;
  return true;
}

void EndImportMarker(const std::string& dataFolder) {
  // A marker left only makes the next open look for records without an entry: there are none.
  (void)RemoveFile(dataFolder + kImportMarker);
  LeaveImportMarker();
}

void LeaveImportMarker() {
  if (g_heldMarkers > 0) --g_heldMarkers;
}

void FinishImport(const std::string& dataFolder) {
  const std::string marker = dataFolder + kImportMarker;
  std::vector<std::string> lines;
  // A marker not read whole stays (a damaged one said): its records are never taken out by a
  // start or a count it does not hold.
  if (ReadMarker(marker, lines, 4) != MarkerRead::kWhole) return;
  long long start = 0, count = 0, pid = 0;
  const bool fits = !lines[0].empty() && lines[0] != "$$$" &&
                    lines[0].find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
                    ParseInt(lines[1], start) && ParseInt(lines[2], count) &&
                    ParseInt(lines[3], pid) && start >= kBookHeaderSize && count >= 0;
  if (fits) {
    if (ImportStillRuns(pid, lines.size() > 4 ? lines[4] : std::string())) return;
    const BookOwnerMark owner(BookFileIn(dataFolder, lines[0], ".bok"));
    if (!SettleImportedRecords(BookFileIn(dataFolder, lines[0], ".bok"),
                               BookFileIn(dataFolder, lines[0], ".idx"), start, count))
      return;  // the marker stays for the next try
  }
  (void)RemoveFile(marker);  // one left is settled once more, to the same end
}

}  // namespace tav

#include "recipedb/index_file.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/file_change.h"
#include "platform/file_ops.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/record_file.h"
#include "services/context.h"
#include "services/store_file.h"
#include "services/text_tools.h"

namespace tav {

std::string BookFileIn(const std::string& folder, const std::string& name, const char* extension) {
  return FindFileNoCase(folder + name + extension);
}

std::string NewIndexBytes() {
  std::string bytes = IndexFileHeader();
  const int32_t one = 1;
  bytes.append(reinterpret_cast<const char*>(&one), 4);
  return bytes;
}

FileResult CreateIndexIfMissing(const std::string& path) {
  if (!FileIsMissing(path)) return {};
  // Whole or not at all: an empty index would read as damaged.
  FileResult made = WriteNewFile(path, NewIndexBytes());
  if (!made && !FileIsMissing(path)) return {};  // made meanwhile
  return made;
}

namespace {
long long g_indexCeiling = kIndexCeilingBytes;
}  // namespace

long long IndexCeilingBytes() {
  return g_indexCeiling;
}

void SetIndexCeilingBytes(long long bytes) {
  g_indexCeiling =
      bytes > kIndexEntriesPos && bytes < kIndexCeilingBytes ? bytes : kIndexCeilingBytes;
}

long long IndexCeilingEntries() {
  return (IndexCeilingBytes() - kIndexEntriesPos) / kIndexEntrySize;
}

long long IndexEntriesInFile(const std::string& path) {
  const long long size = FileSize(path);
  return size > kIndexEntriesPos ? (size - kIndexEntriesPos) / kIndexEntrySize : 0;
}

bool IndexFullSaid(const std::string& bookName, long long entriesEnd, long long more) {
  if (entriesEnd + more * kIndexEntrySize <= IndexCeilingBytes()) return false;
  MessageBox(FormatLangText(GetLangText(1364), {bookName, std::to_string(IndexCeilingEntries())}),
             GetLangText(15), MB_OK | MB_ICONERROR);
  return true;
}

long long IndexSizeLimit(long long recordSize) {
  const long long records =
      recordSize > kBookHeaderSize ? (recordSize - kBookHeaderSize) / kMinRecordLength : 0;
  return std::min(std::max(IndexEntryPos(records), kIndexFloorBytes), IndexCeilingBytes());
}

std::string RecordFileOf(const std::string& indexPath) {
  const size_t dot = indexPath.find_last_of('.');
  return FindFileNoCase(indexPath.substr(0, dot) + ".bok");
}

ReadLimit IndexReadLimit(const std::string& indexPath) {
  return ReadLimit(IndexSizeLimit(FileSize(RecordFileOf(indexPath))));
}

bool IndexPastCeiling(const std::string& indexPath) {
  const long long size = FileSize(indexPath);
  if (size <= IndexCeilingBytes()) return false;
  const long long records = FileSize(RecordFileOf(indexPath));
  const long long most =
      records > kBookHeaderSize ? (records - kBookHeaderSize) / kMinRecordLength : 0;
  return size <= std::max(IndexEntryPos(most), kIndexFloorBytes);
}

bool IndexTooLarge(const std::string& indexPath) {
  const long long size = FileSize(indexPath);
  // Most indexes are far below any limit: the record file is looked at only above the floor.
  if (size <= kIndexFloorBytes && size <= IndexCeilingBytes()) return false;
  const long long limit = IndexSizeLimit(FileSize(RecordFileOf(indexPath)));
  if (size <= limit) return false;
  SayFileTooLarge(indexPath, size, limit);
  return true;
}

bool ReadIndexFile(const std::string& path, int32_t& counter, std::vector<REZINDEX>& entries) {
  entries.clear();
  if (IndexTooLarge(path)) return false;
  RawFile f;
  if (!f.Open(path, RawFile::kRead)) return false;
  char head[kIndexEntriesPos];
  const long long got = f.ReadAt(0, head, sizeof head);
  if (got < kBookHeaderSize || !CheckBookHeader(std::string_view(head, kBookHeaderSize)))
    return false;
  if (got < kIndexEntriesPos) return false;
  std::memcpy(&counter, head + kIndexCounterPos, 4);
  const long long size = f.Size();
  const long long count = size > kIndexEntriesPos ? (size - kIndexEntriesPos) / kIndexEntrySize : 0;
  entries.resize(static_cast<size_t>(count));
  const long long bytes =
      f.ReadAt(kIndexEntriesPos, entries.data(), static_cast<size_t>(count) * kIndexEntrySize);
  if (bytes < 0) {  // a read error: the entries read are not the book's
    entries.clear();
    return false;
  }
  entries.resize(static_cast<size_t>(bytes / kIndexEntrySize));
  return true;
}

bool IndexEntryIsPlausible(const REZINDEX& e, long long recordSize) {
  if (e.deleted > 1 || e.title[sizeof e.title - 1] != '\0') return false;
  if (e.offset < kBookHeaderSize || e.length < kMinRecordLength) return false;
  return recordSize < 0 || static_cast<long long>(e.offset) + e.length <= recordSize;
}

std::string RecordAppendGap(const std::string& indexPath, const std::string& recordPath,
                            long long size, long long length) {
  // A record file of this size (and file) whose index names no byte past its end.
  struct Checked {
    unsigned long long device = 0, inode = 0;
    long long size = -1;
  };
  static std::map<std::string, Checked> checked;
  const FileStamp stamp = StampOf(recordPath);
  Checked& known = checked[recordPath];
  std::vector<long long> ends;  // of the records named past the file's end
  if (known.device != stamp.device || known.inode != stamp.inode || known.size != size) {
    // No gap longer than what an append cut short may leave: an entry claiming more is junk.
    constexpr long long kLongestGap = 16 << 20;
    RawFile f;
    if (!IndexTooLarge(indexPath) && f.Open(indexPath, RawFile::kRead)) {
      std::vector<REZINDEX> chunk(4096);
      const long long step = static_cast<long long>(chunk.size()) * kIndexEntrySize;
      for (long long at = kIndexEntriesPos;; at += step) {
        const long long got = f.ReadAt(at, chunk.data(), chunk.size() * kIndexEntrySize);
        const auto whole = static_cast<size_t>(std::max<long long>(got, 0) / kIndexEntrySize);
        for (size_t i = 0; i < whole; ++i) {
          const long long end = static_cast<long long>(chunk[i].offset) + chunk[i].length;
          if (IndexEntryIsPlausible(chunk[i], -1) && end > size && end <= size + kLongestGap)
            ends.push_back(end);
        }
        if (whole < chunk.size()) break;
      }
      (void)f.Close();  // only read
    }
  }
  const long long end = ends.empty() ? size : *std::max_element(ends.begin(), ends.end());
  known = {stamp.device, stamp.inode, end + length};
  // What such a record lost reads as empty fields, as a record cut short does; its last byte
  // is no final NUL, so that no rebuild takes it for whole.
  std::string gap(static_cast<size_t>(end - size), '\0');
  for (const long long at : ends) gap[static_cast<size_t>(at - 1 - size)] = '\xFF';
  return gap;
}

bool CutEntryHeldNoLiveRecipe(const std::string& recordPath, const std::vector<REZINDEX>& entries) {
  RawFile f;
  if (!f.Open(recordPath, RawFile::kRead)) return false;
  std::vector<int32_t> pointedAt;
  pointedAt.reserve(entries.size());
  for (const REZINDEX& e : entries) pointedAt.push_back(e.offset);
  std::sort(pointedAt.begin(), pointedAt.end());
  const long long size = f.Size();
  long long pos = kBookHeaderSize;
  while (pos < size) {
    char head[kRecordHeadSize];
    const long long got = f.ReadAt(pos, head, sizeof head);
    if (got <= 0 || head[0] != '#') return false;
    RecipeRecordHead h;
    // A head cut short is what an unfinished append leaves: never live.
    if (!ReadRecordHead(std::string_view(head, static_cast<size_t>(got)), h)) return true;
    const int32_t length = h.offsets.entry[kOffLength];
    if (h.deleted > 1 || length < kMinRecordLength) return false;
    if (h.deleted == 0 && !std::binary_search(pointedAt.begin(), pointedAt.end(), pos))
      return false;
    pos += length;  // an unfinished last record ends the walk
  }
  return true;
}

bool CutTornEntry(const std::string& indexPath, long long wholeEnd) {
  RawFile f;
  return f.Open(indexPath, RawFile::kReadWrite) && f.Size() > wholeEnd &&
         f.Size() < wholeEnd + kIndexEntrySize && f.Truncate(wholeEnd) && f.Sync() && f.Close();
}

int CountIndexEntries(const std::string& path, bool liveOnly) {
  const long long size = FileSize(path);
  if (size < kIndexEntriesPos) return 0;
  const bool pastCeiling = IndexPastCeiling(path);
  if (!pastCeiling && IndexTooLarge(path)) return 0;
  const long long count =
      pastCeiling ? IndexCeilingEntries() : (size - kIndexEntriesPos) / kIndexEntrySize;
  if (!liveOnly || count == 0) return static_cast<int>(count);
  RawFile f;
  if (!f.Open(path, RawFile::kRead)) return 0;
  // One read of the entries, then one deleted byte (entry byte 74) per entry.
  std::vector<REZINDEX> entries(static_cast<size_t>(count));
  const long long got =
      f.ReadAt(kIndexEntriesPos, entries.data(), entries.size() * kIndexEntrySize);
  if (got < 0) return 0;
  const size_t whole = static_cast<size_t>(got / kIndexEntrySize);
  int live = 0;
  for (size_t i = 0; i < whole; ++i)
    if (entries[i].deleted == 0) ++live;
  return live;
}

bool ReadDescriptionBookId(const std::string& path, int16_t& id) {
  // The id is line 2 by its place. A read error gives no id, not 0; so does a file far over
  // its limit (said by message 1079). In UTF-16 it holds no number: 0, as a NUL line gives.
  const TextLines read =
      ReadTextLines(path, StoreReadLimit(path), LineKind::kAsStored, Expect::kNothing);
  if (read.Verdict() == ReadVerdict::kTooLarge) SayReadVerdict(read, 1131);
  if (read.Verdict() == ReadVerdict::kMissing || read.Unreadable() ||
      read.Verdict() == ReadVerdict::kTooLarge)
    return false;
  const std::vector<std::string>* lines = read.LinesKept();
  const std::string line = lines && lines->size() >= 2 ? (*lines)[1] : std::string();
  id = static_cast<int16_t>(static_cast<uint16_t>(ReadLong(line.substr(0, 198))));
  return true;
}

}  // namespace tav

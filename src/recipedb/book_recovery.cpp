#include "recipedb/book_recovery.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "recipedb/book_compression.h"
#include "recipedb/book_owner_mark.h"
#include "recipedb/import_marker.h"
#include "recipedb/index_file.h"
#include "recipedb/key_value_list.h"
#include "recipedb/record_file.h"
#include "services/context.h"
#include "services/marker_file.h"
#include "services/options_store.h"
#include "services/store_file.h"

namespace tav {

namespace {

constexpr const char* kRenumberMarker = "$$$.ren";
// A record cut short is never longer than this; a longer tail is left to the rebuild.
constexpr long long kLongestTail = 16 << 20;
int g_compressions = 0;

std::string Checksum(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// A book name that stays inside the data folder.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "$$$" &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void FinishRenumber(const std::string& dataFolder) {
  const std::string marker = dataFolder + kRenumberMarker;
  std::vector<std::string> lines;
  // A marker not read whole stays (a damaged one said): the records never take numbers it does
  // not commit.
  if (ReadMarker(marker, lines, 2) != MarkerRead::kWhole) return;
  if (PlainName(lines[0])) {
    std::string index;
    // Only the index the rebuild wrote gives its numbers; with the old one still in place the
    // records were never touched. One far too large for its book is no index the rebuild wrote,
    // and is not read into memory.
    const std::string indexPath = BookFileIn(dataFolder, lines[0], ".idx");
    const WholeFile indexRead =
        ReadWholeFile(indexPath, IndexReadLimit(indexPath), FileKind::kBinary, Expect::kNothing);
    SayTooLargeOrOtherEncoding(indexRead);
    // An index that cannot be read now may be the one the rebuild wrote: the marker stays.
    if (indexRead.Unreadable()) return;
    const std::string* bytes = indexRead.Bytes();
    if (bytes && Checksum(*bytes) == lines[1] &&
        bytes->size() >= static_cast<size_t>(kIndexEntriesPos)) {
      const std::string& index = *bytes;
      const BookOwnerMark owner(indexPath);
      const size_t count = (index.size() - kIndexEntriesPos) / kIndexEntrySize;
      std::vector<REZINDEX> entries(count);
      std::memcpy(entries.data(), index.data() + kIndexEntriesPos, count * kIndexEntrySize);
      if (!ApplyIndexToRecords(BookFileIn(dataFolder, lines[0], ".bok"), entries))
        return;  // the marker stays for the next try
    }
  }
  (void)RemoveFile(marker);  // one left is applied once more at the next start, to the same end
}

// ".BOK" and ".bok" alike: a book copied from Windows keeps its files' spelling.
bool SameExtension(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Whether the rename marker's lines are all its writer wrote: each file takes the new book name
// with its own extension, and every book file still under the old name is listed (the rename
// lists each one the book had; one left out means lines went missing at a line end).
bool RenameMarkerFits(const std::string& dataFolder, const std::vector<std::string>& lines) {
  if (lines.size() % 2 != 0) return false;
  for (size_t i = 2; i + 1 < lines.size(); i += 2) {
    const std::string& from = lines[i];
    const std::string& to = lines[i + 1];
    const size_t dot = from.rfind('.');
    if (dot == std::string::npos || to.size() != lines[1].size() + from.size() - dot ||
        to.compare(0, lines[1].size(), lines[1]) != 0 ||
        !SameExtension(from.substr(dot), to.substr(lines[1].size())))
      return false;
  }
  for (const char* ext : {".idx", ".bok", ".inf"}) {
    const std::string left = BookFileIn(dataFolder, lines[0], ext);
    if (!FileExists(left)) continue;
    const std::string name = left.substr(left.find_last_of('/') + 1);
    bool listed = false;
    // (A rename of the spelling alone finds the file under either name.)
    for (size_t i = 2; i + 1 < lines.size(); i += 2)
      listed = listed || name == lines[i] || name == lines[i + 1];
    if (!listed) return false;
  }
  return true;
}

// A book rename whose marker committed it: every file still under its old name takes the new
// one, so the book keeps its description and with it its id.
void FinishBookRename(const std::string& dataFolder) {
  const std::string marker = dataFolder + kBookRenameMarker;
  std::vector<std::string> lines;
  // A marker not read whole stays (a damaged one said): a book renamed by it could take a cut
  // name, its description with it, and the book a new id.
  if (ReadMarker(marker, lines, 4) != MarkerRead::kWhole) return;
  bool plain = true;
  for (const std::string& name : lines) plain = plain && PlainName(name);
  if (plain) {
    if (!RenameMarkerFits(dataFolder, lines)) {
      SayDamagedMarker(marker);
      return;
    }
    const BookOwnerMark from(BookFileIn(dataFolder, lines[0], ".bok")),
        to(BookFileIn(dataFolder, lines[1], ".bok"));
    for (size_t i = 2; i + 1 < lines.size(); i += 2)
      if (FileExists(dataFolder + lines[i]) &&
          !RenameFile(dataFolder + lines[i], dataFolder + lines[i + 1]))
        return;  // the marker stays for the next try
    FollowBookRename(lines[0], lines[1]);
  }
  // One left is finished once more at the next start, which finds nothing left to rename.
  (void)RemoveMarkerDurably(dataFolder, marker);
}

}  // namespace

void FollowBookRename(const std::string& oldName, const std::string& newName) {
  OptionsStore* options = ctx().options;
  if (!options) return;
  const HeldSettingsChanges hold(ctx().userSettings);
  if (options->Str(6) == oldName) options->SetParaString(6, newName);
  options->ChangeAutoDelBook(2, oldName, newName, 0);
}

FileResult BeginBookRename(const std::string& dataFolder, const std::string& oldName,
                           const std::string& newName,
                           const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::string> lines{oldName, newName};
  for (const auto& [from, to] : files) {
    lines.push_back(from);
    lines.push_back(to);
  }
  return WriteTextLines(dataFolder + kBookRenameMarker, lines);
}

CompressionRunning::CompressionRunning() {
  ++g_compressions;
}
CompressionRunning::~CompressionRunning() {
  --g_compressions;
}
bool CompressionRunning::Active() {
  return g_compressions > 0;
}

void FinishInterruptedWork(const std::string& dataFolder) {
  if (dataFolder.empty()) return;  // never the working folder
  FinishPendingSwap(dataFolder);
  FinishRenumber(dataFolder);
  FinishBookRename(dataFolder);
  FinishImport(dataFolder);
  if (CompressionRunning::Active()) return;
  // A compression that never wrote its commit marker left scratch files only.
  if (!FileExists(dataFolder + "$$$.swp")) {
    const BookOwnerMark scratch(dataFolder + "$$$.bok");
    for (const char* scratch : {"$$$.bok", "$$$.idx"})
      if (FileExists(dataFolder + scratch))
        (void)RemoveFile(dataFolder + scratch);  // the next compression makes it anew
  }
  RemoveStaleTemporaryFiles(dataFolder);
}

FileResult BeginRenumber(const std::string& dataFolder, const std::string& bookName,
                         const std::string& indexBytes) {
  return WriteTextLines(dataFolder + kRenumberMarker, {bookName, Checksum(indexBytes)});
}

void EndRenumber(const std::string& dataFolder) {
  // One left is applied once more at the next start, to the same end.
  (void)RemoveFile(dataFolder + kRenumberMarker);
}

FileResult ApplyIndexToRecords(const std::string& recordPath,
                               const std::vector<REZINDEX>& entries) {
  RawFile f;
  if (FileResult opened = f.Open(recordPath, RawFile::kReadWrite); !opened) return opened;
  const long long size = f.Size();
  FileResult ok;  // the first failure
  bool changed = false;
  for (const REZINDEX& e : entries) {
    char head[kRecordDeletedPos + 1];
    if (e.offset < kBookHeaderSize || e.offset + static_cast<long long>(sizeof head) > size ||
        f.ReadAt(e.offset, head, sizeof head) != static_cast<long long>(sizeof head) ||
        head[0] != '#')
      continue;
    char want[sizeof head];
    want[0] = '#';
    std::memcpy(want + kRecordNumberPos, &e.number, 4);
    want[kRecordDeletedPos] = static_cast<char>(e.deleted);
    if (std::memcmp(head, want, sizeof head) == 0) continue;
    if (FileResult written =
            f.WriteAt(e.offset + kRecordNumberPos, want + kRecordNumberPos, sizeof head - 1);
        !written && ok)
      ok = written;
    changed = true;
  }
  if (FileResult synced = changed ? f.Sync() : FileResult(); !synced && ok) ok = synced;
  if (FileResult closed = f.Close(); !closed && ok) ok = closed;
  return ok;
}

bool MendShortLastRecord(const std::string& recordPath, const REZINDEX& entry, std::string& copy) {
  copy.clear();
  // What the end of a record holds after its remarks: the list's NUL and the final NUL.
  constexpr long long kClosingNuls = 2;
  RawFile f;
  if (!f.Open(recordPath, RawFile::kRead)) return false;
  const long long size = f.Size();
  const long long end = static_cast<long long>(entry.offset) + entry.length;
  if (entry.deleted != 0 || entry.offset < kBookHeaderSize || entry.length < kMinRecordLength ||
      size <= entry.offset || end <= size || end - size > kClosingNuls)
    return false;
  std::string record(static_cast<size_t>(size - entry.offset), '\0');
  if (f.ReadAt(entry.offset, record.data(), record.size()) != static_cast<long long>(record.size()))
    return false;
  (void)f.Close();  // only read
  RecipeRecordHead h;
  if (!ReadRecordHead(record, h) || h.mark != '#' || h.number != entry.number || h.deleted > 1 ||
      h.offsets.entry[kOffLength] != entry.length)
    return false;
  // Every field there: the remarks' list whole, followed only by the NULs that are left.
  const int32_t remarks = h.offsets.entry[kOffRemarks];
  if (remarks < kRecordHeadSize || static_cast<size_t>(remarks) >= record.size()) return false;
  const size_t listEnd = KeyValueListEnd(std::string_view(record).substr(remarks));
  if (listEnd == std::string_view::npos ||
      static_cast<long long>(remarks) + static_cast<long long>(listEnd) !=
          entry.length - kClosingNuls)
    return false;
  if (record.find_first_not_of('\0', remarks + listEnd) != std::string::npos) return false;
  // Never written without a copy of the file as it was.
  copy = KeepDamagedCopy(recordPath, ReadLimit(static_cast<long long>(INT32_MAX)));
  if (copy.empty()) return false;
  if (!AppendFileBytes(recordPath, std::string(static_cast<size_t>(end - size), '\0')))
    return false;
  return true;
}

bool CutUnfinishedRecord(const std::string& recordPath, long long knownEnd,
                         const std::vector<int32_t>& named) {
  RawFile f;
  if (!f.Open(recordPath, RawFile::kReadWrite)) return false;
  const long long size = f.Size();
  long long pos = std::max<long long>(knownEnd, kBookHeaderSize);
  bool live = false;  // the record cut short: an import's (or an older build's) live append
  while (pos < size) {
    char head[kRecordHeadSize];
    const long long got = f.ReadAt(pos, head, sizeof head);
    if (got <= 0 || head[0] != '#') return false;  // no record start: not ours to touch
    if (got < kRecordHeadSize) {                   // a head cut short
      if (std::binary_search(named.begin(), named.end(), pos)) return false;  // as below
      live = got > kRecordDeletedPos && head[kRecordDeletedPos] == 0;
      break;
    }
    RecipeRecordHead h;
    ReadRecordHead(std::string_view(head, sizeof head), h);
    const int32_t length = h.offsets.entry[kOffLength];
    if (h.deleted > 1 || length < kMinRecordLength) return false;
    if (pos + length > size) {
      // The append stopped inside this record, unless an entry names it: then the record is
      // the user's, whatever it lacks (the index is damaged, the rebuild's to judge).
      if (std::binary_search(named.begin(), named.end(), pos)) return false;
      live = h.deleted == 0;
      break;
    }
    char last = 1;
    if (f.ReadAt(pos + length - 1, &last, 1) != 1 || last != 0) return false;
    pos += length;
  }
  if (pos >= size || size - pos > kLongestTail) return false;
  // What an append cut short leaves is the head of one record: a whole record after it means
  // damage of another kind, which the rebuild may still make use of.
  std::string tail(static_cast<size_t>(size - pos), '\0');
  if (f.ReadAt(pos, tail.data(), tail.size()) != static_cast<long long>(tail.size())) return false;
  for (size_t at = tail.find('#', 1); at != std::string::npos; at = tail.find('#', at + 1)) {
    RecipeRecordHead h;
    if (!ReadRecordHead(std::string_view(tail).substr(at), h)) break;
    const int32_t length = h.offsets.entry[kOffLength];
    if (h.deleted <= 1 && length >= kMinRecordLength && at + length <= tail.size() &&
        tail[at + length - 1] == '\0')
      return false;
  }
  // The store's own appends are deleted until their entry is on the disk, and hold nothing of
  // the user's; a live one is kept as a copy first, as every file cut back (none without it).
  if (live && KeepDamagedCopy(recordPath, ReadLimit(static_cast<long long>(INT32_MAX))).empty())
    return false;
  return f.Truncate(pos) && f.Sync() && f.Close();
}

}  // namespace tav

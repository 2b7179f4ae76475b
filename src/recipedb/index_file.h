#pragma once
// The index file of a recipe book (".idx": header, counter, 104-byte entries) and the book id on
// line 2 of its description file (".inf").
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_result.h"
#include "platform/whole_file.h"
#include "recipedb/recipe_model.h"

namespace tav {

inline constexpr int kIndexCounterPos = 19;
inline constexpr int kIndexEntriesPos = 23;
inline constexpr int kIndexEntrySize = 104;

// A book's file in a folder: the existing file whose name matches without regard to case
// (books copied from Windows often carry ".BOK", ".IDX", ".INF"), else the name as written.
std::string BookFileIn(const std::string& folder, const std::string& name, const char* extension);

// The bytes of a new index: header and counter 1.
std::string NewIndexBytes();
// Writes a new index at `path` when no file is there (a book whose index was never made, such
// as the default book before it was first opened). The failure when there is still none after
// it.
FileResult CreateIndexIfMissing(const std::string& path);

// File position of entry i.
inline long long IndexEntryPos(long long i) {
  return kIndexEntriesPos + kIndexEntrySize * i;
}

// The largest index that can go with a record file of `recordSize` bytes (-1: none): an entry
// per record and no record shorter than kMinRecordLength, so more entries can never be right.
// Never below kIndexFloorBytes (what is wrong in a smaller index is damage, which the rebuild
// mends) nor above the ceiling (IndexCeilingBytes: 64 MB, 645,277 entries, far more than any
// real book).
inline constexpr long long kIndexFloorBytes = 4LL << 20;
inline constexpr long long kIndexCeilingBytes = 64LL << 20;
long long IndexSizeLimit(long long recordSize);
// The ceiling of an index, kIndexCeilingBytes unless a caller set a lower one (a plain setting
// for the whole process; 0 sets it back). A book never takes an entry past it: the import, copy
// and move go on in a follow-on book before it is reached (CookbookList::FullAt), and the store
// refuses an entry that would pass it (message 1364), so every book it writes opens.
long long IndexCeilingBytes();
void SetIndexCeilingBytes(long long bytes);
// The most entries an index below the ceiling holds.
long long IndexCeilingEntries();
// The entries an index file holds by its size, deleted ones included, whatever its size (0
// without a file).
long long IndexEntriesInFile(const std::string& path);
// True, after message 1364 naming the book, when its index, whose entries end at `entriesEnd`
// (a file position), cannot take `more` entries below the ceiling.
bool IndexFullSaid(const std::string& bookName, long long entriesEnd, long long more = 1);
// True when the index at `indexPath` is larger than the ceiling but no larger than its record
// file could need (an earlier build wrote such books): it opens with the entries below the
// ceiling read (IndexCeilingEntries), as a book not read whole, and is never written back.
// Every other reader takes it as too large (IndexTooLarge).
bool IndexPastCeiling(const std::string& indexPath);
// IndexSizeLimit for the index at `indexPath`, from the size of its record file: the limit a
// whole read of the index names.
ReadLimit IndexReadLimit(const std::string& indexPath);
// The record file beside an index (the same name with ".bok", found without regard to case).
std::string RecordFileOf(const std::string& indexPath);
// True when the index at `path` is larger than IndexSizeLimit allows for its record file: it is
// then not read at all (a garbled or hostile index of a gigabyte would cost minutes and
// gigabytes), and message 1079 says so once per file and run. An index past the ceiling is too
// large for a whole read too.
bool IndexTooLarge(const std::string& indexPath);

// The whole index: header check, counter and every whole entry. False when the file cannot be
// read (a read error among the entries too, with no entries), is too large (IndexTooLarge) or
// its header fails the check.
bool ReadIndexFile(const std::string& path, int32_t& counter, std::vector<REZINDEX>& entries);

// False for an entry that can be no entry of a record file of `recordSize` bytes (-1: not
// known): a deleted byte other than 0 or 1, a title without its NUL, a record that starts
// before the first record, is shorter than any record or reaches past the end of the file.
bool IndexEntryIsPlausible(const REZINDEX& entry, long long recordSize);

// The bytes a new record of `length` bytes goes after, appended to the record file at
// `recordPath` of `size` bytes (the book's index at `indexPath`): none, or where an entry names
// a record reaching past the file's end (a file cut inside its last record), a filler up to past
// the end of every such record, so that those bytes never become another recipe's: NUL bytes
// (its entry reads what the record holds, as one cut short), but for the record's last byte (no
// rebuild takes it for whole). An index that cannot be read adds none. A record file once found so
// is not looked at again until its size changes other than by that append.
std::string RecordAppendGap(const std::string& indexPath, const std::string& recordPath,
                            long long size, long long length);

// For an index whose last entry is cut short: true when that entry can have belonged to no live
// recipe, that is, when every live record of the record file at `recordPath` is one that an
// entry of `entries` (the whole ones) points at. A record goes live only once its entry is on
// the disk, so an append torn by a lost machine leaves such an index, and its cut entry may go
// quietly; an index cut before the entries of live records stays damage. False as well when
// the record file cannot be walked record by record (a read error, bytes that are no record).
bool CutEntryHeldNoLiveRecipe(const std::string& recordPath, const std::vector<REZINDEX>& entries);
// Cuts such an entry off: the index ends at `wholeEnd`, the end of its last whole entry, synced.
bool CutTornEntry(const std::string& indexPath, long long wholeEnd);

// Number of entries from the file size; with liveOnly those whose deleted byte is 0. 0 without
// a file or one too large to be an index (IndexTooLarge); of an index past the ceiling, those
// below it (what the book opens with).
int CountIndexEntries(const std::string& path, bool liveOnly);

// The book id on line 2 of a description file: the decimal number at its start, its low 16 bits
// taken signed (0 when there is none). False when the file cannot be read to line 2 (a read
// error), and then `id` is left as it was.
bool ReadDescriptionBookId(const std::string& path, int16_t& id);

}  // namespace tav

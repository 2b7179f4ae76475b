#include "recipedb/cookbook_list.h"

#include <algorithm>
#include <ctime>
#include <random>

#include "platform/charset.h"
#include "platform/file_change.h"
#include "platform/file_ops.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/raw_file.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/book_compression.h"
#include "recipedb/book_recovery.h"
#include "recipedb/index_file.h"
#include "recipedb/picture_use.h"
#include "recipedb/recipe_list_view.h"
#include "recipedb/recipe_store.h"
#include "recipedb/record_file.h"
#include "recipedb/shopping_list_access.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/name_check.h"
#include "services/options_store.h"
#include "services/store_file.h"
#include "services/text_tools.h"

namespace tav {

namespace {

std::string DataFolder() {
  return ctx().options ? ctx().options->Str(2) : std::string();
}

// Case-blind order of book names (Windows-1252 letters folded).
unsigned char Fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  return c;
}

bool NameLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return Fold(static_cast<unsigned char>(x)) < Fold(static_cast<unsigned char>(y));
  });
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (Fold(static_cast<unsigned char>(s[s.size() - n + i])) !=
        Fold(static_cast<unsigned char>(suffix[i])))
      return false;
  return true;
}

// The longest name the program gives a file of a book, past the book's name: the temporary
// file of a whole-file write of a kept copy of its damaged index ("Name.idx.damaged-99.$$$"
// and a process id of up to seven digits).
constexpr size_t kLongestBookFileSuffix = sizeof(".idx.damaged-99.$$$") - 1 + 7;

// The three files of a book, in the order they are renamed.
constexpr const char* kBookExtensions[] = {".idx", ".bok", ".inf"};

// The readers of the store and the compression take the description line into a buffer of
// 255 characters; a longer line would push the book id off line 2 for them.
constexpr size_t kDescriptionMax = 249;

std::string BookFile(const std::string& name, const char* extension) {
  return BookFileIn(DataFolder(), name, extension);
}

// A description file that exists but gives no book id: empty, holding NUL bytes, or without a
// number at the start of line 2.
bool DescriptionFileDamaged(const std::string& path) {
  const WholeFile read =
      ReadWholeFile(path, StoreReadLimit(path), FileKind::kBinary, Expect::kNothing);
  if (!read.Bytes()) return false;
  const std::string& bytes = *read.Bytes();
  if (bytes.empty() || bytes.find('\0') != std::string::npos) return true;
  const std::vector<std::string> lines = SplitLines(bytes);
  if (lines.size() < 2) return true;
  size_t i = 0;
  const std::string& id = lines[1];
  while (i < id.size() && id[i] == ' ') ++i;
  if (i < id.size() && (id[i] == '-' || id[i] == '+')) ++i;
  return i >= id.size() || id[i] < '0' || id[i] > '9';
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Description files

bool CookbookList::ReadDescriptionFile(const std::string& path, KBOOK& book, bool* inUtf16) {
  if (inUtf16) *inUtf16 = false;
  // A description of megabytes is none (said by message 1079): like one that cannot be read,
  // it keeps its file and the book an id of this run. Line 2 is the book id by its place: no
  // line may be passed over.
  // (Judged by its own rules: DescriptionFileDamaged.)
  const TextLines read =
      ReadTextLines(path, StoreReadLimit(path), LineKind::kAsStored, Expect::kNothing);
  if (read.Verdict() == ReadVerdict::kTooLarge) SayReadVerdict(read, 1131);
  // A read error is no description of the book.
  if (read.Verdict() == ReadVerdict::kMissing || read.Unreadable() ||
      read.Verdict() == ReadVerdict::kTooLarge)
    return false;
  // Junk: no value of it is taken (nor written back); without an id the scan keeps the file as
  // damaged before it writes it anew. An editor's UTF-8 mark is never part of the description.
  const std::vector<std::string>* taken = read.LinesKept();
  // An editor's "Unicode" (UTF-16): its lines, in the program's characters, keep the book's id,
  // which the shopping list, week plan and menus name it by.
  std::vector<std::string> decoded;
  const bool utf16 =
      read.Verdict() == ReadVerdict::kOtherEncoding && read.Encoding() == TextEncoding::kUtf16;
  if (utf16 && inUtf16) *inUtf16 = true;
  if (!taken && utf16) {
    // Characters Windows-1252 lacks: read all the same, each as '?'.
    const WholeFile raw =
        ReadWholeFile(path, StoreReadLimit(path), FileKind::kBinary, Expect::kNothing);
    if (!raw.Bytes()) return false;  // a read error now: as at the first read
    decoded = SplitLines(Utf16ToCp1252(*raw.Bytes()));
    taken = &decoded;
  }
  std::string lines[4];
  for (size_t i = 0; i < 4; ++i) {
    std::string& line = lines[i];
    if (taken && i < taken->size()) line = (*taken)[i];
    if (line.size() > 510) line.resize(510);
    if (line.find('\0') != std::string::npos) line.clear();
  }
  book.description = lines[0];
  book.bookId = static_cast<int16_t>(static_cast<uint16_t>(ReadLong(lines[1])));
  book.toolbarFlag = lines[2].empty() || lines[2] == "1" ? 1 : 0;
  book.backgroundPicture = lines[3];
  return true;
}

namespace {

// The description file's bytes: each field is one line, since a line break inside a text would
// push the book id off its line, and the next scan would give the book a new id.
std::string DescriptionBytes(const KBOOK& book) {
  auto oneLine = [](std::string text) {
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';
    return text;
  };
  std::string description = oneLine(book.description);
  if (description.size() > kDescriptionMax) description.resize(kDescriptionMax);
  return TextLinesBytes({description, std::to_string(static_cast<uint16_t>(book.bookId)),
                         book.toolbarFlag ? "1" : "0", oneLine(book.backgroundPicture)});
}

}  // namespace

FileResult CookbookList::WriteDescriptionFile(const std::string& path, const KBOOK& book) {
  return WriteFileAtomic(path, DescriptionBytes(book));
}

FileResult CookbookList::SaveDescription(const KBOOK& book) {
  FileResult written = WriteDescriptionFile(BookFileIn(DataFolder(), book.name, ".inf"), book);
  if (written)
    idsUnwritten_.erase(std::remove(idsUnwritten_.begin(), idsUnwritten_.end(), book.bookId),
                        idsUnwritten_.end());
  return written;
}

// ---------------------------------------------------------------------------------------------
// The list

int16_t CookbookList::DrawBookId() {
  static std::mt19937 rng(static_cast<unsigned>(std::time(nullptr)));
  // 0 means "no id yet" and -1 stands for all books in GetKBookName: neither is handed out.
  std::uniform_int_distribution<int> draw(2, 32767);
  for (;;) {
    const auto id = static_cast<int16_t>(-draw(rng));
    if (std::none_of(books_.begin(), books_.end(), [id](const KBOOK& b) { return b.bookId == id; }))
      return id;
  }
}

void CookbookList::ScanKBooks() {
  books_.clear();
  const std::string data = DataFolder();
  FinishInterruptedWork(data);
  // Books whose description is there but could not be read: their id is only unknown, so the
  // file is not written anew (a new id would leave the lists that name the book pointing
  // nowhere); an id of this run stands in.
  std::vector<std::string> unread;
  // A record file whose name no book may have (a line break would split the markers' lines, a
  // '§' the lists of names) is left alone on the disk and said.
  std::string unusable;
  for (const std::string& file : ListFolder(data)) {
    if (!EndsWithNoCase(file, ".bok") || !FileExists(data + file)) continue;
    KBOOK book;
    book.name = file.substr(0, file.size() - 4);
    if (book.name == "$$$") continue;  // the compression's scratch file
    if (!CheckName(book.name, EntryNameUse(std::string_view(&kBookNameSeparator, 1))).Fits()) {
      unusable += (unusable.empty() ? "\"" : "\", \"") + file;
      continue;
    }
    const std::string inf = BookFileIn(data, book.name, ".inf");
    bool inUtf16 = false;
    if (!ReadDescriptionFile(inf, book, &inUtf16) && EntryExists(inf)) unread.push_back(book.name);
    // Written anew in the program's characters with the id it gave, once the file is kept
    // (1076); without that copy, or when the write fails, it stays as it is and gives the same
    // id at the next start.
    if (inUtf16 && book.bookId != 0) {
      StoreFileGuard guard;
      guard.Read(inf, FileFound::kDamaged);
      if (guard.MayWrite()) (void)WriteDescriptionFile(inf, book);
    }
    books_.push_back(book);
  }
  // Two books with one id: the one found first keeps it.
  for (size_t i = 0; i < books_.size(); ++i)
    for (size_t j = i + 1; j < books_.size(); ++j)
      if (books_[j].bookId == books_[i].bookId) books_[j].bookId = 0;
  idsOfThisRun_.clear();
  idsUnwritten_.clear();
  for (KBOOK& book : books_) {
    if (book.bookId != 0) continue;
    book.bookId = DrawBookId();
    if (std::find(unread.begin(), unread.end(), book.name) != unread.end()) {
      idsOfThisRun_.push_back(book.bookId);
      continue;
    }
    // A damaged file is kept as a copy; the file of the book is written in its own name's case.
    const std::string inf = BookFileIn(data, book.name, ".inf");
    FileResult notKept;
    std::string kept;
    if (DescriptionFileDamaged(inf) &&
        (kept = KeepDamagedCopy(inf, StoreReadLimit(inf), &notKept)).empty()) {
      // Never written over without its copy: the book's id stays one of this run.
      MessageBox(WithFileFailure(FormatLangText(GetLangText(1078), {inf}), notKept),
                 GetLangText(15), MB_OK);
      idsOfThisRun_.push_back(book.bookId);
      continue;
    }
    // The id it had is lost with the file: what named the book by it names none now.
    if (!kept.empty())
      MessageBox(FormatLangText(GetLangText(1262), {book.name, kept}), GetLangText(17),
                 MB_OK | MB_ICONWARNING);
    // An id that is not on the disk is drawn anew at the next start: until it is, nothing may
    // name the book by it.
    if (FileResult written = WriteDescriptionFile(inf, book); !written) {
      idsUnwritten_.push_back(book.bookId);
      MessageBox(WithFileFailure(FormatLangText(GetLangText(1172), {book.name}), written),
                 GetLangText(15), MB_OK | MB_ICONERROR);
    }
  }
  SortKBooks();
  BooksChanged();
  if (!unusable.empty())
    MessageBox(GetLangText(1183) + unusable + "\"", GetLangText(15), MB_OK | MB_ICONWARNING);
}

void CookbookList::SortKBooks() {
  if (books_.size() < 2) return;
  // The current book stays current when the list order changes.
  const bool hadCurrent = current_ >= 0 && current_ < static_cast<int>(books_.size());
  const std::string currentName = hadCurrent ? books_[static_cast<size_t>(current_)].name : "";
  const int16_t currentId = hadCurrent ? books_[static_cast<size_t>(current_)].bookId : 0;
  std::stable_sort(books_.begin(), books_.end(),
                   [](const KBOOK& a, const KBOOK& b) { return NameLess(a.name, b.name); });
  if (!hadCurrent) return;
  for (size_t i = 0; i < books_.size(); ++i)
    if (books_[i].name == currentName && books_[i].bookId == currentId)
      current_ = static_cast<int>(i);
}

bool CookbookList::RefuseIdOfThisRunOnly(int16_t bookId) const {
  const bool unread =
      std::find(idsOfThisRun_.begin(), idsOfThisRun_.end(), bookId) != idsOfThisRun_.end();
  const bool unwritten =
      std::find(idsUnwritten_.begin(), idsUnwritten_.end(), bookId) != idsUnwritten_.end();
  if (!unread && !unwritten) return false;
  MessageBox(FormatLangText(GetLangText(unread ? 1133 : 1172), {GetKBookName(bookId)}),
             GetLangText(15), MB_OK | MB_ICONERROR);
  return true;
}

NameUse CookbookList::BookNameUse() {
  NameUse use;
  use.separators = std::string_view(&kBookNameSeparator, 1);
  use.fileName = true;
  use.folder = DataFolder();
  use.suffixBytes = kLongestBookFileSuffix;
  return use;
}

std::string CookbookList::BookFileOfOtherCase(const std::string& folder, const std::string& name,
                                              const std::string& renamed) {
  for (const std::string& file : ListFolder(folder)) {
    if (file.size() != name.size() + 4 || !EndsWithNoCase(file, ".bok")) continue;
    const std::string other = file.substr(0, name.size());
    if (other != name && other != renamed && SameTextNoCase(other, name) &&
        FileExists(folder + file))
      return other;
  }
  return std::string();
}

std::string CookbookList::BookOfOtherCase(const std::string& name,
                                          const std::string& renamed) const {
  auto other = [&](const std::string& b) {
    return b != name && b != renamed && SameTextNoCase(b, name);
  };
  for (const KBOOK& b : books_)
    if (other(b.name)) return b.name;
  // A record file the scan did not list (its name holds what no book may) is a book all the
  // same to a disk that does not tell case apart.
  const std::string data = DataFolder();
  return data.empty() ? std::string() : BookFileOfOtherCase(data, name, renamed);
}

bool CookbookList::RefuseOtherCase(const std::string& name, const std::string& renamed) const {
  const std::string other = BookOfOtherCase(name, renamed);
  if (other.empty()) return false;
  MessageBox(FormatLangText(GetLangText(1300), {other}), GetLangText(15), MB_OK | MB_ICONERROR);
  return true;
}

bool CookbookList::CreateKBook(KBOOK& book) {
  const std::string data = DataFolder();
  // A name is a name, never a path ("../x" would make files outside the data folder), and a
  // book whose files the file system cannot name is no book: said, and nothing is listed.
  if (!NameAccepted(book.name, BookNameUse(), GetLangText(166))) return false;
  auto listed = std::find_if(books_.begin(), books_.end(),
                             [&](const KBOOK& b) { return b.name == book.name; });
  const bool fresh = listed == books_.end();
  // "brot" beside "Brot" would be written into Brot's files where the disk finds them by either
  // spelling, and be a second book where it does not.
  if (fresh && RefuseOtherCase(book.name)) return false;
  book.bookId = fresh ? DrawBookId() : listed->bookId;  // files of a listed book are only completed
  // The record file makes the book: a scan lists a book by it. The description, with the id
  // lists and plans name the book by, is on the disk before it, so the book is never listed
  // without its id; an index still missing after it is made when the book is opened. Each new
  // file gets its name only whole and never over an existing one (WriteNewFiles: the three
  // files' bytes synced together, then their names one after the other, each on the disk before
  // the next is given, so that no index stands without its record file), so a kill or a lost
  // machine leaves the book whole or not listed at all. An existing record file or index is
  // never replaced.
  const std::string recordPath = BookFileIn(data, book.name, ".bok");
  const std::string infPath = BookFileIn(data, book.name, ".inf");
  const bool newRecords = !EntryExists(recordPath);
  const std::string indexPath = BookFileIn(data, book.name, ".idx");
  // An index without a record file is left from a book whose removal was cut short: it names
  // none of the new book's records, so it goes (for good) before the record file makes the book.
  if (newRecords && !FileIsMissing(indexPath)) {
    FileResult removed = RemoveFile(indexPath);
    if (removed) removed = SyncFolder(DiskPath(data));
    if (!removed) {
      ShowFileError(166, removed);
      return false;
    }
  }
  std::vector<NewFile> files;
  files.push_back({infPath, DescriptionBytes(book), 0, true});
  if (newRecords) files.push_back({recordPath, TextModeRecordFileHeader(), 1});
  // An index that cannot be made now is made when the book is opened.
  if (!EntryExists(indexPath)) files.push_back({indexPath, NewIndexBytes(), 2, false, true});
  if (FileResult made = WriteNewFiles(files); !made) {
    // It describes no book; one left is no book either (the list is of record files).
    if (newRecords && FileExists(infPath)) (void)RemoveFile(infPath);
    ShowFileError(166, made);
    return false;
  }
  if (fresh) {
    books_.push_back(book);
    SortKBooks();
  }
  ChangeAutoDelBook(1, book.name, std::string());
  BooksChanged();
  return true;
}

void CookbookList::DeleteKBookPictures(int16_t bookId) {
  // Copies in other books may name the same file.
  RemoveUnusedPictures(BookPictureNames(bookId), books_, GetKBookName(bookId));
}

std::vector<std::string> CookbookList::BookPictureNames(int16_t bookId) const {
  std::vector<std::string> pictures;
  if (!ctx().options || !ctx().options->Flag(50)) return pictures;
  const std::string name = GetKBookName(bookId);
  int32_t counter = 0;
  std::vector<REZINDEX> entries;
  if (name.empty() || !ReadIndexFile(BookFile(name, ".idx"), counter, entries)) return pictures;
  TdbList scratch;
  TdbList& store = ctx().dbList ? *ctx().dbList : scratch;
  RawFile records;
  if (!records.Open(BookFile(name, ".bok"), RawFile::kRead)) return pictures;
  REZBLOCK recipe;
  for (const REZINDEX& e : entries) {
    if (e.deleted != 0 || !store.ReadRecordFrom(records, e, recipe, name)) continue;
    // Only a file of the picture folder itself: a name with a folder part is never removed.
    if (!recipe.pictures.empty() && IsPictureFolderFile(recipe.pictures.front()))
      pictures.push_back(recipe.pictures.front().name);
  }
  return pictures;
}

void CookbookList::GetKBookName(uint16_t& id, std::string& out) const {
  out.clear();
  if (id == kAllBookNames) {
    for (size_t i = 0; i < books_.size(); ++i) {
      if (i) out += kBookNameSeparator;
      out += books_[i].name;
    }
    id = static_cast<uint16_t>(books_.size());
    return;
  }
  out = GetKBookName(static_cast<int16_t>(id));
}

std::string CookbookList::GetKBookName(int16_t id) const {
  std::string out;
  for (const KBOOK& b : books_)
    if (b.bookId == id) out = b.name;
  return out;
}

void CookbookList::GetKBookNameAt(int position, std::string& out) const {
  out.clear();
  if (position >= 0 && position < static_cast<int>(books_.size()))
    out = books_[static_cast<size_t>(position)].name;
}

int16_t CookbookList::GetAktKBookId() const {
  if (current_ < 0 || current_ >= static_cast<int>(books_.size())) return 0;
  return books_[static_cast<size_t>(current_)].bookId;
}

int CookbookList::FindKBookId(const std::string& name) const {
  for (const KBOOK& b : books_)
    if (b.name == name) return static_cast<uint16_t>(b.bookId);
  return -1;
}

void CookbookList::GetKBookDescription(const std::string& name, std::string& out) const {
  out.clear();
  for (const KBOOK& b : books_)
    if (b.name == name) out = b.description;
}

void CookbookList::GetKBookToolbarFlag(const std::string& name, uint8_t& out) const {
  out = 0;
  for (const KBOOK& b : books_)
    if (b.name == name) out = b.toolbarFlag;
}

int CookbookList::CountKBookRecipes(const std::string& name, bool liveOnly) const {
  return CountIndexEntries(BookFile(name, ".idx"), liveOnly);
}

bool CookbookList::SelectKBook(const std::string& name) {
  bool found = false;
  for (size_t i = 0; i < books_.size(); ++i) {
    if (books_[i].name != name) continue;
    current_ = static_cast<int>(i);
    found = true;
    BookSelected(books_[i]);
    if (ctx().recipeList) ctx().recipeList->ForgetShownRecipe();
  }
  return found;
}

void CookbookList::GetAktKBookCaption(std::string& out) const {
  out.clear();
  if (current_ < 0 || current_ >= static_cast<int>(books_.size())) return;
  const KBOOK& b = books_[static_cast<size_t>(current_)];
  out = b.name;
  if (!b.description.empty()) out += " (" + b.description + ")";
}

bool CookbookList::RenameKBookFiles(const std::string& oldName, const std::string& newName) {
  if (oldName == newName) return true;
  const std::string data = DataFolder();
  if (!NameAccepted(newName, BookNameUse(), GetLangText(766))) return false;
  if (RefuseOtherCase(newName, oldName)) return false;
  // Never over the files of another book (a scan lists a book by its record file).
  // A name that differs only in case is the same book's files given a new spelling.
  const bool sameFiles = BookFile(oldName, ".bok") == BookFile(newName, ".bok");
  if (!sameFiles && !FileIsMissing(BookFile(newName, ".bok"))) {
    ShowError(766);
    return false;
  }
  // A description or index of the new name without a record file is left from a making or a
  // removal cut short: it goes, so none of it joins the renamed book (the marker's folder sync
  // makes that durable before the first rename).
  for (const char* ext : {".idx", ".inf"}) {
    const std::string left = BookFile(newName, ext);
    if (sameFiles || FileIsMissing(left)) continue;
    if (FileResult removed = RemoveFile(left); !removed) {
      ShowFileError(766, removed);
      return false;
    }
  }
  // The files' names in the data folder, old and new.
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* ext : kBookExtensions) {
    const std::string from = BookFile(oldName, ext);
    if (FileExists(from)) files.emplace_back(from.substr(LastSeparator(from) + 1), newName + ext);
  }
  if (files.empty()) {
    ChangeAutoDelBook(2, oldName, newName);
    return true;
  }
  // The marker commits the rename: a run killed between the renames (or a lost machine) leaves
  // it for the next start, which finishes it, so the book never splits into two names and
  // keeps its description with its id.
  const std::string marker = data + kBookRenameMarker;
  if (FileResult begun = BeginBookRename(data, oldName, newName, files); !begun) {
    // A marker that cannot be removed either finishes the rename at the next start.
    if (FileExists(marker)) (void)RemoveMarkerDurably(data, marker);
    ShowFileError(766, begun);
    return false;
  }
  size_t done = 0;
  FileResult renamed;
  for (; done < files.size(); ++done)
    if (renamed = RenameBookFile(data + files[done].first, data + files[done].second); !renamed)
      break;
  if (done < files.size()) {
    bool undone = true;
    while (done-- > 0)
      undone = RenameBookFile(data + files[done].second, data + files[done].first) && undone;
    // Where a file could not be given its old name back, the marker finishes the rename later.
    if (undone) (void)RemoveMarkerDurably(data, marker);  // as above
    ShowFileError(766, renamed);
    return false;
  }
  // The settings follow while the marker stands: a lost machine that kept the new names without
  // them would leave the current book and the duplicate search's order naming no book; the next
  // start makes them follow as well.
  FollowBookRename(oldName, newName);
  // The marker goes only once the new names are on the disk; where they may not be, it stays
  // and the next start makes sure of them.
  if (FileResult removed = RemoveMarkerDurably(data, marker); !removed)
    MessageBox(WithFileFailure(FormatLangText(GetLangText(1127), {newName}), removed),
               GetLangText(15), MB_OK | MB_ICONERROR);
  return true;
}

void CookbookList::ChangeAutoDelBook(int mode, const std::string& name,
                                     const std::string& newName) {
  if (!ctx().options) return;
  const int id = FindKBookId(name);
  ctx().options->ChangeAutoDelBook(mode, name, newName, static_cast<int16_t>(id < 0 ? 0 : id));
}

std::vector<BookNameId> CookbookList::BookNameIds() const {
  std::vector<BookNameId> out;
  for (const KBOOK& b : books_) out.push_back({b.name, b.bookId});
  return out;
}

FileResult CookbookList::RenameBookFile(const std::string& from, const std::string& to) {
  return RenameFile(from, to);
}

void CookbookList::RemoveFromKaufList(int16_t bookId, int32_t number) {
  if (ShoppingListAccess* list = ShoppingListPane()) list->RemoveFromKaufList(bookId, number);
}

bool CookbookList::RemoveKBook(int position) {
  if (position < 0 || position >= static_cast<int>(books_.size())) return false;
  const KBOOK book = books_[static_cast<size_t>(position)];
  // The pictures are found through the book's files, so before they go.
  const std::vector<std::string> pictures = BookPictureNames(book.bookId);
  // The record file goes first: a scan lists a book by it, so a kill or a lost machine after
  // this leaves the book unlisted, never listed anew with a new id. A record file the disk
  // keeps leaves the book as it is.
  const std::string records = BookFile(book.name, ".bok");
  if (FileResult removed = RemoveFile(records); !removed && !FileIsMissing(records)) {
    MessageBox(WithFileFailure(FormatLangText(GetLangText(1138), {book.name}), removed),
               GetLangText(15), MB_OK | MB_ICONERROR);
    return false;
  }
  // The description (with the id) and the index go only once the record file's removal is on
  // the disk; where it may not be, they stay, so a book that comes back keeps its id. What
  // stays without a record file is written over by a new book or a rename of that name.
  FileResult whole = SyncFolder(DiskPath(DataFolder()));
  for (const char* ext : {".idx", ".inf"}) {
    const std::string path = BookFile(book.name, ext);
    if (!whole) break;
    if (FileResult removed = RemoveFile(path); !removed && !FileIsMissing(path)) whole = removed;
  }
  if (!whole)
    MessageBox(WithFileFailure(FormatLangText(GetLangText(1139), {book.name}), whole),
               GetLangText(15), MB_OK | MB_ICONERROR);
  RemoveUnusedPictures(pictures, books_, book.name);  // copies in other books may name them
  RemoveFromKaufList(book.bookId, -1);
  ChangeAutoDelBook(0, book.name, std::string());
  const std::string currentName =
      current_ >= 0 && current_ < static_cast<int>(books_.size()) && current_ != position
          ? books_[static_cast<size_t>(current_)].name
          : std::string();
  books_[static_cast<size_t>(position)] = books_.back();
  books_.pop_back();
  // The removed book is no longer current; another current book stays current.
  current_ = -1;
  SortKBooks();
  for (size_t i = 0; i < books_.size(); ++i)
    if (!currentName.empty() && books_[i].name == currentName) current_ = static_cast<int>(i);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Follow-on books

int CookbookList::FullAt(const std::string& name, int liveCount) const {
  const int option = ctx().options ? ctx().options->Int(74) : 10000;
  const long long entries = IndexEntriesInFile(BookFileIn(DataFolder(), name, ".idx"));
  const long long ceiling = liveCount + std::max(0LL, IndexCeilingEntries() - entries);
  return static_cast<int>(option > 0 ? std::min<long long>(option, ceiling) : ceiling);
}

int CookbookList::GetContinuationKBook(std::string& name) {
  // "X-3": base X, number 3. Digits count as a follow-on number only after a '-'.
  std::string base = name;
  long long number = 1;
  size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits < name.size() && digits > 1 && name[digits - 1] == '-') {
    long long n = 0;
    ParseInt(std::string_view(name).substr(digits, std::min<size_t>(name.size() - digits, 9)), n);
    number = n == 0 ? 1 : n;
    base = name.substr(0, digits - 1);
  } else if (digits == name.size() && name.size() > 1 && name.back() == '-') {
    base = name.substr(0, name.size() - 1);
  }
  auto follower = [&](long long n) { return base + "-" + std::to_string(n); };
  // A book is there by its record file (an index alone is left from a removal cut short), of
  // exactly that name: one whose name differs in case is another book's, and the follow-on book
  // that would take its name is refused when it is made.
  const std::string data = DataFolder();
  auto exists = [&](const std::string& book) { return FileExists(data + book + ".bok"); };
  while (exists(follower(number + 1))) ++number;
  const std::string candidate = number == 1 ? base : follower(number);
  if (candidate != name && exists(candidate)) {
    const int count = CountKBookRecipes(candidate, true);
    if (count < FullAt(candidate, count)) {
      name = candidate;
      return count;
    }
  }
  KBOOK book;
  book.name = follower(number + 1);
  // A book that cannot be made is said there (166, 1300): nothing goes into it.
  if (!CreateKBook(book)) return -1;
  name = book.name;
  return 0;
}

}  // namespace tav

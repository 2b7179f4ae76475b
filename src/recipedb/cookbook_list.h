#pragma once
// The cookbook list: every book of the data folder (record file ".bok", index ".idx" and
// description file ".inf", all named after the book) with its description, background picture,
// tool-bar flag and book id, and the current book. Owned by the cookbook window TKBookDlg, which
// derives from it and gives the window hooks below their window work.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_result.h"
#include "platform/names.h"
#include "services/options_store.h"

namespace tav {

struct KBOOK {
  std::string name;
  std::string description;
  std::string backgroundPicture;
  uint8_t toolbarFlag = 0;
  int16_t bookId = 0;
};

// The separator of GetKBookName's list of all names (the character 0xA7).
inline constexpr char kBookNameSeparator = '\xA7';
// GetKBookName's id value that asks for all names.
inline constexpr uint16_t kAllBookNames = 0xFFFF;

class CookbookList {
 public:
  CookbookList() = default;
  virtual ~CookbookList() = default;

  // Builds the list from the data folder; books without an id (or sharing one) get a new id
  // and their description file is written anew.
  void ScanKBooks();
  void SortKBooks();
  // Creates a book: new id into `book`, record file header, index (unless one exists),
  // description file, the files synced. An index without a record file (left by a removal cut
  // short) is removed first; a description without one is written over. False after message 166
  // when the record file cannot be made, or with the reason of the name rule when the name
  // breaks it (BookNameUse) or differs from another book's only in case (RefuseOtherCase); the
  // book is not listed and nothing is written.
  [[nodiscard]] bool CreateKBook(KBOOK& book);
  // The rule of a book's name: the base name of its files in the data folder, with room for
  // every file the program makes for it (its temporary and kept copies included); '§' joins
  // the names in GetKBookName's list.
  static NameUse BookNameUse();
  // A book's name is one name whatever its letter case (a user reads "Brot" and "brot" as one
  // book, and a disk that does not tell case apart would merge their files): the listed book,
  // or else the record file of the data folder, whose name equals `name` but for the case of
  // its Windows-1252 letters (umlauts included); `renamed` is the book a rename gives the name,
  // which may take another spelling of its own. Empty when there is none.
  std::string BookOfOtherCase(const std::string& name, const std::string& renamed = {}) const;
  // The same for the record files of a folder alone (before the list is built).
  static std::string BookFileOfOtherCase(const std::string& folder, const std::string& name,
                                         const std::string& renamed = {});
  // True, after message 1300 naming the book, when BookOfOtherCase finds one: CreateKBook and
  // RenameKBookFiles ask it before they write, so no way of making or naming a book passes it.
  [[nodiscard]] bool RefuseOtherCase(const std::string& name,
                                     const std::string& renamed = {}) const;
  // Removes the first picture file of every live recipe of the book (only with option 50).
  void DeleteKBookPictures(int16_t bookId);
  // The name of the book with that id (the last match); id kAllBookNames gives every name
  // joined by kBookNameSeparator and sets `id` to the number of books.
  void GetKBookName(uint16_t& id, std::string& out) const;
  std::string GetKBookName(int16_t id) const;
  void GetKBookNameAt(int position, std::string& out) const;
  // The current book's id; 0 when no book is current.
  int16_t GetAktKBookId() const;
  // The id of the first book of that exact name as 0-65535; -1 when there is none.
  int FindKBookId(const std::string& name) const;
  void GetKBookDescription(const std::string& name, std::string& out) const;
  void GetKBookToolbarFlag(const std::string& name, uint8_t& out) const;
  // Index entries of the book (liveOnly: those not deleted); 0 without an index.
  int CountKBookRecipes(const std::string& name, bool liveOnly) const;
  // Makes the book of that exact name current (the last match). False when there is none.
  bool SelectKBook(const std::string& name);
  // The current book's name with " (description)"; empty when none is current.
  void GetAktKBookCaption(std::string& out) const;

  // Gives a book's three files the new name (".idx", ".bok", ".inf"); a file that cannot be
  // renamed undoes the renames before it and gives false. Refuses a name whose record file
  // exists (766), that breaks the name rule (766 with the reason) or that differs from another
  // book's only in case (RefuseOtherCase); a description or index of that name without a
  // record file (left by a making or removal cut short) is removed.
  [[nodiscard]] bool RenameKBookFiles(const std::string& oldName, const std::string& newName);
  // Removes the book at a list position: its record file first (folder synced), then index and
  // description, pictures, shopping-list entries and its list entry (the last book takes its
  // place, then the list is sorted). False, after message 1138, when the disk keeps the record
  // file: the book stays listed and nothing changed. Where the rest could not go surely, 1139
  // says so and the book leaves the list all the same.
  [[nodiscard]] bool RemoveKBook(int position);
  // Writes a book's description file (description, id, tool-bar flag, picture).
  static FileResult WriteDescriptionFile(const std::string& path, const KBOOK& book);
  // Writes the book's description file in the data folder. Once it is written, a book whose
  // id was one of this run only (its description could not be written at the scan) keeps it.
  FileResult SaveDescription(const KBOOK& book);
  // Reads lines 1-4 of a description file into the book; false when it cannot be read. A file
  // in UTF-16 is read as such (`inUtf16` tells), so the book keeps its id.
  static bool ReadDescriptionFile(const std::string& path, KBOOK& book, bool* inUtf16 = nullptr);

  // The count of live recipes at which the book `name`, holding `liveCount` of them, is full:
  // option 74 ("recipes per book", 0 for no limit), and whatever that says, where its index
  // reaches the ceiling a book opens with (IndexCeilingEntries, its deleted entries counting).
  int FullAt(const std::string& name, int liveCount) const;
  // The book to go on with when `name` is full (FullAt): the follow-on book ("name-2",
  // "name-3" ...) that still has room, or a new one. `name` becomes
  // that book; the result is its live recipe count (0 for a new book). -1, with `name` as it
  // was, when the new book could not be made (CreateKBook said why): the caller stops.
  [[nodiscard]] int GetContinuationKBook(std::string& name);

  const std::vector<KBOOK>& Books() const { return books_; }
  // True, after message 1133 naming the book, when the book's id is one of this run only (its
  // description file could not be read; message 1172 when it could not be written): a
  // shopping-list or week-plan entry naming it by that id would point at no book after the
  // next start, so none is made.
  bool RefuseIdOfThisRunOnly(int16_t bookId) const;
  // Every book's name and id in list order (for the duplicate search's book order).
  std::vector<BookNameId> BookNameIds() const;
  int CurrentIndex() const { return current_; }
  void SetCurrentIndex(int index) { current_ = index; }

 protected:
  // Window hooks: the book list box and the book menus follow a change of the list; the empty
  // view shows the selected book's background; the duplicate-search book order and the shopping
  // list follow created, renamed and removed books.
  virtual void BooksChanged() {}
  virtual void BookSelected(const KBOOK& book) { (void)book; }
  // Keeps the duplicate search's book order (kept with the options) in step.
  virtual void ChangeAutoDelBook(int mode, const std::string& name, const std::string& newName);
  // The book's recipes leave the shopping list (when there is one).
  virtual void RemoveFromKaufList(int16_t bookId, int32_t number);

  // Renames one file of a book (a test can make it fail).
  virtual FileResult RenameBookFile(const std::string& from, const std::string& to);

  // The picture files of the book's live recipes that DeleteKBookPictures would remove.
  std::vector<std::string> BookPictureNames(int16_t bookId) const;

  // A new id from -32767 to -2 that no book of the list has.
  int16_t DrawBookId();

  std::vector<KBOOK> books_;
  int current_ = -1;
  std::vector<int16_t> idsOfThisRun_;  // books whose description could not be read
  std::vector<int16_t> idsUnwritten_;  // books given an id whose description was not written
};

}  // namespace tav

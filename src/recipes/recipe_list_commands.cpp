#include "recipes/recipe_list_commands.h"

#include <cstring>
#include <vector>

#include "pictures/picture_size.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/picture_use.h"
#include "recipedb/recipe_store.h"
#include "services/context.h"
#include "services/file_functions.h"
#include "services/options_store.h"
#include "services/text_tools.h"

namespace tav {

namespace {

const std::vector<REZINDEX>& Visible(const TdbList& store, bool searchMode) {
  return searchMode ? store.SearchResult() : store.BookIndex();
}

bool EntryAt(const TdbList& store, bool searchMode, int item, REZINDEX& out) {
  const std::vector<REZINDEX>& v = Visible(store, searchMode);
  if (item < 0 || item >= static_cast<int>(v.size())) return false;
  out = v[static_cast<size_t>(item)];
  return true;
}

int16_t CurrentBookId(const TdbList& store) {
  return ctx().books ? ctx().books->GetAktKBookId() : store.BookId();
}

}  // namespace

FlipOutcome FlipRecipeDeleted(TdbList& store, bool searchMode, int item, int16_t& book,
                              int32_t& number) {
  REZINDEX e;
  if (!EntryAt(store, searchMode, item, e)) return FlipOutcome::NotFound;
  book = e.bookId;
  number = e.number;
  const int p =
      searchMode ? store.FindSearchEntry(book, number) : store.FindIndexEntry(book, number);
  if (p < 0) return FlipOutcome::NotFound;
  e.deleted = Visible(store, searchMode)[static_cast<size_t>(p)].deleted == 0 ? 1 : 0;
  // The store keeps the book index and the search result in step with what it writes, and the
  // record's deleted byte follows the entry once the entry is on the disk.
  bool stored = false;
  if (book == CurrentBookId(store)) {
    const int at = store.FindIndexEntry(book, number);
    if (at < 0) return FlipOutcome::NotFound;
    stored = store.WriteIndexEntry(e, at);
  } else {
    stored = store.UpdateIndexEntryByKey(book, number, e);
  }
  if (!stored) return FlipOutcome::Refused;
  return e.deleted != 0 ? FlipOutcome::Deleted : FlipOutcome::Restored;
}

bool ChangeRecipeMark(TdbList& store, bool searchMode, int item, int mode) {
  REZINDEX e;
  if (!EntryAt(store, searchMode, item, e)) return false;
  const bool marked = (e.flags & kRecipeMarked) != 0;
  if (marked && mode != 1)
    e.flags = static_cast<uint8_t>(e.flags & ~kRecipeMarked);
  else if (!marked && mode != 2)
    e.flags = static_cast<uint8_t>(e.flags | kRecipeMarked);
  else
    return false;
  const int16_t book = e.bookId;
  // The record's byte follows the index, never the other way round: an index rebuild would
  // find a mark the list never showed.
  const bool stored =
      searchMode ? store.UpdateIndexEntryByKey(book, e.number, e) : store.WriteIndexEntry(e, item);
  // A flag the record did not take is said there; the index holds the mark.
  if (stored) (void)store.WriteRecordFlag(e, book, 1);
  return stored;
}

bool CopyPictureFiles(REZBLOCK& recipe, std::vector<std::string>& made) {
  bool allCopied = true;
  for (REZPICTURE& pic : recipe.pictures) {
    if (!IsPictureFolderFile(pic)) continue;
    if (CopyToUniquePicture(pic.name, kLargestPictureFile))
      made.push_back(pic.name);
    else
      allCopied = false;
  }
  return allCopied;
}

void DropPictureCopies(const std::vector<std::string>& made) {
  const std::string pics = PictureFolder();
  // A copy left names no recipe: only a stray file.
  for (const std::string& name : made) (void)RemoveFile(pics + name);
}

void SayUnreadRecipes(const std::vector<std::string>& titles) {
  if (titles.empty()) return;
  constexpr size_t kNamed = 20;
  std::string text = FormatLangText(GetLangText(1361), {std::to_string(titles.size())});
  for (size_t i = 0; i < titles.size() && i < kNamed; ++i) text += "\n" + titles[i];
  if (titles.size() > kNamed)
    text += "\n" + FormatLangText(GetLangText(1362), {std::to_string(titles.size() - kNamed)});
  MessageBox(text, GetLangText(15), MB_OK | MB_ICONERROR);
}

}  // namespace tav

/*
 * Rewrites recipes of the current book and of other books in batches. Read takes a recipe named by
 * the book index or the search result and fills a Slot saying where it lies. Queue codes the
 * changed recipe into its book's batch, and FlushBook hands the batch to the store's
 * StoreRewrittenRecipes. The state of each book lives in books_ and is made on first use by
 * BookFor. Deletions are gathered apart and reach the store only through FlushDeletions; the
 * destructor flushes batches but not deletions.
 */
#include "recipedb/recipe_rewrite.h"

#include <cstring>

#include "recipedb/index_file.h"
#include "recipedb/recipe_records.h"
#include "recipedb/recipe_store.h"
#include "recipedb/record_file.h"
#include "services/file_failure.h"

namespace tav {

RecipeRewrite::RecipeRewrite(TdbList& store) : store_(store) {}

RecipeRewrite::~RecipeRewrite() {
  Flush();
  // Leaves in the store whichever buffer has the most room, so the next run starts with it.
  for (auto& [id, book] : books_)
    if (book.bytes.capacity() > store_.rewriteBuffer_.capacity()) {
      book.bytes.clear();
      book.bytes.swap(store_.rewriteBuffer_);
    }
}

RecipeRewrite::Book& RecipeRewrite::BookFor(int16_t bookId) {
  const auto found = books_.find(bookId);
  if (found != books_.end()) return found->second;
  Book& book = books_[bookId];
  // The current book keeps an empty name, and that empty name is what the store's calls receive
  // for it.
  if (bookId != store_.BookId()) book.name = store_.BookNameOf(bookId);
  book.bytes.swap(store_.rewriteBuffer_);  // the batch of the run before, if any
  book.bytes.clear();
  return book;
}

long long RecipeRewrite::CurrentPosition(int32_t number) {
  const std::vector<REZINDEX>& index = store_.BookIndex();
  // The map is rebuilt when it is empty or when the store has loaded its index again since the map
  // was built.
  if (currentByNumber_.empty() || currentLoads_ != store_.IndexLoads()) {
    currentByNumber_.clear();
    currentLoads_ = store_.IndexLoads();
    for (size_t i = 0; i < index.size(); ++i) currentByNumber_.emplace(index[i].number, i);
  }
  const auto found = currentByNumber_.find(number);
  return found == currentByNumber_.end() || found->second >= index.size()
             ? -1
             : static_cast<long long>(found->second);
}

bool RecipeRewrite::Read(bool searchMode, int item, REZBLOCK& out, Slot& slot, std::string& title) {
  ClearRezBlock(out);
  slot = Slot();
  title.clear();
  // In search mode the item indexes the search result, whose entries may belong to other books;
  // otherwise it is a position in the current book's index.
  const std::vector<REZINDEX>& listed = searchMode ? store_.SearchResult() : store_.BookIndex();
  if (item < 0 || item >= static_cast<int>(listed.size())) return false;
  const REZINDEX shown = listed[static_cast<size_t>(item)];
  title = shown.Title();
  const int16_t current = store_.BookId();
  slot.bookId = searchMode ? shown.bookId : current;
  Book& book = BookFor(slot.bookId);
  if (slot.bookId == current) {
    slot.position = searchMode ? CurrentPosition(shown.number) : item;
    if (slot.position < 0) return false;
    slot.entry = store_.BookIndex()[static_cast<size_t>(slot.position)];
  } else {
    if (book.name.empty()) return false;
    slot.bookName = book.name;
    // Another book's index is read once per Book until a flush clears indexRead. When the read
    // fails the map stays empty, so every item of that book is refused.
    if (!book.indexRead) {
      book.indexRead = true;
      int32_t counter = 0;
      book.byNumber.clear();
      if (ReadIndexFile(TdbList::BookFilePath(book.name, ".idx"), counter, book.entries))
        for (size_t i = 0; i < book.entries.size(); ++i)
          book.byNumber.emplace(book.entries[i].number, i);
    }
    const auto found = book.byNumber.find(shown.number);
    if (found == book.byNumber.end()) return false;
    slot.position = static_cast<long long>(found->second);
    slot.entry = book.entries[found->second];
    slot.entry.bookId = slot.bookId;
  }
  if (slot.entry.deleted != 0) return false;
  if (!book.records.IsOpen()) {
    // openFailed keeps error 45 from being shown again for each further recipe of the same book.
    if (book.openFailed) return false;
    if (FileResult opened = TdbList::OpenBookFile(book.records, book.name, ".bok"); !opened) {
      book.openFailed = true;
      ShowFileError(45, opened);
      return false;
    }
    book.recordsSize = book.records.Size();
  }
  // A record stored by this rewrite lies past the size taken at the open.
  const long long size =
      slot.entry.offset + static_cast<long long>(slot.entry.length) > book.recordsSize
          ? book.records.Size()
          : book.recordsSize;
  return store_.ReadRecordFrom(book.records, size, slot.entry, out, book.name);
}

void RecipeRewrite::Queue(const Slot& slot, REZBLOCK& recipe) {
  Book& book = BookFor(slot.bookId);
  // A recipe listed twice is stored once before it is queued again, so each version is read
  // from the one before it.
  if (book.queuedNumbers.count(slot.entry.number) != 0) FlushBook(book);
  // The index entry's flags replace the decoded recipe's flags.
  recipe.flags = slot.entry.flags;
  if (recipe.recipeIdHigh == 0) GiveNewRecipeId(recipe);
  EncodeRecipeRecord(recipe, record_);
  record_[kRecordDeletedPos] = 1;  // live once its entry is written
  RewrittenRecipe r;
  r.old = slot.entry;
  r.position = slot.position;
  r.entry.SetTitle(recipe.title);
  // The offset is the record's position inside this book's batch, not in the file: a first record
  // of 300 bytes gets offset 0 and the next one gets 300.
  r.entry.offset = static_cast<int32_t>(book.bytes.size());
  r.entry.length = static_cast<int32_t>(record_.size());
  r.entry.flags = slot.entry.flags;
  r.entry.number = slot.entry.number;
  r.entry.bookId = slot.bookId;
  std::memcpy(r.entry.categories, recipe.categories, sizeof r.entry.categories);
  book.bytes += record_;
  book.queuedNumbers.emplace(r.entry.number, book.queued.size());
  book.queued.push_back(r);
  // kBatchBytes bounds a batch; queueing then goes on into the emptied buffer.
  if (book.bytes.size() >= kBatchBytes) FlushBook(book);
}

void RecipeRewrite::FlushBook(Book& book) {
  if (book.queued.empty()) return;
  // stored_ adds up what the store reports over the object's whole life; it is never reset.
  stored_ += store_.StoreRewrittenRecipes(book.name, book.bytes, book.queued);
  book.bytes.clear();
  book.queued.clear();
  book.queuedNumbers.clear();
  book.indexRead = false;  // another book's index is read again after its entries changed
}

void RecipeRewrite::QueueDeletion(const Slot& slot) {
  RewrittenRecipe r;
  r.old = slot.entry;
  r.position = slot.position;
  r.entry.bookId = slot.bookId;
  BookFor(slot.bookId).deletions.push_back(r);
}

std::vector<REZINDEX> RecipeRewrite::FlushDeletions() {
  std::vector<REZINDEX> deleted;
  for (auto& [id, book] : books_) {
    if (book.deletions.empty()) continue;
    (void)store_.DeleteQueuedRecipes(book.name, book.deletions);
    // Each returned entry is the deletion's entry as it stands after the store's call, with the
    // book id taken from the map key.
    for (RewrittenRecipe& r : book.deletions) {
      r.entry.bookId = id;
      deleted.push_back(r.entry);
    }
    book.deletions.clear();
    book.indexRead = false;  // another book's index is read again after its entries changed
  }
  return deleted;
}

// Returns the running total in stored_, which includes batches flushed earlier by Queue.
int RecipeRewrite::Flush() {
  for (auto& [id, book] : books_) FlushBook(book);
  return stored_;
}

}  // namespace tav

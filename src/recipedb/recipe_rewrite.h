#pragma once
// Changed versions of many recipes stored together (the bulk change): each recipe is read by
// its listed entry, changed by the caller and queued; a book's queue is stored in one pass
// (TdbList::StoreRewrittenRecipes): the new records appended as deleted and synced once, their
// entries written over the old ones and the index synced once, then the new records made live
// and synced, and only then the old ones marked deleted. A lost machine or a kill at any point
// leaves each recipe changed or as it was, as a save of one recipe does, with four syncs a batch
// instead of two a recipe.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/paths.h"
#include "platform/raw_file.h"
#include "recipedb/recipe_model.h"

namespace tav {

class TdbList;

// One queued recipe of a book: its entry as it was read, the new entry (its offset counted in
// the queue's bytes until they are stored) and its position in the book's index.
struct RewrittenRecipe {
  REZINDEX old;
  REZINDEX entry;
  long long position = -1;
};

class RecipeRewrite {
 public:
  // The bytes of new records a book's queue gathers before it is stored.
  static constexpr size_t kBatchBytes = 8u << 20;

  explicit RecipeRewrite(TdbList& store);
  // Stores what is still queued.
  ~RecipeRewrite();
  RecipeRewrite(const RecipeRewrite&) = delete;
  RecipeRewrite& operator=(const RecipeRewrite&) = delete;

  // Where a listed recipe lies: filled by Read, handed to Queue.
  struct Slot {
    int16_t bookId = 0;
    std::string bookName;  // empty: the current book
    long long position = -1;
    REZINDEX entry;
  };
  // Reads the recipe of the list's entry at `item`: the search result's entry by its book and
  // number in search mode, else the current book's entry at that position. False when it cannot
  // be read (the store says a damaged record or a record file it cannot open, once per book);
  // `title` then names the recipe as listed.
  bool Read(bool searchMode, int item, REZBLOCK& out, Slot& slot, std::string& title);
  // Queues the changed recipe; a book's queue is stored once it holds kBatchBytes, or first
  // when it holds the same recipe already.
  void Queue(const Slot& slot, REZBLOCK& recipe);
  // Stores every queue; how many recipes this rewrite has stored in all.
  int Flush();
  // Queues the deletion of the recipe read into `slot` (a move deletes its originals once
  // their copies are stored).
  void QueueDeletion(const Slot& slot);
  // Deletes the queued recipes of each book together (TdbList::DeleteQueuedRecipes), each
  // deleted or as it was; gives the entries of those deleted (their book ids as listed).
  std::vector<REZINDEX> FlushDeletions();
  int Stored() const { return stored_; }

 private:
  struct Book {
    std::string name;           // empty: the current book
    RawFile records;            // open for reading
    long long recordsSize = 0;  // its size at the open: the records read lie before it
    bool openFailed = false;
    // Another book's index, read once: its entries and their positions by number.
    bool indexRead = false;
    std::vector<REZINDEX> entries;
    std::unordered_map<int32_t, size_t> byNumber;
    // The queue.
    std::string bytes;
    std::vector<RewrittenRecipe> queued;
    std::unordered_map<int32_t, size_t> queuedNumbers;
    std::vector<RewrittenRecipe> deletions;
  };
  Book& BookFor(int16_t bookId);
  void FlushBook(Book& book);
  // The current book's positions by number (first entry of a number), made at first use.
  long long CurrentPosition(int32_t number);

  TdbList& store_;
  std::map<int16_t, Book> books_;
  std::unordered_map<int32_t, size_t> currentByNumber_;
  unsigned currentLoads_ = 0;  // the store's IndexLoads when the map above was made
  std::string record_;         // one record, reused
  int stored_ = 0;
};

}  // namespace tav

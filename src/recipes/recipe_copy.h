#pragma once
// Copy and move of many recipes of the recipe list into a book, stored together. The copies of
// a batch are appended to the target as an import appends them (BookAppender: the book held
// from its open to its close, the records and then the entries synced once at the close, and
// what a kill leaves of an unfinished batch taken out at the next open by the import's marker),
// so a recipe is in the target whole or not at all. On a move, the originals of a batch are
// deleted together (RecipeRewrite::FlushDeletions) only once their copies are on the disk: a
// recipe is never lost, at worst it is in both books. A few syncs a batch of 8 MB instead of
// two or three a recipe.
#include <cstddef>
#include <string>
#include <vector>

#include "recipedb/book_appender.h"
#include "recipedb/recipe_model.h"
#include "recipedb/recipe_rewrite.h"
#include "recipes/recipe_list_commands.h"

namespace tav {

class TdbList;

class RecipeCopy {
 public:
  // The bytes of records a batch gathers before it is stored.
  static constexpr size_t kBatchBytes = 8u << 20;

  // `searchMode`: the items are positions in the store's search result, else in the current
  // book's index. `move`: the originals whose copies are stored leave their books.
  RecipeCopy(TdbList& store, bool searchMode, bool move);
  // Stores what is still queued.
  ~RecipeCopy();
  RecipeCopy(const RecipeCopy&) = delete;
  RecipeCopy& operator=(const RecipeCopy&) = delete;

  // Reads the recipe at `item` and queues its copy for the book `target` (a new number from
  // the target's counter, picture files of its own, unmarked and no menu); the batch is stored
  // once it holds kBatchBytes, and first when the target changes. Copied or CopiedSharing: the
  // copy is queued. Unread: `title` names the recipe as listed. NotCopied: the target could not
  // take it (said); the batches after it would fare no better, so Failed() tells the caller to
  // stop.
  CopyOutcome Add(int item, const std::string& target, std::string& title);
  // Stores the batch: its copies synced in the target, then (move) their originals deleted.
  // False when the batch could not be stored (said): none of its copies is in the target.
  bool Flush();

  // Copies stored in their target.
  int Copied() const { return copied_; }
  // The originals that left their books (move), with their book ids as listed.
  const std::vector<REZINDEX>& Deleted() const { return deleted_; }
  bool Failed() const { return failed_; }

 private:
  struct Queued {
    RecipeRewrite::Slot slot;
    std::vector<std::string> pictures;  // the picture files made for the copy
    bool sharing = false;               // a picture file could not be copied
  };
  // The first `stored` of the queue are in the target, the rest are not (their picture files
  // go); on a move, the originals of those stored are deleted when `deleteOriginals`.
  void Settle(size_t stored, bool deleteOriginals);

  bool searchMode_, move_;
  RecipeRewrite reader_;
  BookAppender appender_;
  std::vector<Queued> queue_;
  long long queuedBytes_ = 0;
  int copied_ = 0;
  std::vector<REZINDEX> deleted_;
  bool failed_ = false;
};

}  // namespace tav

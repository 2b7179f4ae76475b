#pragma once
// What the recipe list's commands do to the books, apart from the list box: deleting (and
// restoring) a recipe, marking it, and what copying it into another book shares. Each takes the
// entry by its item data: a position in the store's search result in search mode, in the current
// book's index otherwise. Failures are reported by the recipe store.
#include <cstdint>
#include <string>
#include <vector>

#include "recipedb/recipe_model.h"

namespace tav {

class TdbList;

enum class FlipOutcome {
  NotFound,  // no entry of that key in the vector the list shows: nothing changed
  Refused,   // its index entry could not be written or synced (the store said why): nothing
             // changed, neither in memory nor on the disk
  Deleted,   // deleted in its book's index, on the disk, and then in its record
  Restored,  // live again, the same way
};

// Turns the deleted byte of the recipe over (a live recipe becomes deleted, a deleted one live
// again): in its book's index file, then in its record and the vectors of the store. `book`
// and `number` receive the recipe's key. Only Deleted and Restored changed anything; whatever
// points at the recipe (the shopping list, the list's row) may follow only then. Picture files
// stay: the record stays too, until the book is compressed, and the recipe can come back.
[[nodiscard]] FlipOutcome FlipRecipeDeleted(TdbList& store, bool searchMode, int item,
                                            int16_t& book, int32_t& number);

// Changes the marked bit of the recipe (mode 0 turns it over, 1 sets it, 2 clears it) and, when
// it changed, writes the entry into its book's index and then the flags byte into its record
// (not when the entry could not be written). True when the bit changed and was stored.
bool ChangeRecipeMark(TdbList& store, bool searchMode, int item, int mode);

// What became of one recipe of a copy or move (RecipeCopy, recipes/recipe_copy.h).
enum class CopyOutcome {
  NotCopied,      // nothing of the recipe is in the target (the store said why)
  Unread,         // the recipe could not be read: nothing of it is in the target, and the
                  // caller names it (SayUnreadRecipes)
  Copied,         // the copy is queued with its own picture files (stored with its batch)
  CopiedSharing,  // queued, but a picture file could not be copied: the copy names the
                  // original file, so the source recipe must stay
};

// Gives the copy of a recipe picture files of its own: each picture of the picture folder is
// copied under a new name, which `made` receives; one that cannot be copied keeps the original
// name (false then: the copy shares it). DropPictureCopies removes the files made, for a copy
// that did not reach its book.
bool CopyPictureFiles(REZBLOCK& recipe, std::vector<std::string>& made);
void DropPictureCopies(const std::vector<std::string>& made);

// Names the recipes (by their titles) that a command over many recipes could not read and so
// left as they were (message 1361, the first 20 titles, then how many more); nothing for none.
void SayUnreadRecipes(const std::vector<std::string>& titles);

}  // namespace tav

#pragma once
// The bulk change's engine: sets the keywords, categories, source and creation data of one
// recipe as the window TMultiChangeDlg asks, and stores a changed recipe the way the editor
// stores an edit (new record, index entry rewritten, old record marked deleted).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recipedb/recipe_model.h"

namespace tav {

class CategoryTable;
class TdbList;

// Modes of the keyword and category fields.
inline constexpr int kBulkAdd = 0, kBulkReplace = 1, kBulkRemove = 2, kBulkClear = 3;
// Modes of the source field.
inline constexpr int kBulkAppendSource = 0, kBulkReplaceSource = 1, kBulkClearSource = 2;

struct BulkChangeSettings {
  bool keywords = false;
  int keywordMode = kBulkAdd;
  std::string keywordText;
  bool categories = false;
  int categoryMode = kBulkAdd;
  std::string categoryText;  // main-category names
  bool source = false;
  int sourceMode = kBulkReplaceSource;
  std::string sourceText;
  bool author = false;
  std::string authorText;
  bool email = false;
  std::string emailText;
  bool date = false;
  std::string dateText;
};

// Applies the ticked fields to the recipe. True when something was set that must be stored
// (an added phrase the recipe already has sets nothing).
bool ApplyBulkChange(REZBLOCK& recipe, const BulkChangeSettings& settings,
                     const CategoryTable* categories);

enum class BulkOutcome { Unchanged, Changed, Failed };

// What a run of the bulk change did.
struct BulkRun {
  int changed = 0;    // recipes stored changed
  int unchanged = 0;  // recipes the settings left as they were
  int done = 0;       // recipes looked at
  bool stopped = false;
  std::vector<std::string> unread;  // titles of the recipes that could not be read
};

// Changes the listed recipes at `items` (positions in the search result in search mode, in the
// current book's index otherwise), in their order. The changed recipes are stored together
// (RecipeRewrite), each one changed or as it was at any point. `keepGoing(done)` is asked before
// each recipe: false stops there, and the recipes before it are stored. Read and write failures
// are said by the recipe store; a recipe not read is named in `unread`, one whose write failed
// is not counted as changed.
BulkRun RunBulkChangeOver(TdbList& store, bool searchMode, const std::vector<int>& items,
                          const BulkChangeSettings& settings,
                          const std::function<bool(int done)>& keepGoing = {});

// The same for the one recipe at `item`.
BulkOutcome BulkChangeRecipe(TdbList& store, bool searchMode, int item,
                             const BulkChangeSettings& settings);

}  // namespace tav

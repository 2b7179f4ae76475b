/*
 * Applies the ticked fields of a bulk change to recipes and stores the recipes it changed.
 * Keywords sit in the recipe's hint as phrases joined by ", "; ApplyPhrases edits such a phrase
 * list, both for keywords and for main-category names taken through the category table.
 * RunBulkChangeOver reads each listed recipe through RecipeRewrite, changes it with
 * ApplyBulkChange and queues only the changed ones. It flushes them together at the end.
 * BulkChangeRecipe turns a run of one item into an outcome.
 */
#include "recipes/bulk_change.h"

#include <algorithm>
#include <vector>

#include "recipedb/category_table.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_rewrite.h"
#include "recipedb/recipe_store.h"
#include "services/context.h"
#include "services/text_tools.h"

namespace tav {

namespace {

// Blanks and control characters cut off both ends.
std::string Trimmed(std::string_view text) {
  // Compared as unsigned bytes, so Windows-1252 letters above 127 are kept; "\t a \n" gives "a".
  size_t a = 0, b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(text[b - 1]) <= ' ') --b;
  return std::string(text.substr(a, b - a));
}

// The phrases of a text (cut at '.', ',', ';' and line ends), each trimmed.
std::vector<std::string> Phrases(const std::string& text) {
  std::vector<std::string> list;
  SplitText(text, list, kSplitPhrases);
  std::vector<std::string> out;
  for (const std::string& p : list)
    if (std::string t = Trimmed(p); !t.empty()) out.push_back(std::move(t));
  return out;
}

// Adds, replaces, removes or clears phrases of `list`; true when the list changed by the mode.
bool ApplyPhrases(std::vector<std::string>& list, int mode, const std::string& input) {
  const std::vector<std::string> typed = Phrases(input);
  bool changed = false;
  switch (mode) {
    case kBulkAdd:
      for (const std::string& p : typed) {
        // Matches exactly, case included; a phrase typed twice is added once, because the list
        // grows as the loop goes.
        if (std::find(list.begin(), list.end(), p) != list.end()) continue;
        list.push_back(p);
        changed = true;
      }
      return changed;
    case kBulkReplace:
      // Counts as a change even when the typed list equals the old one; an empty input empties the
      // list.
      list = typed;
      return true;
    case kBulkRemove:
      for (const std::string& p : typed) {
        // Each typed phrase removes only its last occurrence: typing "a" once leaves one of two
        // "a"s. std::next(last).base() gives the forward iterator to that same element.
        const auto last = std::find(list.rbegin(), list.rend(), p);
        if (last == list.rend()) continue;
        list.erase(std::next(last).base());
        changed = true;
      }
      return changed;
    case kBulkClear:
      list.clear();
      return true;
    default:
      return false;
  }
}

std::string JoinPhrases(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& p : list) {
    if (!out.empty()) out += ", ";
    out += p;
  }
  return out;
}

// Changes the recipe's main categories by name. Adding and removing keep the recipe's codes of
// sub and free categories in their places; replacing and clearing leave the codes of the named
// main categories alone. True when the mode changed the list of names.
bool ChangeCategories(REZBLOCK& recipe, int mode, const std::string& input,
                      const CategoryTable& table) {
  std::vector<std::string> left;
  for (uint16_t code : recipe.categories) {
    std::string name;
    // Code 0 is an empty slot. Codes the table cannot name do not enter `left`.
    if (code != 0 && table.GetGattName(code, name)) left.push_back(name);
  }
  const bool changed = ApplyPhrases(left, mode, input);

  std::vector<uint16_t> codes;
  // Keeps at most ten distinct non-zero codes; later ones are dropped.
  auto add = [&codes](uint16_t code) {
    if (code != 0 && codes.size() < 10 &&
        std::find(codes.begin(), codes.end(), code) == codes.end())
      codes.push_back(code);
  };
  // Walks the old codes in order. Unnamed codes keep their place. A named code stays only while
  // its name is still in `left`, and the name is erased from there, so the names left over are the
  // newly added ones. With replace or clear, the codes come only from the names in `left`.
  if (mode == kBulkAdd || mode == kBulkRemove) {
    for (uint16_t code : recipe.categories) {
      std::string name;
      if (code == 0) continue;
      if (!table.GetGattName(code, name)) {
        add(code);
        continue;
      }
      const auto it = std::find(left.begin(), left.end(), name);
      if (it == left.end()) continue;  // removed
      left.erase(it);
      add(code);
    }
  }
  for (const std::string& name : left) {
    int16_t id = 0;
    // A name the table does not know is skipped without a message.
    if (table.GetGattIdByName(name, id)) add(static_cast<uint16_t>(id));
  }
  // Every slot is zeroed first, so a shorter list leaves no old codes behind.
  std::fill(std::begin(recipe.categories), std::end(recipe.categories), uint16_t{0});
  std::copy(codes.begin(), codes.end(), recipe.categories);
  return changed;
}

}  // namespace

bool ApplyBulkChange(REZBLOCK& recipe, const BulkChangeSettings& s,
                     const CategoryTable* categories) {
  bool changed = false;
  // A menu keeps its coded course list where other recipes keep their keywords.
  if (s.keywords && !recipe.IsMenu()) {
    std::vector<std::string> list = Phrases(recipe.hint);
    // `|| changed` comes after the call, so the call always runs.
    changed = ApplyPhrases(list, s.keywordMode, s.keywordText) || changed;
    recipe.hint = JoinPhrases(list);
  }
  if (s.categories && categories)
    changed = ChangeCategories(recipe, s.categoryMode, s.categoryText, *categories) || changed;
  if (s.source) {
    // Any source mode counts as a change, even clearing an empty source.
    changed = true;
    if (s.sourceMode == kBulkAppendSource) {
      if (!recipe.source.empty()) recipe.source += '\n';
      recipe.source += Trimmed(s.sourceText);
    } else if (s.sourceMode == kBulkReplaceSource) {
      recipe.source = Trimmed(s.sourceText);
    } else {
      recipe.source.clear();
    }
  }
  if (s.author) {
    recipe.createdBy = Trimmed(s.authorText);
    changed = true;
  }
  if (s.email) {
    recipe.createdEmail = Trimmed(s.emailText);
    changed = true;
  }
  if (s.date) {
    recipe.createdDate = Trimmed(s.dateText);
    changed = true;
  }
  return changed;
}

BulkRun RunBulkChangeOver(TdbList& store, bool searchMode, const std::vector<int>& items,
                          const BulkChangeSettings& settings,
                          const std::function<bool(int done)>& keepGoing) {
  BulkRun run;
  RecipeRewrite rewrite(store);
  REZBLOCK recipe;
  RecipeRewrite::Slot slot;
  std::string title;
  for (const int item : items) {
    // Asked with the count of recipes already looked at; the recipes queued before a stop are
    // still flushed below.
    if (keepGoing && !keepGoing(run.done)) {
      run.stopped = true;
      break;
    }
    ++run.done;
    if (!rewrite.Read(searchMode, item, recipe, slot, title)) {
      run.unread.push_back(title);
      continue;
    }
    if (!ApplyBulkChange(recipe, settings, ctx().categories)) {
      ++run.unchanged;
      continue;
    }
    rewrite.Queue(slot, recipe);
  }
  // Only the recipes Flush stored are counted as changed.
  run.changed = rewrite.Flush();
  return run;
}

BulkOutcome BulkChangeRecipe(TdbList& store, bool searchMode, int item,
                             const BulkChangeSettings& settings) {
  const BulkRun run = RunBulkChangeOver(store, searchMode, {item}, settings);
  // Changed wins over Unchanged; a recipe that could not be read or stored gives Failed.
  return run.changed > 0     ? BulkOutcome::Changed
         : run.unchanged > 0 ? BulkOutcome::Unchanged
                             : BulkOutcome::Failed;
}

}  // namespace tav

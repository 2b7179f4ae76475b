#pragma once
// The duplicate search's engine: takes a key from the head of every live record of the chosen
// books (title hash, title length and line count) and a hash of its exact title, and compares
// only recipes whose keys and titles are equal and whose fields and ingredient lines allow them
// to be equal. The runs of equal key and title are found by spreading the entries over small
// buckets; their recipes are read once, book by book front to back, for keys of their fields
// and lines. By these keys each run is decided: each recipe is a copy of the earliest earlier
// recipe that no recipe before it equals and whose lines it shares enough of, or none. Then
// the books are read front to back once more, for the recipes with copies and the copies
// alone, and each pair decided is compared (a run where a pair is not equal after all is
// decided again by comparing its recipes). So the work per recipe stays the same however many
// recipes the books hold, however often a title repeats and however many share their lines.
// The window TDupesDlg runs it and shows the groups as the recipe list's search result.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "recipedb/recipe_model.h"

namespace tav {

// One live record of a book.
struct DUPESENTRY {
  int32_t key = 0;  // 0: already found as the copy of an earlier recipe
  int32_t offset = 0;
  int32_t length = 0;
  // A hash of the record's exact title: recipes of one key whose titles differ (the key's
  // title hash gives "Nr. 1234" and "Nr. 2044" alike) are never read to be compared.
  uint32_t title = 0;
};

// One book the search reads.
struct DUPESBOOK {
  int32_t bookId = 0;
  std::string name;
  int32_t count = 0;
  std::vector<DUPESENTRY> entries;
};

// One recipe of a duplicate group; the recipes of a group stand next to each other.
struct AUTODELLIST {
  int16_t bookId = 0;
  int32_t number = 0;
  int32_t group = 0;
  uint8_t keep = 1;
};

struct DupesCriteria {
  int percent = 50;  // share of equal ingredient lines, 0-100
  bool sameLineCount = true;
  bool sameText = false;  // the first 80 characters of the preparation texts
  bool sameAuthor = false;
  bool sameSource = false;
  bool sameCategories = false;
  bool sameKeywords = false;
};

// Appends an entry for every live record of the record file. With sameLineCount false the
// line-count byte is left out of the key, so recipes of different line counts are compared
// too. False when the file cannot be opened or its header is not a book's.
bool ScanBookForDupes(const std::string& recordFile, bool sameLineCount,
                      std::vector<DUPESENTRY>& entries);

// Lines of a and b paired one to one: each line of b matches at most one line of a.
int CountEqualLinePairs(const REZBLOCK& a, const REZBLOCK& b);
// The comparison of two recipes whose keys are equal.
bool SameRecipe(const REZBLOCK& a, const REZBLOCK& b, const DupesCriteria& criteria);

class DuplicateFinder {
 public:
  DupesCriteria criteria;
  int maxDupes = 1000;
  std::vector<DUPESBOOK> books;

  // Reads the recipe of an entry (default: the recipe store from the book's record file).
  std::function<bool(const DUPESBOOK&, const DUPESENTRY&, REZBLOCK&)> readRecipe;
  // Called after every 4,096 recipes read or decided before the comparison begins, then once
  // for every entry taken as the first of a comparison; false stops the search (before the
  // comparison, with no group found).
  std::function<bool()> keepGoing;
  // Every recipe of a group, as a search-result entry.
  std::function<void(const REZINDEX&)> onResult;

  // Compares every entry with the later entries of equal key and title that can equal it;
  // gives the number of groups. Its tables take 16 bytes for each entry while the runs are
  // found, then 4 for each entry, 24 for each recipe of a run and, until the runs are decided,
  // 4 for each of their lines; the groups found take a few hundred bytes for each recipe with
  // copies and 32 for each copy.
  int CompareDupes();

  int done = 0;               // entries taken as first recipe so far
  bool stoppedAtMax = false;  // maxDupes groups were found and the search ended
  std::vector<AUTODELLIST> hitList;
};

// Decides again the groups that hold the recipe `changed` (book id, number), from their recipes
// as they are now (a recipe saved after the search): `read` gives one by book id and number.
// Each recipe of such a group joins the first earlier one it equals (SameRecipe), else it heads
// a group of its own; a recipe that cannot be read, or is left alone, is no longer in the list.
// So a recipe whose saved content differs is no copy. False when no group held it.
bool RegroupChangedRecipe(std::vector<AUTODELLIST>& hits, std::pair<int16_t, int32_t> changed,
                          const std::function<bool(int16_t, int32_t, REZBLOCK&)>& read,
                          const DupesCriteria& criteria);

// Decides, group by group, which copies stay: every copy in a never-delete book, and the copy in
// the book of the smallest position (the first of equal ones). `position` gives a book's place
// in the book order and its never-delete flag; kNoAutoDelBook (9999) for a book not in the
// order, which counts as never-delete. Sets the keep flags and gives the recipes to delete, each
// once; a recipe kept in one place is never among them.
std::vector<std::pair<int16_t, int32_t>> ChooseCopiesToDelete(
    std::vector<AUTODELLIST>& hits,
    const std::function<int(int16_t bookId, bool& never)>& position);

}  // namespace tav

#pragma once
// The CookML writer: the file's header and one <recipe> element per recipe, as the CookML reader
// reads them back. Every text of the recipe, in an element or an attribute, is XML-escaped and
// written as UTF-8; control characters that XML does not allow become blanks.
#include <string>

#include "recipedb/recipe_model.h"

namespace tav {

class ExportRun;

// The four header lines (with the UTF-8 byte order mark before the first when option 89 is on).
void WriteCookMLHeader(ExportRun& run);
// One <recipe> element. The recipe is the run's working copy: amounts become decimal numbers
// and units Meal-Master ones where a Meal-Master unit converts into them (units left as they
// are named in the run's log). Pictures go in with option 49: addresses as <picture>, files
// Base64-coded as <picbin>.
void WriteCookMLRecipe(ExportRun& run, REZBLOCK& recipe);

// An amount as CookML's quantity, a number with a point, in the fewest decimals (six at most)
// that every reader and our import read as the same amount: "0.1875" of 3/16, "0.125" of 1/8,
// "1.361" of 1,361, "0.330" of a typed 0,33 (our import takes "0.33" for 1/3); else the fewest
// that our import reads so: "0.33" of 1/3, taken for the third it stands for. A range ("1/2-1": as
// one fraction it would lose its upper end) and words go as written, with a point.
std::string CookMLQuantity(std::string amount);

}  // namespace tav

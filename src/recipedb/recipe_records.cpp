/*
 * Resets recipe records, gives them new identifiers and turns key/value lists into owned pairs.
 * The one-argument reset fetches the serving-type text and hands it to the two-argument one.
 */
#include "recipedb/recipe_records.h"

#include "recipedb/key_value_list.h"
#include "services/context.h"
#include "services/dates.h"

namespace tav {

void ClearRezBlock(REZBLOCK& recipe) {
  ClearRezBlock(recipe, GetLangText(575));
}

void ClearRezBlock(REZBLOCK& recipe, const std::string& servingType) {
  const uint8_t deleted = recipe.deleted;
  // The line list and the text keep their room: a reader of many recipes fills them again.
  std::vector<REZZUTAT> lines = std::move(recipe.lines);
  std::string text = std::move(recipe.text);
  lines.clear();
  text.clear();
  // Assigning a fresh REZBLOCK gives every field its default; the kept buffers, the deleted byte
  // and the serving type are then put back.
  recipe = REZBLOCK();
  recipe.lines = std::move(lines);
  recipe.text = std::move(text);
  recipe.deleted = deleted;
  recipe.servingType = servingType;
}

void GiveNewRecipeId(REZBLOCK& recipe) {
  int32_t id[2];
  NewRecipeId(id);
  recipe.recipeIdLow = id[0];
  recipe.recipeIdHigh = id[1];
}

bool ParseDbEntries(std::string_view text, std::vector<DBDATAENTRY>& entries) {
  std::vector<KeyValueView> views;
  const bool ok = ParseKeyValueViews(text, views);
  entries.clear();
  entries.reserve(views.size());
  // The copy runs after a failed parse too, so the pairs before the damaged entry reach the
  // caller.
  for (const KeyValueView& v : views) entries.push_back({std::string(v.key), std::string(v.value)});
  return ok;
}

}  // namespace tav

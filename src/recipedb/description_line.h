#pragma once
// Which ingredient lines describe the line above them.
#include "recipedb/recipe_model.h"

namespace tav {

// A description of the line above: a text that begins with '-', without amount and unit. A line
// with its own amount or unit ("3 EL -davon abteilen") is an ingredient whatever its text
// begins with.
inline bool IsDescriptionLine(const REZZUTAT& line) {
  return !line.text.empty() && line.text[0] == '-' && line.amount.empty() && line.unit.empty();
}

}  // namespace tav

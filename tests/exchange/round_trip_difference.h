#pragma once
// What a round trip through an export format and our own reader changed in a recipe, short of
// what the format cannot carry (docs/export.md): shared by the round-trip tests and the
// round-trip fuzz harness.
#include <cstdint>
#include <string>

#include "recipedb/recipe_model.h"

namespace tav::test {

// Where a recipe that came back (`got`) means something else than the one sent (`want`) through
// `format` (kFormatMealMaster, kFormatRezKonv, kFormatCookML); "" when it is the same.
std::string RoundTripDifference(uint8_t format, REZBLOCK want, REZBLOCK got);

}  // namespace tav::test

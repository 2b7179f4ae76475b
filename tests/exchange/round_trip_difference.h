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
// `blanksAreLayout`: the blanks of ingredient lines (and in the text formats of texts and
// sources) are compared as layout only, and so are the frame signs of a heading, empty keywords,
// the case of a unit and decimals past the second (for the round-trip fuzz harness, whose
// recipes hold every shape).
std::string RoundTripDifference(uint8_t format, REZBLOCK want, REZBLOCK got,
                                bool blanksAreLayout = false);

class ExportEnv;
// Exports every recipe of the environment's book "Ziel" in the list's order as Meal-Master,
// RezKonv and CookML, imports each file into a book of its own and compares recipe for recipe
// (blanks as layout): the first recipe that came back otherwise, or a count that differs; ""
// when every recipe came back in every format.
std::string RoundTripEveryFormat(ExportEnv& e);

}  // namespace tav::test

#pragma once
// The Meal-Master reader: fixed-column recipes between a start line ("MMMMM----- Recipe via
// Meal-Master" or "---------- Recipe via Meal-Master") and an end line ("MMMMM" or "-----").
// It reads one- and two-column ingredient blocks, group headings of dashes, continuation
// lines, ingredient lines typed without columns, a "QUELLE" source block and the key-figure
// lines of the text.
#include <string>
#include <string_view>

#include "exchange/import_driver.h"

namespace tav {

// The reader takes the line, among a recipe's ingredients, for an ingredient (in the columns
// or typed without them), a group heading or the end line: a text line of that shape right
// after the ingredients is written behind a guard (text_export_blocks.h).
bool MealMasterIngredientShape(std::string_view line);

// An ingredient's text (besides a start line) that the writer puts behind "> ", which the reader
// drops: one that begins with ';' (the reader's mark of a line kept off the shopping list) and,
// after an amount or a unit, dashes alone (the mark of a description line).
IngredientShape MealMasterTextShape(bool amountOrUnit);

// A group heading's frame behind "> ", as the writer lays it out and the reader checks it:
// "MMMMM-", MealMasterGuardedHeadingDashes more, the name (`name` characters), a dash and dashes
// to kMealMasterHeadingColumns.
inline constexpr size_t kMealMasterHeadingColumns = 66;
inline size_t MealMasterGuardedHeadingDashes(size_t name) {
  return name / 2 <= 21 ? 26 - name / 2 : 5;
}

// A heading line the reader takes for the source block ("QUELLE" or "Quelle" as its name). The
// writer puts a group heading of that name behind "> ".
bool MealMasterSourceHeading(std::string_view line);

// The seven amount columns hold what the reader takes for an amount: nothing, or digits,
// fractions, a range, a decimal. The writer puts any other amount before the text.
bool IsAmountText(std::string_view columns);

// A line of a QUELLE block, without its leading blanks and dashes, that names the creator:
// "Erfasst von Hans", "Erfasst: Hans" (not RezKonv's "Erfasst *RK* 16.08.96 von").
bool CreatorEntry(std::string_view entry);
// A source line the writer puts behind "> " (which the reader drops) so that it comes back as
// source: one that reads as the creator, begins with a blank or a dash, or with "> " itself.
bool MealMasterSourceGuarded(std::string_view entry);

// A creator too long for its QUELLE line goes on, after the "Erfasst von" line, on lines that
// begin with this (11 blanks, "-", 3 blanks); the text from column 15 continues the name as is.
inline constexpr char kCreatorMore[] = "           -   ";
inline constexpr size_t kCreatorMorePos = sizeof(kCreatorMore) - 1;

// Reads one recipe from the line after its start line up to its end line and stores it in
// `book`. A recipe that ends before its ingredients are read (the source ends, or the next
// recipe's start line comes, which goes back to the source) is not stored; one whose end line
// is missing is stored when the source ends or the next recipe starts in its text.
ReadResult ImportMealMaster(RecipeImporter& importer, const std::string& book);

}  // namespace tav

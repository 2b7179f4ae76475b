#pragma once
// The RezKonv reader: recipes between a start line of "=" signs naming REZKONV and the end line
// "=====", with German or English head keywords, unit names written out, group headings of "="
// signs, a "QUELLE" source block and the key-figure lines of the Meal-Master texts.
#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/import_driver.h"

namespace tav {

// Where the writer puts an ingredient's text: amount in 7 columns, a blank, the unit in 9, two
// blanks. What begins there or further right, with nothing before it, is text, also a number.
inline constexpr size_t kRezKonvTextColumn = 19;

// The reader does not begin the text with the line when it stands among a recipe's ingredients
// (two blanks or "=" signs first: an ingredient, a heading, the end line): a text line of that
// shape right after the ingredients is written behind a guard (text_export_blocks.h).
bool RezKonvIngredientShape(std::string_view line);

// A source line the writer puts behind "> " (which the reader drops) so that it comes back as
// source: one that begins with a dash (the creator's line), a blank or "> " itself.
bool RezKonvSourceGuarded(std::string_view entry);

// A group heading's frame, as the writer lays it out and the reader checks it: six signs and
// RezKonvHeadingSigns more, the name between blanks (`framed` characters with them), and signs
// to kRezKonvHeadingColumns (one at least).
inline constexpr size_t kRezKonvHeadingColumns = 69;
inline size_t RezKonvHeadingSigns(size_t framed) {
  return framed / 2 < 28 ? 29 - framed / 2 : 1;
}

// A framed line the reader takes for the source or capture block, not for a group heading: its
// name holds "Quelle" or "Erfasst" in any case. The writer puts such a heading behind "> ".
bool RezKonvBlockHeading(std::string_view line);

// A group heading that RezKonvBlockHeading would take for the source block ("======= Nach der
// Quelle =====…"): behind "> " and in the writer's frame of a heading the reader takes it for a
// heading, where a text line of signs and "Quelle" stays text, and so does the source block's
// own line: a heading named "QUELLE" in capitals alone still opens the source block.
bool RezKonvWrittenBlockHeading(std::string_view line);

// A text line the reader would take for the source or capture block written as one framed line
// ("===QUELLE: Omas Kochbuch===", "===ERFASST *RK* AM 03.05.97 VON Hans==="): the writer puts a
// text line of that shape behind "> ", which the reader drops, and so it does with a line that
// already stands behind guards before such a line.
bool RezKonvFramedBlockLine(std::string_view line);

// The amount the reader takes from `line` at `p` (a number, a fraction, a range, a mixed number;
// "" when none begins there); `p` is left after it.
std::string ReadRezKonvAmount(const std::string& line, size_t& p);

// Reads one recipe from the line after its start line up to its end line and stores it in
// `book`; incomplete recipes as with the Meal-Master reader.
ReadResult ImportRezKonv(RecipeImporter& importer, const std::string& book);

}  // namespace tav

/*
 * Codes a menu's courses to and from the text of the recipe's hint field, keeps course texts from
 * breaking that coding, reads the course types and their colours from a table file, compares two
 * menus field by field and builds the text of a course row. CourseListText writes nine fields per
 * course and ParseCourseList reads them back in the same order, so the two must change together.
 * Only the eighth field, the print title, ends at kPrintTitleEnd; SafeCourseText and
 * SafePrintTitle keep each field from holding its own end mark.
 */
#include "kitchen/menus/menu_courses.h"

#include <cstdlib>

#include "platform/text_file.h"
#include "services/store_file.h"

namespace tav {

namespace {

// A decimal field: blanks and a sign allowed before the digits, 0 without digits.
int32_t FieldNumber(const std::string& text) {
  // Text after the digits is ignored, so "12x" gives 12, and a field with no digits at all gives
  // 0.
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// Only upper-case hex letters count: "ff8800" reads as 0x008800, not 0xFF8800.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // lower-case letters and anything else count as 0
}

}  // namespace

std::string CourseListText(const std::vector<MN_RECIPE>& courses) {
  std::string out;
  for (const MN_RECIPE& c : courses) {
    // The id is written as its unsigned 16-bit value, and ParseCourseList casts back the same way,
    // so the two agree on ids above 32767.
    out += std::to_string(static_cast<uint16_t>(c.bookId)) + "#";
    out += std::to_string(c.number) + "#";
    out += std::to_string(c.reservedA) + "#";
    out += std::to_string(c.reservedB) + "#";
    out += std::to_string(c.persons) + "#";
    // Here too, not only where they are typed: no way into a menu shifts its fields.
    out += SafeCourseText(c.servingType) + "#";
    out += SafeCourseText(c.courseType) + "#";
    // No "#" follows the print title: its three-byte end mark already closes the field, and the
    // parser steps over all three bytes.
    out += SafePrintTitle(c.printTitle) + kPrintTitleEnd;
    out += SafeCourseText(c.description) + "#";
  }
  return out;
}

std::vector<MN_RECIPE> ParseCourseList(std::string_view text) {
  std::vector<MN_RECIPE> courses;
  MN_RECIPE c;
  int field = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    // Field 7 is the print title, the only field that ends at the three-byte mark; every other
    // field ends at the next "#".
    const bool title = field == 7;
    const size_t end = title ? text.find(kPrintTitleEnd, pos) : text.find('#', pos);
    // The course being filled is dropped along with the rest of the text, so a list cut anywhere
    // loses only its last, incomplete course.
    if (end == std::string_view::npos) break;  // an unfinished course
    const std::string value(text.substr(pos, end - pos));
    pos = end + (title ? 3 : 1);
    switch (field) {
      case 0:
        c.bookId = static_cast<uint16_t>(FieldNumber(value));
        break;
      case 1:
        c.number = FieldNumber(value);
        break;
      case 2:
        c.reservedA = FieldNumber(value);
        break;
      case 3:
        c.reservedB = FieldNumber(value);
        break;
      case 4:
        c.persons = FieldNumber(value);
        break;
      case 5:
        c.servingType = value;
        break;
      case 6:
        c.courseType = value;
        break;
      case 7:
        c.printTitle = value;
        break;
      default:
        c.description = value;
        break;
    }
    // After the ninth field the course is complete; it is appended and a fresh MN_RECIPE starts
    // the next one.
    if (++field == 9) {
      courses.push_back(c);
      c = MN_RECIPE();
      field = 0;
    }
  }
  return courses;
}

std::string SafeCourseText(std::string text) {
  for (char& ch : text)
    if (ch == '#') ch = '-';
  return text;
}

std::string SafePrintTitle(std::string text) {
  // After the insert the search goes on at the "§" itself, so each "#§" is split once: "a#§b"
  // becomes "a# §b".
  for (size_t at = text.find("#\xA7"); at != std::string::npos; at = text.find("#\xA7", at + 2))
    text.insert(at + 1, " ");
  return text;
}

std::vector<MN_TYPE> ReadMenuTypes(const std::string& path) {
  std::vector<MN_TYPE> types;
  // A few dozen lines at most; a huge file would hang the planner's start. A list cut by a
  // read error is none (said by the table's reader).
  std::vector<std::string> lines;
  if (!ReadTableLines(path, lines, Expect::kNothing)) return types;
  for (const std::string& line : lines) {
    // Columns 0-5 hold the colour and the name starts at column 7; the character at column 6 is
    // not checked.
    if (line.size() < 8) continue;
    uint32_t colour = 0;
    // Six hex digits make a 24-bit value, e.g. "FF0000" gives 0xFF0000.
    for (int k = 0; k < 6; ++k) colour = colour * 16 + static_cast<uint32_t>(HexDigit(line[k]));
    types.push_back({colour, line.substr(7)});
  }
  return types;
}

// The loop never stops early, so when two types share a name, the later one's colour wins.
uint32_t CourseTypeColour(const std::vector<MN_TYPE>& types, const std::string& name) {
  uint32_t colour = 0;
  for (const MN_TYPE& t : types)
    if (t.name == name) colour = t.colour;
  return colour;
}

// The hint is compared as well, although TakeMenuRecipe empties the open menu's hint and the
// courses are compared one by one below.
bool MenuDiffers(const REZBLOCK& a, const REZBLOCK& b) {
  if (a.title != b.title || a.cardText != b.cardText || a.hint != b.hint || a.text != b.text ||
      a.recipeIdLow != b.recipeIdLow || a.recipeIdHigh != b.recipeIdHigh ||
      a.servings != b.servings || a.courses.size() != b.courses.size())
    return true;
  for (size_t i = 0; i < a.courses.size(); ++i) {
    const MN_RECIPE& x = a.courses[i];
    const MN_RECIPE& y = b.courses[i];
    if (x.printTitle != y.printTitle || x.description != y.description ||
        x.courseType != y.courseType || x.reservedA != y.reservedA || x.reservedB != y.reservedB ||
        x.number != y.number ||
        static_cast<uint16_t>(x.bookId) != static_cast<uint16_t>(y.bookId) ||
        x.persons != y.persons || x.servingType != y.servingType)
      return true;
  }
  return false;
}

// A course "Soup" for 4 persons with serving type "bowls" gives "Soup   (4 bowls)"; without a
// serving type it gives "Soup   (4)".
std::string CourseRowText(const MN_RECIPE& course) {
  std::string text = course.printTitle + "   (" + std::to_string(course.persons);
  if (!course.servingType.empty()) text += " " + course.servingType;
  return text + ")";
}

}  // namespace tav

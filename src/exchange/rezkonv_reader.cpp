#include "exchange/rezkonv_reader.h"

#include <vector>

#include "exchange/import_fields.h"
#include "exchange/text_recipe_reader.h"
#include "platform/numbers.h"
#include "services/amounts.h"
#include "services/charsets.h"

namespace tav {

namespace {

char At(const std::string& s, size_t i) {
  return i < s.size() ? s[i] : '\0';
}

bool IsFractionSign(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0xBC && u <= 0xBE;
}

bool IsAmountChar(char c) {
  return IsDigit(c) || IsFractionSign(c) || c == '.' || c == ',' || c == '/' || c == '\\' ||
         c == '-';
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// A fraction stays the fraction it was written as ("1/3", not 0.333333333333333); "\\" is "/".
void FractionAsWritten(std::string& amount) {
  ReplaceChar(amount, '\\', '/');
}

constexpr const char* kTitleKeys[] = {"Titel: ", "Title: "};
constexpr const char* kCategoryKeys[] = {"Kategorien: ", "Categories: "};

// The frame our writer gives a heading (RezKonvHeadingSigns): the reader takes one behind "> "
// for a heading only in it.
bool WrittenHeadingFrame(std::string_view heading) {
  const size_t name = heading.find_first_not_of('=');
  const size_t last = heading.find_last_not_of('=');
  if (name == std::string_view::npos || last <= name || last + 1 >= heading.size() ||
      heading[name] != ' ' || heading[last] != ' ')
    return false;
  const size_t framed = last + 1 - name;
  return name == 6 + RezKonvHeadingSigns(framed) &&
         heading.size() == std::max(kRezKonvHeadingColumns, name + framed + 1);
}

class RezKonvReader : public TextRecipeReader {
 public:
  RezKonvReader(RecipeImporter& importer, const std::string& book)
      : TextRecipeReader(importer, book, ImportFormat::kRezKonv, kTitleKeys, kCategoryKeys,
                         RezKonvIngredientShape) {}

 private:
  void PrepareLine(std::string& line) override { line.erase(line.find_last_not_of(' ') + 1); }

  bool GuardedTextLine(std::string_view rest) const override {
    return RezKonvFramedBlockLine(rest);
  }

  bool IsEndLine(const std::string& line) const override { return line == "====="; }

  bool IngredientBlockLine(const std::string& line) override {
    if (StripBlanks(line).empty()) return CreatorLine(line);  // it may end the names
    if (line.size() >= 2 && line[0] == ' ' && line[1] == ' ') {
      IngredientLine(line);
      return false;
    }
    if (FramedSourceLine(line) || CreatorLine(line)) return false;
    if (line.compare(0, 7, "=======") == 0) {
      Heading(line);
      return false;
    }
    // Our export writes a heading that reads as a start line ("REZKONV-Tipps") behind "> ", in
    // the frame it gives every heading; a text line so guarded has another.
    if (importer_.ownExportRecipe) {
      const std::string_view heading =
          GuardedHeadingLine(line, "=======", RezKonvWrittenBlockHeading);
      if (!heading.empty() && WrittenHeadingFrame(heading)) {
        Heading(std::string(heading), true);
        return false;
      }
    }
    // Any other line whose first or second character is neither a blank nor "=".
    return (line[0] != ' ' && line[0] != '=') || (At(line, 1) != ' ' && At(line, 1) != '=');
  }

  bool SpecialTextLine(const std::string& line) override {
    return FramedSourceLine(line) || CreatorLine(line);
  }

  // The dash lines right after a framed capture line that ends in "VON" (among the ingredients
  // or in the text): the first names the creator ("-- Ilka Spiess"), the others are lines of
  // the source ("-- Alfred Biolek", "-- Meine Rezepte"). Any other line with words ends them, and
  // so does an empty line once the creator is named.
  bool CreatorLine(const std::string& line) {
    if (!dashLines_) return false;
    const std::string_view dashed = StripBlanks(line);
    if (dashed.empty()) {
      dashLines_ = names_.awaitCreator;
      return false;
    }
    if (dashed[0] != '-') {
      dashLines_ = false;
      return false;
    }
    SourceDashLine(Field(dashed), recipe_, names_, true);
    return true;
  }

  void IngredientLine(const std::string& line) {
    if (sourceBlock_) {
      SourceLine(line);
      return;
    }
    size_t p = 0;
    while (At(line, p) == ' ') ++p;
    // Nothing before the text column: the writer's text, which may begin with a number ("9 inch
    // pie pan", "4-5 carrots") or a unit's name, and none of it is amount or unit.
    const bool textOnly = p >= kRezKonvTextColumn;
    const std::string amount = textOnly ? std::string() : ReadRezKonvAmount(line, p);
    const size_t amountEnd = p;
    while (At(line, p) == ' ') ++p;
    // Our export writes the unit into the nine columns after the amount and its blank: a word
    // beyond them is the text's, also one that names a unit ("1/2  Scheiben *RK* Milch").
    const bool unitColumn = amount.empty() || !importer_.ownExportRecipe || p <= amountEnd + 10;
    REZZUTAT z;
    z.amount = amount;
    if (p < line.size()) {
      size_t end = line.find(' ', p);
      if (end == std::string::npos) end = line.size();
      std::string unit = Field(std::string_view(line).substr(p, end - p));
      if (!textOnly && unitColumn &&
          ConvertUnitName(unit, ReadNumber(amount), true, importer_.UnitNameForms())) {
        z.unit = unit;
        p = end;
        while (At(line, p) == ' ') ++p;
      }
      // A text that reads as a start line stands behind "> " (the writer's guard), after the
      // "; " of a line kept off the shopping list (which the stored text keeps as its mark).
      const std::string_view rest = std::string_view(line).substr(std::min(p, line.size()));
      const size_t mark = rest.starts_with("; ") ? 2 : 0;
      z.text = Field(std::string(rest.substr(0, mark)) +
                     std::string(UnguardedTextLine(rest.substr(mark))));
    }
    const bool amountOrUnit = !z.amount.empty() || !z.unit.empty();
    if (z.text.empty()) {
      // Our export writes an ingredient without a text as its amount and unit alone.
      if (importer_.ownExportRecipe && amountOrUnit) recipe_.lines.push_back(std::move(z));
      return;
    }
    if (z.text[0] == '-') {
      if (amountOrUnit) {
        DropDashesOfIngredient(z.text);
        if (z.text.empty()) return;
      } else if (importer_.ownExportRecipe) {
        // Our writer puts "- " before the description's own text: the rest is that text as it
        // stands, also its own dashes and blanks ("- -=OR=-" is "--=OR=-").
        z.text.erase(1, z.text.starts_with("- ") ? 1 : 0);
      } else {
        z.text = "- " + std::string(DescriptionText(z.text));
      }
    }
    KeepFootnoteMark(z.text, amountOrUnit);
    recipe_.lines.push_back(std::move(z));
  }

  // A line of the source block, whole: a date ("14.08.96") or a number that begins it is part
  // of the source, and so is a unit's name. A line that begins with a dash names the creator,
  // or, as "- Erfasst *RK* 12.03.01 von" or "- Erfasst am 12.03.01" (the writer's), the date
  // of the capture.
  void SourceLine(const std::string& line) {
    std::string text = Field(StripBlanks(line));
    if (text.empty()) return;
    if (StartsWith(text, "> ")) {  // the writer's guard: source whatever it reads as
      AppendSourceLine(recipe_, std::string_view(text).substr(2));
      return;
    }
    if (text[0] == '-')  // "Markt- u. Ernaehrungsforsch" names no one
      SourceDashLine(text, recipe_, names_, true);
    else
      AppendSourceLine(recipe_, text);
  }

  // A source or capture block written as one framed line, "===QUELLE: Omas Kochbuch===" or
  // "===ERFASST *RK* AM 03.05.97 VON Hans===": the source, the date and the creator as the
  // block's lines give them. False for any other line.
  bool FramedSourceLine(const std::string& line) {
    if (!StartsWith(line, "===")) return false;
    const std::string_view name = StripChars(line, "= -\xAD");
    const std::string upper = UpperCaseAnsi(name);
    const size_t captured = upper.find("ERFASST");
    const bool source =
        StartsWith(upper, "QUELLE") && (name.size() == 6 || name[6] == ':' || name[6] == ' ');
    if (captured == std::string::npos && !source) return false;
    if (source) {
      sourceBlock_ = true;
      const std::string_view rest =
          StripBlanks(SkipChars(name.substr(0, std::min(captured, name.size())), 6, ": "));
      if (!rest.empty()) AppendSourceLine(recipe_, Field(rest));
    }
    if (captured != std::string::npos) {
      // As in the block form, the lines after the capture line ("-- Ilka Spiess") belong to the
      // source and name the creator. A second capture line of the recipe is kept as source.
      sourceBlock_ = true;
      const std::string_view capture = name.substr(captured);
      if (names_.captured) {
        AppendSourceLine(recipe_, Field(capture));
        return true;
      }
      names_.captured = true;
      const std::string date = CaptureDateIn(capture);
      if (!date.empty()) recipe_.createdDate = date;
      bool endsInVon = false;
      const size_t by = CaptureNameAt(capture, endsInVon);
      if (by != std::string::npos) {
        recipe_.createdBy = Field(StripBlanks(capture.substr(by)));
        names_.creatorNamed = true;
      }
      names_.awaitCreator = endsInVon;
      dashLines_ = endsInVon;
    }
    return true;
  }

  // `guarded`: behind our export's "> ", a heading whatever its name.
  void Heading(const std::string& line, bool guarded = false) {
    const std::string_view name = StripChars(line, "= -\xAD");
    if (!guarded && UpperCaseAnsi(name).find("QUELLE") != std::string::npos) {
      sourceBlock_ = true;
      return;
    }
    if (name.empty()) return;  // a divider without a name is no heading
    REZZUTAT heading;
    heading.text = "*" + Field(name);
    recipe_.lines.push_back(std::move(heading));
  }

  bool sourceBlock_ = false;
  SourceNames names_;
  bool dashLines_ = false;  // a framed capture line ended in "VON": its names follow on dash lines
};

}  // namespace

bool RezKonvSourceGuarded(std::string_view entry) {
  const std::string_view text = StripBlanks(entry);
  // Blanks alone read back as an empty line; behind "> " they would leave a '>'.
  if (text.empty()) return false;
  return text.size() != entry.size() || StartsWith(text, "-") || StartsWith(text, "> ");
}

bool RezKonvIngredientShape(std::string_view line) {
  const std::string_view trimmed = line.substr(0, line.find_last_not_of(' ') + 1);
  auto blankOrFrame = [&](size_t i) {
    return i < trimmed.size() && (trimmed[i] == ' ' || trimmed[i] == '=');
  };
  return blankOrFrame(0) && blankOrFrame(1);
}

bool RezKonvBlockHeading(std::string_view line) {
  const std::string upper = UpperCaseAnsi(StripChars(line, "= -\xAD"));
  return upper.find("QUELLE") != std::string::npos || upper.find("ERFASST") != std::string::npos;
}

bool RezKonvWrittenBlockHeading(std::string_view line) {
  // The frame is the reader's to check (WrittenHeadingFrame); the source block's own line
  // ("===== QUELLE =====") stays text.
  return RezKonvBlockHeading(line) && StripChars(line, "= ") != "QUELLE";
}

bool RezKonvFramedBlockLine(std::string_view line) {
  while (line.starts_with("> ")) line.remove_prefix(2);  // one already guarded is guarded again
  return line.starts_with("===") && RezKonvBlockHeading(line);
}

std::string ReadRezKonvAmount(const std::string& line, size_t& p) {
  std::string amount;
  if (!IsDigit(At(line, p)) && !IsFractionSign(At(line, p))) return amount;
  const size_t from = p;
  while (IsAmountChar(At(line, p))) ++p;
  // "1 ½": a fraction sign after the whole number.
  if (At(line, p) == ' ' && IsFractionSign(At(line, p + 1)) && IsDigit(line[p - 1])) p += 2;
  amount = line.substr(from, p - from);
  FractionCharToText(amount);
  FractionAsWritten(amount);
  // The second part of a mixed number: "1 1/2".
  if ((At(line, p) == ' ' && IsDigit(At(line, p + 1)) && At(line, p + 2) == '/') ||
      At(line, p + 2) == '\\') {
    ++p;
    amount += ' ';
    while (IsDigit(At(line, p))) amount += line[p++];
    while (At(line, p) == '/' || At(line, p) == '\\') {
      ++p;
      amount += '/';
      while (IsDigit(At(line, p))) amount += line[p++];
    }
    FractionAsWritten(amount);
  }
  return amount;
}

ReadResult ImportRezKonv(RecipeImporter& importer, const std::string& book) {
  RezKonvReader reader(importer, book);
  return reader.Run();
}

}  // namespace tav

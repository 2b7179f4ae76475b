// The printed lists: the shopping list, the week plan and the recipe title list, each read from
// its text file in the export folder on every call (RecipePrintView, print_layout.h).
#include <string>
#include <string_view>
#include <vector>

#include "exchange/print_layout.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/store_file.h"

namespace tav {

namespace {

// The list as the program wrote it; a list read in part would print without its end.
bool ReadListFile(const char* name, std::vector<std::string>& lines) {
  const std::string folder = ctx().options ? ctx().options->Str(4) : std::string();
  const std::string path = folder + name;
  // (The shopping list ends with the user's errands as typed, maybe without a line end.)
  TextLines read = ReadTextLines(path, StoreReadLimit(path), Expect::kNothing);
  SayReadVerdict(read, 1131);
  if (!read.Lines()) return false;
  lines = std::move(*read.Lines());
  return true;
}

struct PagePos {
  int page;
  int y;
  bool operator<(const PagePos& o) const { return page != o.page ? page < o.page : y < o.y; }
};

// The parts of Kauflist.txt: the recipes up to the first empty line, then what to buy (dealer
// groups; an empty line comes before the items without a dealer), then from the dashed line on
// the user's own errands, every line as written.
bool ErrandsLine(const std::string& line) {
  return line.size() >= 6 && line.compare(0, 3, "---") == 0 &&
         line.compare(line.size() - 3, 3, "---") == 0;
}

// Advance widths of regular Arial in thousandths of its height, for ' ' to '~'.
constexpr short kArialWidths[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' ' - '/'
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // '0' - '?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // '@' - 'O'
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // 'P' - '_'
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // '`' - 'o'
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};      // 'p' - '~'

int ArialCharWidth(unsigned char c) {
  if (c >= 32 && c <= 126) return kArialWidths[c - 32];
  if (c == '\t') return kArialWidths[0];
  switch (c) {
    case 0xC4:  // Ä
      return 667;
    case 0xD6:  // Ö
      return 778;
    case 0xDC:  // Ü
      return 722;
    case 0xDF:  // ß
      return 611;
    default:
      // Other letters of the upper half are no wider than the widest capitals.
      return c >= 0xC0 && c <= 0xDE ? 778 : 556;
  }
}

}  // namespace

int ArialTextWidth(std::string_view text, int height) {
  long long sum = 0;
  for (char c : text) sum += ArialCharWidth(static_cast<unsigned char>(c));
  return static_cast<int>((sum * height + 999) / 1000);
}

std::vector<std::string> WrapToWidth(const std::string& text, int width, int height) {
  std::vector<std::string> out;
  const size_t indentEnd = text.find_first_not_of(' ');
  const std::string indent = text.substr(0, indentEnd == std::string::npos ? 0 : indentEnd);
  std::string rest = text;
  while (ArialTextWidth(rest, height) > width) {
    // The longest start that fits, at least one letter past the indent.
    size_t fit = indent.size() + 1;
    while (fit < rest.size() &&
           ArialTextWidth(std::string_view(rest).substr(0, fit + 1), height) <= width)
      ++fit;
    const size_t blank = rest.rfind(' ', fit);
    const size_t cut = blank != std::string::npos && blank > indent.size() ? blank : fit;
    if (cut >= rest.size()) break;
    out.push_back(rest.substr(0, cut));
    const size_t next = rest.find_first_not_of(' ', cut);
    if (next == std::string::npos) {
      rest.clear();
      break;
    }
    rest = indent + rest.substr(next);
  }
  if (!rest.empty() || out.empty()) out.push_back(rest);
  return out;
}

// Section 0 (the recipes) in the right half, section 1 (what to buy) on the left, section 2
// (further errands) below the longer of the two. Each column breaks onto the next page on its
// own, so the other column's lines on the page before stay where they are.
int RecipePrintView::PrintShoppingListPage(PrintCanvas& canvas, int page) const {
  std::vector<std::string> lines;
  if (!ReadListFile("Kauflist.txt", lines)) return 0;
  const int avail = AvailHeight(canvas);
  auto past = [&](int y) { return y - TopMargin > avail; };

  const std::string& first = lines.empty() ? std::string() : lines[0];
  const std::string title = first.size() >= 8 ? first.substr(4, first.size() - 8) : std::string();
  const int lhTitle = SetPrintFont(canvas, 12, kFontBold | kFontUnderline);
  if (page == 1) canvas.TextOut(LeftMargin, TopMargin, title);

  PagePos right{1, TopMargin + 2 * lhTitle};
  PagePos left = right, below = right;
  const int lh = SetPrintFont(canvas, 10, 0);
  const int xRight = LeftMargin + PageWidth / 2;
  auto heading = [&](const PagePos& at, int x, int text) {
    if (at.page != page) return;
    SetPrintFont(canvas, 10, kFontItalic | kFontUnderline);
    canvas.TextOut(x, at.y, GetLangText(text));
    SetPrintFont(canvas, 10, 0);
  };
  // Each column ends where the next begins, the right one and the errands at the right
  // margin, which mirrors the left one; a longer line goes on in the next lines.
  const int gutter = lh;
  const auto widthFrom = [&](int x) {
    return x == xRight ? PageWidth - LeftMargin - xRight : xRight - LeftMargin - gutter;
  };
  // An empty line inside a part is a gap before the next printed line, never after the last.
  bool gap = false;
  auto place = [&](PagePos& at, int x, int width, const std::string& text) {
    if (text.empty()) {
      gap = true;
      return;
    }
    for (const std::string& piece : WrapToWidth(text, width, lh)) {
      at.y += gap ? 2 * lh : lh;
      gap = false;
      if (past(at.y)) {
        ++at.page;
        at.y = TopMargin;
      }
      if (at.page == page) canvas.TextOut(x, at.y, piece);
    }
  };

  int section = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (section == 0 && line.empty()) {
      section = 1;
      gap = false;
      heading(left, LeftMargin, 154);
      continue;
    }
    if (section == 1 && ErrandsLine(line)) {
      section = 2;
      gap = false;
      below = left < right ? right : left;
      below.y += 2 * lh;
      if (past(below.y)) {
        ++below.page;
        below.y = TopMargin;
      }
      heading(below, LeftMargin, 155);
      continue;
    }
    if (section == 0) {
      if (i == 1) heading(right, xRight, 153);
      place(right, xRight, widthFrom(xRight), line);
    } else if (section == 1) {
      place(left, LeftMargin, widthFrom(LeftMargin), line);
    } else {
      place(below, LeftMargin, PageWidth - 2 * LeftMargin, line);
    }
  }
  if (section < 2) below = left < right ? right : left;

  Footer(canvas, GetLangText(156));
  int pages = below.page;
  if (left.page > pages) pages = left.page;
  if (right.page > pages) pages = right.page;
  return pages;
}

// "D:" day headings, "T:" entries, "B:" remarks; any other line is a small gap. A line that no
// longer fits starts the next page, so no page is left with only its footer.
int RecipePrintView::PrintWeekPlanPage(PrintCanvas& canvas, int page) const {
  std::vector<std::string> lines;
  if (!ReadListFile("WPlan.txt", lines)) return 0;
  const int avail = AvailHeight(canvas);
  auto past = [&](int y) { return y - TopMargin > avail; };

  const int lhTitle = SetPrintFont(canvas, 12, kFontBold | kFontUnderline);
  if (page == 1 && !lines.empty()) canvas.TextOut(LeftMargin, TopMargin, lines[0]);
  PagePos at{1, TopMargin + 2 * lhTitle};
  SetPrintFont(canvas, 10, 0);
  auto place = [&](const std::string& text) {
    if (past(at.y)) {
      ++at.page;
      at.y = TopMargin;
    }
    if (at.page == page) canvas.TextOut(LeftMargin, at.y, text);
  };

  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() >= 2 && line[1] == ':') {
      const std::string text = line.substr(2);
      switch (line[0]) {
        case 'D': {
          const int lh = SetPrintFont(canvas, 11, kFontItalic | kFontUnderline);
          at.y += lh;
          place(text);
          at.y += lh;
          break;
        }
        case 'T':
        case 'B': {
          const int lh = line[0] == 'T' ? SetPrintFont(canvas, 12, kFontBold)
                                        : SetPrintFont(canvas, 10, kFontItalic);
          place(text);
          at.y += lh;
          break;
        }
        default:
          break;
      }
      continue;
    }
    at.y += SetPrintFont(canvas, 10, 0) / 3;
  }

  Footer(canvas, GetLangText(157));
  return at.page;
}

int RecipePrintView::PrintRecipeListPage(PrintCanvas& canvas, int page) const {
  std::vector<std::string> lines;
  if (!ReadListFile("KList.txt", lines)) return 0;
  const int avail = AvailHeight(canvas);
  const int lh = SetPrintFont(canvas, 10, 0);
  // Two line heights of the list's own font above the first title, on every page alike.
  PagePos at{1, TopMargin + 2 * lh};
  for (const std::string& line : lines) {
    if (at.y - TopMargin > avail) {
      ++at.page;
      at.y = TopMargin;
    }
    if (at.page == page) canvas.TextOut(LeftMargin, at.y, line);
    at.y += lh;
  }
  Footer(canvas, GetLangText(158));
  return at.page;
}

bool RecipePrintView::PrintShoppingList(PrintDevice& device) {
  PageWidth = device.PageWidth();
  PageHeight = device.PageHeight();
  SetListMargins();
  return PrintPages(device, GetLangText(152), &RecipePrintView::PrintShoppingListPage);
}

bool RecipePrintView::PrintWeekPlanFile(PrintDevice& device) {
  PageWidth = device.PageWidth();
  PageHeight = device.PageHeight();
  SetListMargins();
  return PrintPages(device, "Tavolin! Wochenplan", &RecipePrintView::PrintWeekPlanPage);
}

bool RecipePrintView::PrintRecipeList(PrintDevice& device) {
  PageWidth = device.PageWidth();
  PageHeight = device.PageHeight();
  SetListMargins();
  return PrintPages(device, "Tavolin! Rezeptliste", &RecipePrintView::PrintRecipeListPage);
}

}  // namespace tav

/*
 * Keeps the user's key-figure list for the four outputs and reads and writes it as the language
 * folder's file, one line per figure. ParseKeyFigureLine and FormatKeyFigureLine are the two
 * halves of that line format, and ReadKenndaten and SaveKenndaten pass every line through them.
 * Reading reports the file as damaged when a save would lose text. The editing methods work on
 * keyFigures by index, and HoldsFigure keeps kind, id and code unique for figures that come from
 * outside the list. KeyFigureField, ShownRemarks and GetRemarkShowMode tell the outputs which
 * stored text or remarks a chosen figure stands for.
 */
#include "recipes/key_figure_choice.h"

#include <algorithm>

#include "nutrients/nutrient_table.h"
#include "platform/numbers.h"
#include "recipedb/reference_tables.h"
#include "services/context.h"
#include "services/name_check.h"

namespace tav {

// Ids 0 to 17 map to texts 539 to 556 in order (costs, id 3, gives 542). Energy maps to 569, and
// quality, difficulty and book name map to 690 to 692. Nutrient id -1 and ids past book name give
// -1.
int KeyFigureNameText(int32_t id) {
  if (id >= kFigureServings && id <= kFigureRecipeId) return 539 + id;
  if (id == kFigureEnergy) return 569;
  if (id >= kFigureQuality && id <= kFigureBookName) return 690 + (id - kFigureQuality);
  return -1;
}

std::string KeyFigureName(int32_t id) {
  const int text = KeyFigureNameText(id);
  return text < 0 ? std::string("?") : GetLangText(text);
}

bool ParseKeyFigureLine(const std::string& line, PARA_SHOWDATA& out, bool& stop) {
  // A kind must be one character followed by '|'. An empty or one-character line, or a two-digit
  // kind, ends the list.
  stop = line.size() < 2 || line[1] != '|';
  if (stop) return false;
  // Only the four output kinds are figures; another first character would be written back as a
  // two-digit kind that ends the list at the next read, losing every figure after it.
  if (line[0] < '0' || line[0] > '3') return false;
  const size_t idEnd = line.find('|', 2);
  if (idEnd == std::string::npos) return false;
  // Reset only once the line is known to hold a figure, so a false result leaves `out` as the
  // caller passed it.
  out = PARA_SHOWDATA();
  out.outputKind = static_cast<unsigned char>(line[0]) - '0';
  out.figureId = static_cast<int32_t>(ReadLong(std::string_view(line).substr(2, idEnd - 2)));
  // Example: "3|-1|AB|My label" gives kind 3, id -1, code "AB" and the text "My label". The
  // alternative text is everything after the third '|', so it may itself hold '|'.
  const size_t codeEnd = line.find('|', idEnd + 1);
  const std::string code = line.substr(
      idEnd + 1, codeEnd == std::string::npos ? std::string::npos : codeEnd - idEnd - 1);
  if (codeEnd != std::string::npos) out.altText = line.substr(codeEnd + 1);
  // The code field of a general figure is read but dropped.
  if (out.figureId == kFigureNutrient) out.stoffCode = code;
  return true;
}

std::string FormatKeyFigureLine(const PARA_SHOWDATA& figure) {
  std::string line = std::to_string(figure.outputKind) + "|" + std::to_string(figure.figureId) +
                     "|" + figure.stoffCode;
  // The code field is always written, empty for general figures, so "2|5|" reads back with no code
  // and no text. An empty alternative text and a missing one look the same.
  if (!figure.altText.empty()) line += "|" + figure.altText;
  return line;
}

std::string KeyFigureChoice::FilePath() const {
  return LanguageFolderFile("Kenndaten.dat");
}

bool KeyFigureChoice::ReadKenndaten() {
  std::vector<std::string> lines;
  // A failed read returns before the clear, so the list keeps its figures.
  if (!ReadReferenceLines(FilePath(), lines, file_, Expect::kLinesEnded)) return false;
  keyFigures.clear();
  bool damaged = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    PARA_SHOWDATA f;
    bool stop = false;
    if (!ParseKeyFigureLine(line, f, stop)) {
      // What follows the end of the list would be lost by a save.
      if (stop) {
        // From the ending line on, any line with text would not be written back. An empty line
        // ends the list without marking the file.
        damaged =
            damaged || std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end(),
                                   [](const std::string& l) { return !l.empty(); });
        break;
      }
      // A skipped line with text would also be lost by the next save; empty lines are not counted.
      damaged = damaged || !line.empty();
      continue;
    }
    if (f.figureId == kFigureNutrient) {
      ISTOFF stoff;
      // Without a nutrient table, or with an unknown code, the figure stays in the list under the
      // name "?".
      f.displayName = ctx().nutrients && ctx().nutrients->FindStoffByCode(f.stoffCode, &stoff)
                          ? stoff.name
                          : std::string("?");
    } else {
      f.displayName = KeyFigureName(f.figureId);
    }
    keyFigures.push_back(std::move(f));
  }
  // Reported once, after the whole file has been read.
  if (damaged) file_.guard.Read(FilePath(), FileFound::kDamaged);
  return true;
}

bool KeyFigureChoice::SaveKenndaten() {
  std::vector<std::string_view> texts;
  for (const PARA_SHOWDATA& f : keyFigures) texts.push_back(f.altText);
  NameUse line;
  line.mayBeEmpty = true;
  // Alternative texts must fit the file (empty ones are allowed), and then the guard must allow
  // writing. Either refusal returns false before anything is written.
  if (!NamesFitFile(texts, line, FilePath())) return false;
  std::vector<std::string> lines;
  lines.reserve(keyFigures.size());
  for (const PARA_SHOWDATA& f : keyFigures) lines.push_back(FormatKeyFigureLine(f));
  if (!file_.guard.MayWrite()) return false;  // said by the guard
  return WriteReferenceLines(FilePath(), lines, file_, 528, 15);
}

PARA_SHOWDATA* KeyFigureChoice::GetKeyFigure(int index) {
  if (index < 0 || index >= CountKeyFigures()) return nullptr;
  return &keyFigures[static_cast<size_t>(index)];
}

const PARA_SHOWDATA* KeyFigureChoice::GetKeyFigure(int index) const {
  if (index < 0 || index >= CountKeyFigures()) return nullptr;
  return &keyFigures[static_cast<size_t>(index)];
}

// Servings, categories, keywords, source, both remark figures, recipe id, energy, quality,
// difficulty, book name and nutrients have no field here.
const std::string* KeyFigureField(const REZBLOCK& recipe, int32_t id) {
  switch (id) {
    case kFigureCosts:
      return &recipe.costs;
    case kFigureTotalTime:
      return &recipe.totalTime;
    case kFigurePrepTime:
      return &recipe.prepTime;
    case kFigureCookTime:
      return &recipe.cookTime;
    case kFigureCreatedBy:
      return &recipe.createdBy;
    case kFigureCreatedEmail:
      return &recipe.createdEmail;
    case kFigureCreatedDate:
      return &recipe.createdDate;
    case kFigureChangedBy:
      return &recipe.changedBy;
    case kFigureChangedEmail:
      return &recipe.changedEmail;
    case kFigureChangedDate:
      return &recipe.changedDate;
    case kFigurePoints:
      return &recipe.points;
    default:
      return nullptr;
  }
}

std::vector<const REZREMARK*> ShownRemarks(const REZBLOCK& recipe, int mode,
                                           const std::string& user) {
  std::vector<const REZREMARK*> shown;
  if (mode == 0) return shown;
  for (const REZREMARK& remark : recipe.remarks) {
    if (remark.text.empty()) continue;
    // Any mode other than 0 and 15 shows only the user's own remarks. The pointers point into
    // recipe.remarks and hold only while that vector is unchanged.
    if (mode != 15 && remark.author != user) continue;
    shown.push_back(&remark);
  }
  return shown;
}

int KeyFigureChoice::GetRemarkShowMode(int kind) const {
  bool own = false;
  for (const PARA_SHOWDATA& f : keyFigures) {
    if (f.outputKind != kind) continue;
    // Returns at once, so a remarks-of-all figure wins over an own-remarks figure wherever the two
    // stand.
    if (f.figureId == kFigureAllRemarks) return 15;
    if (f.figureId == kFigureOwnRemarks) own = true;
  }
  return own ? 16 : 0;
}

// New figures take the kind being edited and start without an alternative text.
PARA_SHOWDATA KeyFigureChoice::MakeGeneralFigure(int32_t id) const {
  PARA_SHOWDATA f;
  f.outputKind = currentKind;
  f.displayName = KeyFigureName(id);
  f.figureId = id;
  return f;
}

PARA_SHOWDATA KeyFigureChoice::MakeNutrientFigure(const std::string& code,
                                                  const std::string& name) const {
  PARA_SHOWDATA f;
  f.outputKind = currentKind;
  f.displayName = name;
  f.figureId = kFigureNutrient;
  f.stoffCode = code;
  return f;
}

// Names and alternative texts are not compared. General figures carry an empty code, so two
// figures of one kind and id count as the same.
bool KeyFigureChoice::HoldsFigure(const PARA_SHOWDATA& figure) const {
  for (const PARA_SHOWDATA& f : keyFigures)
    if (f.outputKind == figure.outputKind && f.figureId == figure.figureId &&
        f.stoffCode == figure.stoffCode)
      return true;
  return false;
}

int KeyFigureChoice::AddKeyFigure(const PARA_SHOWDATA& figure) {
  if (HoldsFigure(figure)) return -1;
  keyFigures.push_back(figure);
  return CountKeyFigures() - 1;
}

int KeyFigureChoice::DropKeyFigure(int moving, const PARA_SHOWDATA& figure, int before) {
  const bool move = moving >= 0;
  if (move && moving >= CountKeyFigures()) return -1;
  // Taken as a copy because the insert below can reallocate the vector. A move skips HoldsFigure,
  // since the figure is already in the list.
  const PARA_SHOWDATA dropped = move ? keyFigures[static_cast<size_t>(moving)] : figure;
  if (!move && HoldsFigure(dropped)) return -1;
  // A `before` outside the list means the end.
  int at = before >= 0 && before < CountKeyFigures() ? before : CountKeyFigures();
  keyFigures.insert(keyFigures.begin() + at, dropped);
  if (move) {
    // The insert shifted an old place at or after `at` up by one, and erasing a place before `at`
    // moves the new place back. Example: [A,B,C,D] with moving 0 and before 2 gives [A,B,A,C,D],
    // then [B,A,C,D], and returns 1.
    const int old = moving >= at ? moving + 1 : moving;
    keyFigures.erase(keyFigures.begin() + old);
    if (old < at) --at;
  }
  return at;
}

void KeyFigureChoice::RemoveKeyFigure(int index) {
  if (index < 0 || index >= CountKeyFigures()) return;
  keyFigures.erase(keyFigures.begin() + index);
}

bool KeyFigureChoice::SwapKeyFigures(int a, int b) {
  if (a < 0 || b < 0 || a >= CountKeyFigures() || b >= CountKeyFigures()) return false;
  std::swap(keyFigures[static_cast<size_t>(a)], keyFigures[static_cast<size_t>(b)]);
  return true;
}

std::vector<int> KeyFigureChoice::FiguresOfKind(int kind) const {
  std::vector<int> out;
  // Indices are into the whole list, so they can be passed straight to GetKeyFigure and
  // SwapKeyFigures.
  for (int i = 0; i < CountKeyFigures(); ++i)
    if (keyFigures[static_cast<size_t>(i)].outputKind == kind) out.push_back(i);
  return out;
}

std::string KeyFigureChoice::TreeText(const PARA_SHOWDATA& figure) {
  if (figure.altText.empty()) return figure.displayName;
  return figure.displayName + " (\"" + figure.altText + "\")";
}

}  // namespace tav

#include "kitchen/freezer/freezer_records.h"

#include <algorithm>
#include <cstdio>

#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/name_check.h"

namespace tav {

int ShownCompartmentNumber(const CO_SCHRANK& s, int index) {
  return s.fromBottom ? s.count - index : index + 1;
}

int CompartmentIndexOfNumber(const CO_SCHRANK& s, int number) {
  return s.fromBottom ? s.count - number : number - 1;
}

// --- date texts --------------------------------------------------------------------------

FoodDate ParseFoodDate(const std::string& text) {
  int numbers[3] = {0, 0, 0};
  size_t i = 0;
  const auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  while (i < text.size() && !digit(i)) ++i;
  for (int n = 0; n < 3 && digit(i); ++n) {
    long long v = 0;
    for (; digit(i); ++i)
      if (v < 100000000) v = v * 10 + (text[i] - '0');
    numbers[n] = static_cast<int>(v);
    while (i < text.size() && !digit(i)) ++i;
  }
  FoodDate d;
  if (numbers[0] > 0) {
    if (numbers[2] > 0) {
      d.day = numbers[0];
      d.month = numbers[1];
      d.year = numbers[2];
    } else {
      d.month = numbers[0];
      d.year = numbers[1];
    }
  }
  bool valid = true;
  if (d.month < 1 || d.month > 12) {
    d.month = 0;
    valid = false;
  }
  if (d.year < 100) d.year += 2000;
  if (d.year > 3000 || d.year < 1990) {
    d.year = 2000;
    valid = false;
  }
  // A day beyond 31 would not fit the two columns of the file.
  if (d.day > 31) {
    d.day = 0;
    valid = false;
  }
  d.valid = valid;
  return d;
}

std::string FormatFoodDate(int day, int month, int year) {
  if (month == 0) return std::string();
  char buf[48];
  if (day > 0)
    std::snprintf(buf, sizeof buf, "%02d.%02d.%d", day, month, year);
  else
    std::snprintf(buf, sizeof buf, "%02d/%d", month, year);
  return buf;
}

ClockDate FreezerToday() {
  return seam::Today();
}

void SetStoredToday(CO_LMITTEL& food) {
  const ClockDate today = FreezerToday();
  food.sinceDay = today.day;
  food.sinceMonth = today.month;
  food.sinceYear = today.year;
}

// --- CoolBoxes.dat -----------------------------------------------------------------------

std::string FoodLine(const CO_LMITTEL& f) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "~%02d%02d%04d%02d%02d%04d%c~", f.sinceDay, f.sinceMonth,
                f.sinceYear, f.mhdDay, f.mhdMonth, f.mhdYear, f.opened ? 'X' : ' ');
  return buf + f.name + "~" + f.amount;
}

namespace {

constexpr int kMaxColumnValue = 999999999;

// The decimal number in columns [from, from + width) as the C library reads it: leading blanks
// and a sign allowed, 0 when there is none (or the line ends before).
int Column(const std::string& line, size_t from, size_t width) {
  if (from >= line.size()) return 0;
  const std::string field = line.substr(from, width);
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  // A hand-edited level of many digits stops at nine digits: no overflow, here or where a
  // child's level is the parent's plus one.
  int v = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    v = static_cast<int>(std::min<long long>(v * 10LL + (field[i] - '0'), kMaxColumnValue));
  return negative ? -v : v;
}

void FillCompartments(CO_SCHRANK& s) {
  while (s.faecher.size() < static_cast<size_t>(kMinCompartments)) s.faecher.emplace_back();
}

}  // namespace

CO_LMITTEL ParseFoodLine(const std::string& line) {
  CO_LMITTEL f;
  f.sinceDay = Column(line, 1, 2);
  f.sinceMonth = Column(line, 3, 2);
  f.sinceYear = Column(line, 5, 4);
  f.mhdDay = Column(line, 9, 2);
  f.mhdMonth = Column(line, 11, 2);
  f.mhdYear = Column(line, 13, 4);
  f.opened = line.size() > 17 && line[17] == 'X';
  if (line.size() > 19) {
    const size_t tilde = line.find('~', 19);
    if (tilde != std::string::npos) {
      f.name = line.substr(19, tilde - 19);
      f.amount = line.substr(tilde + 1);
    }
  }
  return f;
}

std::string FreezerFileText(std::vector<CO_SCHRANK>& freezers) {
  // The text's size as dates in their columns make it: one buffer, never grown by doubling.
  size_t size = 0;
  for (const CO_SCHRANK& s : freezers) {
    size += s.name.size() + 16;
    for (const CO_FACH& fach : s.faecher) {
      size += fach.name.size() + 16;
      for (const CO_LMITTEL& f : fach.foods) size += f.name.size() + f.amount.size() + 24;
    }
  }
  std::string out;
  out.reserve(size);
  for (CO_SCHRANK& s : freezers) {
    out += '>';
    out += s.fromBottom ? 'U' : 'N';
    out += '#';
    if (s.name.empty()) s.name = kDefaultFreezerName;
    out += s.name;
    out += "\r\n";
    FillCompartments(s);
    const int inUse = std::min<int>(s.count, static_cast<int>(s.faecher.size()));
    for (int i = 0; i < inUse; ++i) {
      CO_FACH& fach = s.faecher[i];
      if (fach.name.empty()) fach.name = "Nr. " + std::to_string(i);
      out += '+';
      out += fach.name;
      out += "\r\n";
      for (const CO_LMITTEL& f : fach.foods) {
        out += FoodLine(f);
        out += "\r\n";
      }
    }
  }
  return out;
}

std::vector<CO_SCHRANK> ReadFreezerLines(const std::vector<std::string>& lines) {
  std::vector<CO_SCHRANK> freezers;
  CO_SCHRANK pending;
  bool started = false;  // the pending freezer has its own freezer line
  CO_FACH fach;
  int counter = 0;
  const auto closeCompartment = [&] {
    if (fach.name.empty()) return;
    pending.faecher.push_back(std::move(fach));
    fach = CO_FACH();
    ++counter;
  };
  const auto closeFreezer = [&] {
    // Compartments before the first freezer line belong to the first freezer; a freezer line
    // without a name still keeps its compartments to itself.
    if (!started && pending.name.empty()) return;
    FillCompartments(pending);
    pending.count = counter;
    freezers.push_back(std::move(pending));
    pending = CO_SCHRANK();
    counter = 0;
  };
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    switch (line[0]) {
      case '>':
        closeCompartment();
        closeFreezer();
        started = true;
        pending.fromBottom = line.size() > 1 && line[1] == 'U';
        pending.name = line.size() > 3 ? line.substr(3) : std::string();
        break;
      case '+':
        closeCompartment();
        fach.name = line.substr(1);
        fach.foods.clear();
        break;
      case '~':
        // Foods of a compartment without a name are dropped with it.
        fach.foods.push_back(ParseFoodLine(line));
        break;
      default:
        break;
    }
  }
  closeCompartment();
  closeFreezer();
  return freezers;
}

bool FoodsBeyondCount(const std::vector<CO_SCHRANK>& freezers) {
  for (const CO_SCHRANK& s : freezers)
    for (size_t i = std::max(0, s.count); i < s.faecher.size(); ++i)
      if (!s.faecher[i].foods.empty()) return true;
  return false;
}

void DropFoodsBeyondCount(std::vector<CO_SCHRANK>& freezers) {
  for (CO_SCHRANK& s : freezers)
    for (size_t i = std::max(0, s.count); i < s.faecher.size(); ++i) s.faecher[i].foods.clear();
}

void KeepFoodsBeyondCount(std::vector<CO_SCHRANK>& freezers) {
  for (CO_SCHRANK& s : freezers)
    for (size_t i = std::max(0, s.count); i < s.faecher.size(); ++i)
      if (!s.faecher[i].foods.empty()) s.count = static_cast<int32_t>(i + 1);
}

// --- CoolTypes.dat -----------------------------------------------------------------------

std::string FoodTypesFileText(const std::vector<CO_TYPE>& types) {
  std::string out;
  for (const CO_TYPE& t : types) {
    out += t.group ? '+' : '~';
    out += std::to_string(t.level);
    out += '#';
    out += t.name;
    if (!t.group) {
      out += '~';
      out += t.text;
    }
    out += "\r\n";
  }
  return out;
}

std::vector<CO_TYPE> ReadFoodTypeLines(const std::vector<std::string>& lines) {
  std::vector<CO_TYPE> types;
  for (const std::string& line : lines) {
    if (line.empty() || (line[0] != '+' && line[0] != '~')) continue;
    const size_t hash = line.find('#', 1);
    if (hash == std::string::npos) continue;
    CO_TYPE t;
    t.group = line[0] == '+';
    t.level = Column(line, 1, hash - 1);
    if (t.group) {
      t.name = line.substr(hash + 1);
    } else {
      const size_t tilde = line.find('~', hash + 1);
      if (tilde == std::string::npos) continue;
      t.name = line.substr(hash + 1, tilde - hash - 1);
      t.text = line.substr(tilde + 1);
    }
    t.position = static_cast<int32_t>(types.size());
    types.push_back(std::move(t));
  }
  return types;
}

// --- the inventory -----------------------------------------------------------------------

namespace {

size_t FilledLines(const std::vector<std::string>& lines) {
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); }));
}

}  // namespace

void FreezerInventory::LoadFreezers() {
  freezers.clear();
  const TextLines read =
      ReadTextLines(FreezerPath(), StoreReadLimit(FreezerPath()), Expect::kLinesEnded);
  static const std::vector<std::string> kNone;
  const std::vector<std::string>& lines = read.LinesKept() ? *read.LinesKept() : kNone;
  freezers = ReadFreezerLines(lines);
  // (A file too large to read counts as one that could not be read.) Every line is written
  // with its line end: a last line without one was cut inside its record.
  freezerFile_.Read(
      read, read.CutShort() || std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
              return !l.empty() && l[0] != '>' && l[0] != '+' && l[0] != '~';
            }));
  if (freezers.empty()) AddDefaultFreezer();
}

namespace {
// Message 719 with the file and the reason.
void SaveFailed(const FileResult& failure) {
  MessageBox(WithFileFailure(GetLangText(719), failure), GetLangText(2), MB_OK | MB_ICONWARNING);
}
}  // namespace

NameUse FreezerTextUse() {
  NameUse use;
  use.mayBeEmpty = true;
  return use;
}

NameUse FreezerFoodNameUse() {
  NameUse use = FreezerTextUse();
  use.separators = "~";
  return use;
}

bool FreezerInventory::SaveFreezers() {
  std::vector<std::string_view> lines, foods;
  for (const CO_SCHRANK& s : freezers) {
    lines.push_back(s.name);
    for (const CO_FACH& fach : s.faecher) {
      lines.push_back(fach.name);
      for (const CO_LMITTEL& f : fach.foods) {
        foods.push_back(f.name);
        lines.push_back(f.amount);
      }
    }
  }
  if (!NamesFitFile(lines, FreezerTextUse(), FreezerPath()) ||
      !NamesFitFile(foods, FreezerFoodNameUse(), FreezerPath()))
    return false;
  if (!freezerFile_.MayWrite()) return false;  // said by the guard
  const FileResult written = WriteFileAtomic(FreezerPath(), FreezerFileText(freezers));
  if (!written) SaveFailed(written);
  return written.Ok();
}

void FreezerInventory::AddDefaultFreezer() {
  CO_SCHRANK s;
  s.name = kDefaultFreezerName;
  s.count = 5;
  for (int k = 0; k < 5; ++k) s.faecher.push_back({GetLangText(708 + k), {}});
  FillCompartments(s);
  freezers.push_back(std::move(s));
}

void FreezerInventory::LoadFoodTypes() {
  types.clear();
  const TextLines read =
      ReadTextLines(TypesPath(), StoreReadLimit(TypesPath()), Expect::kLinesEnded);
  const std::vector<std::string>* lines = read.LinesKept();
  if (lines) types = ReadFoodTypeLines(*lines);
  typesFile_.Read(read, lines && (read.CutShort() || types.size() != FilledLines(*lines)));
}

bool FreezerInventory::SaveFoodTypes() {
  // A food's name ends at its "~"; a group's name and a food's amount end with the line.
  std::vector<std::string_view> lines, foods;
  for (const CO_TYPE& t : types) {
    (t.group ? lines : foods).push_back(t.name);
    if (!t.group) lines.push_back(t.text);
  }
  if (!NamesFitFile(lines, FreezerTextUse(), TypesPath()) ||
      !NamesFitFile(foods, FreezerFoodNameUse(), TypesPath()))
    return false;
  if (!typesFile_.MayWrite()) return false;  // said by the guard
  const FileResult written = WriteFileAtomic(TypesPath(), FoodTypesFileText(types));
  if (!written) SaveFailed(written);
  return written.Ok();
}

}  // namespace tav

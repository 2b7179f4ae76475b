/*
 * Keeps the intake tables of StoffCalc.dat, one line per nutrient code, each a list of age rows
 * with a male and a female value. ReadStoffCalc parses every line into tables, and WriteStoffCalc
 * writes them back through StoffCalcLine. Both report to the file_ guard: a read records whether
 * lines were damaged, and a write goes ahead only once MayWrite allows it. IntakeValueFor picks
 * one row's value for an age, sex and pregnancy. GetStandardRequirement first finds the person
 * through ENApplogMod.
 */
#include "diary/intake_tables.h"

#include "diary/diary_module.h"
#include "diary/diary_text.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/file_failure.h"

namespace tav {

namespace {

constexpr size_t kMaxCode = 7;

std::string StoffCalcPath() {
  return DiaryDataFolder() + "StoffCalc.dat";
}

}  // namespace

// The code is the text before the first '#', at most 7 characters. Then come groups of
// "A<age>:<male>/<female>#". For example "C1#A10:5/4#" gives code "C1" and one row with age 10,
// male 5 and female 4. Any group not starting with 'A' rejects the whole line.
bool ParseStoffCalcLine(const std::string& line, ZUFUHR& out) {
  const size_t hash = line.find('#');
  if (hash == std::string::npos || hash > kMaxCode) return false;
  out = ZUFUHR();
  out.code = line.substr(0, hash);
  size_t pos = hash + 1;
  while (pos < line.size()) {
    if (line[pos] != 'A') return false;  // the table goes with the line
    const size_t colon = line.find(':', pos + 1);
    const size_t slash = colon == std::string::npos ? colon : line.find('/', colon + 1);
    const size_t close = slash == std::string::npos ? slash : line.find('#', slash + 1);
    if (close == std::string::npos) break;  // a group cut short: the rows before it stay
    ZUFUHRAGE row;
    row.age = static_cast<int>(ReadLong(std::string_view(line).substr(pos + 1, colon - pos - 1)));
    row.male = ReadNumber(std::string_view(line).substr(colon + 1, slash - colon - 1));
    row.female = ReadNumber(std::string_view(line).substr(slash + 1, close - slash - 1));
    out.rows.push_back(row);
    pos = close + 1;
  }
  return true;
}

// A table with no value of 0 or more in any row gives "", and the writer leaves it out. A row
// whose values are both negative is dropped, except the kOpenEnd row.
std::string StoffCalcLine(const ZUFUHR& table) {
  bool anyValue = false;
  for (const ZUFUHRAGE& r : table.rows) anyValue = anyValue || r.male >= 0 || r.female >= 0;
  if (!anyValue) return std::string();
  std::string line = table.code + "#";
  for (const ZUFUHRAGE& r : table.rows) {
    if (r.age != IntakeTables::kOpenEnd && r.male < 0 && r.female < 0) continue;
    line += "A" + std::to_string(r.age) + ":" + FixedWithPoint(r.male, 3) + "/" +
            FixedWithPoint(r.female, 3) + "#";
  }
  return line;
}

// Rows are taken in file order. For example, with rows A10 (value 5) and A20 (value -1) and age
// 15: row 10 keeps 5, then row 20 reaches 15 but keeps 5. With no row at or above the age and no
// open-end value, the result is -1. Sex 'M' reads the male column and any other sex the female
// one.
double IntakeValueFor(const ZUFUHR& table, int age, char sex, char pregnancy) {
  int special = 0;
  if (sex == 'F') {
    if (pregnancy == 'J') special = IntakeTables::kPregnant;
    if (pregnancy == 'S') special = IntakeTables::kNursing;
  }
  const bool male = sex == 'M';
  double value = -1;
  bool found = false;
  for (const ZUFUHRAGE& r : table.rows) {
    const double v = male ? r.male : r.female;
    if (found) break;
    if (r.age < IntakeTables::kOpenEnd) {
      if (v >= 0) value = v;
      if (r.age >= age) found = true;
    } else if (r.age == IntakeTables::kOpenEnd && v >= 0) {
      value = v;
      found = true;
    }
  }
  if (!found) value = -1;
  // For 'F' with 'J' or 'S', the female value of the pregnancy or nursing row replaces the age
  // result when it is 0 or more.
  if (special != 0)
    for (const ZUFUHRAGE& r : table.rows)
      if (r.age == special && r.female >= 0) value = r.female;
  return value;
}

// An unreadable file leaves no tables and returns false. A nonempty line that fails to parse marks
// the read damaged; empty lines are skipped.
bool IntakeTables::ReadStoffCalc() {
  tables.clear();
  const std::string path = FindFileNoCase(StoffCalcPath());
  const TextLines read = ReadTextLines(path, StoreReadLimit(path), Expect::kLinesEnded);
  const std::vector<std::string>* lines = read.LinesKept();
  if (!lines) {
    file_.Read(read, false);
    return false;
  }
  bool damaged = false;
  ZUFUHR table;
  for (const std::string& line : *lines) {
    // ParseStoffCalcLine resets table before filling it, so reusing the moved-from object gives
    // clean rows.
    if (ParseStoffCalcLine(line, table))
      tables.push_back(std::move(table));
    else
      damaged = damaged || !line.empty();
  }
  file_.Read(read, damaged);
  return true;
}

bool IntakeTables::WriteStoffCalc() {
  std::string bytes;
  for (const ZUFUHR& t : tables) {
    const std::string line = StoffCalcLine(t);
    if (!line.empty()) bytes += line + "\r\n";
  }
  if (DiaryDataFolder().empty()) {
    MessageBox(GetLangText(891), GetLangText(15), MB_OK);
    return false;
  }
  // The guard refuses a write after a damaged or failed read.
  if (!file_.MayWrite()) return false;  // said by the guard
  if (FileResult written = WriteFileAtomic(StoffCalcPath(), bytes); !written) {
    MessageBox(WithFileFailure(GetLangText(891), written), GetLangText(15), MB_OK);
    return false;
  }
  // The written file is recorded as read whole, so the next write is allowed.
  file_.Read(StoffCalcPath(), FileFound::kWhole);
  return true;
}

int IntakeTables::FindIntakeTable(const std::string& code) const {
  for (size_t i = 0; i < tables.size(); ++i)
    if (tables[i].code == code) return static_cast<int>(i);
  return -1;
}

double IntakeTables::StandardRequirementFor(const std::string& code, const ENPERSON& person,
                                            int age) const {
  const int t = FindIntakeTable(code);
  if (t < 0 || tables[static_cast<size_t>(t)].rows.empty()) return -1;
  return IntakeValueFor(tables[static_cast<size_t>(t)], age, person.sex, person.pregnancy);
}

double IntakeTables::GetStandardRequirement(const std::string& code,
                                            const std::string& person) const {
  if (!ENApplogMod) return -1;
  // An empty person means the active person. A missing module, person or table gives -1.
  const std::string name = person.empty() ? ENApplogMod->GetActivePersonName() : person;
  ENPERSON* p = nullptr;
  if (!ENApplogMod->FindPerson(name, &p)) return -1;
  return StandardRequirementFor(code, *p, TENApplogMod::GetPersonAge(p));
}

}  // namespace tav

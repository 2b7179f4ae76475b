/*
 * Converts calendar dates to and from day numbers counted from 1970-01-01, and keeps one week's
 * plan entries in memory, read from and written to one ProfileIni section per day. LoadWeekPlan
 * fills entries for the seven days from weekStart. SaveWeekPlan erases those seven sections and
 * writes every entry back. DrawWeekGrid builds cells_ from entries, and CellIndex reads it, so
 * cell lookups reflect entries as of the last draw. The edit methods shift positions within one
 * day; insert and move save at once, add and delete do not, and WeekPlanText renders the week for
 * WriteWeekPlanText.
 */
#include "kitchen/weekplan/week_plan.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "kitchen/profile_ini.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "recipedb/cookbook_list.h"
#include "recipedb/recipe_model.h"
#include "services/context.h"
#include "services/dates.h"
#include "services/file_failure.h"
#include "services/options_store.h"

namespace tav {

// The year is shifted to begin in March, so a leap day falls last, and counted in 400-year eras.
// For example, 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
// 135080 - 719468 = 0.
int DayNumber(int year, int month, int day) {
  long y = year - (month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // With March as month 0, (153 * mp + 2) / 5 counts the days before month mp. April gives (153 +
  // 2) / 5 = 31.
  const long doy = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int>(era * 146097 + doe - 719468);
}

// This is the inverse of DayNumber. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, so day 1,
// month 1 and year 369 + 1600 + 1 = 1970.
void DateOfDay(int dayNumber, int& year, int& month, int& day) {
  const long z = dayNumber + 719468L;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int WeekdayOf(int dayNumber) {
  const int w = (dayNumber + 3) % 7;  // 1970-01-01 was a Thursday
  // C++ % keeps the sign of a negative day number. Day -4 gives -1, then 6 (Sunday), and it is
  // 1969-12-28.
  return w < 0 ? w + 7 : w;
}

int MondayOf(int dayNumber) {
  return dayNumber - WeekdayOf(dayNumber);
}

int TodayNumber() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections below.
  localtime_r(&now, &tm);
  return DayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

namespace {

std::string FormatDay(int dayNumber, const char* format) {
  int y, m, d;
  DateOfDay(dayNumber, y, m, d);
  char buf[32];
  // The format must take three ints in the order day, month, year; a longer text is cut at 31
  // characters.
  std::snprintf(buf, sizeof buf, format, d, m, y);
  return buf;
}

// For example, Key("Book", 3) gives "Book3".
std::string Key(const char* prefix, int n) {
  return prefix + std::to_string(n);
}

// Message 991 is used for both read and write failures of the plan file.
void SaveFailed(const FileResult& failure) {
  ShowFileError(991, failure);
}

}  // namespace

std::string ShortDateText(int dayNumber) {
  return FormatDay(dayNumber, "%d.%d.%04d");
}

std::string WeekPlanSectionName(int dayNumber) {
  return FormatDay(dayNumber, "%02d.%02d.%04d");
}

std::string WeekPlan::IniPath() {
  // Without an options store the bare file name is used.
  return (ctx().options ? ctx().options->Str(2) : std::string()) + "WPlan.ini";
}

std::string WeekPlan::TextPath() {
  return (ctx().options ? ctx().options->Str(4) : std::string()) + "WPlan.txt";
}

bool WeekPlan::LoadWeekPlan() {
  entries.clear();
  ProfileIni ini(IniPath());
  const ReadOutcome read = ini.Load(StoreReadLimit(IniPath()), Expect::kLinesEnded);
  // The read outcome is recorded even when unusable, so a later SaveWeekPlan can ask the guard
  // whether writing is allowed.
  file_.Read(read, ini.HeldNul());
  if (!ProfileIni::Usable(read)) return false;
  for (int k = 0; k < kColumns; ++k) {
    const int day = weekStart + k;
    const std::string section = WeekPlanSectionName(day);
    const size_t first = entries.size();
    // A day's list ends at the first number whose Book key is missing or negative (default -1).
    for (int n = 0;; ++n) {
      const long long book = ini.ReadInteger(section, Key("Book", n), -1);
      if (book < 0) break;
      WPLAN e;
      // Book ids are stored as unsigned 16-bit; 65535 read back becomes -1, as SaveWeekPlan wrote
      // it.
      e.book = static_cast<int16_t>(static_cast<uint16_t>(book));
      e.recipeNo = static_cast<int32_t>(ini.ReadInteger(section, Key("RID", n), 0));
      e.servings = static_cast<int32_t>(ini.ReadInteger(section, Key("ServAnz", n), 0));
      e.pos = static_cast<int32_t>(ini.ReadInteger(section, Key("Pos", n), 0));
      e.text = ini.ReadString(section, Key("Titel", n), "");
      e.servingKind = ini.ReadString(section, Key("ServArt", n), "");
      e.remark = ini.ReadString(section, Key("Bem", n), "");
      // A missing Type key counts as a recipe; any value but "R" makes a remark.
      e.isRecipe = ini.ReadString(section, Key("Type", n), "R") == "R";
      e.day = day;
      entries.push_back(std::move(e));
    }
    // A hand-edited day may repeat or skip positions; numbered again in their order, every
    // entry keeps a cell of its own.
    std::stable_sort(entries.begin() + static_cast<long>(first), entries.end(),
                     [](const WPLAN& a, const WPLAN& b) { return a.pos < b.pos; });
    for (size_t i = first; i < entries.size(); ++i)
      entries[i].pos = static_cast<int32_t>(i - first);
  }
  return true;
}

bool WeekPlan::SaveWeekPlan() {
  if (!file_.MayWrite()) return false;  // said by the guard
  ProfileIni ini(IniPath());
  // A file that is there but cannot be read is never written over.
  if (const ReadOutcome read = ini.Load(StoreReadLimit(IniPath()), Expect::kLinesEnded);
      !ProfileIni::Usable(read)) {
    SaveFailed(ReadFailureOf(IniPath(), read));
    return false;
  }
  // Only the shown week's seven sections are cleared, so days of other weeks in the file stay
  // untouched.
  for (int k = 0; k < kColumns; ++k) ini.EraseSection(WeekPlanSectionName(weekStart + k));
  std::vector<const WPLAN*> order;
  for (const WPLAN& e : entries) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(), [](const WPLAN* a, const WPLAN* b) {
    // Entries are written day by day in position order, whatever their order in entries.
    return a->day != b->day ? a->day < b->day : a->pos < b->pos;
  });
  for (const WPLAN* e : order) {
    const std::string section = WeekPlanSectionName(e->day);
    // The key number is the entry's position, the number LoadWeekPlan counts up from 0.
    const int n = e->pos;
    ini.WriteInteger(section, Key("Book", n), static_cast<uint16_t>(e->book));
    ini.WriteInteger(section, Key("RID", n), e->recipeNo);
    ini.WriteInteger(section, Key("Pos", n), e->pos);
    ini.WriteInteger(section, Key("ServAnz", n), e->servings);
    ini.WriteString(section, Key("Titel", n), e->text);
    ini.WriteString(section, Key("ServArt", n), e->servingKind);
    ini.WriteString(section, Key("Bem", n), e->remark);
    ini.WriteString(section, Key("Type", n), e->isRecipe ? "R" : "B");
  }
  const FileResult saved = ini.Save();
  if (!saved) SaveFailed(saved);
  return saved.Ok();
}

void WeekPlan::DrawWeekGrid() {
  for (const WPLAN& e : entries) {
    const int col = e.day - weekStart;
    if (col < 0 || col >= kColumns) continue;
    // The row count only grows, to at least pos + 3. With 20 rows, an entry at pos 19 (row 20)
    // gives 22 rows, leaving row 21 empty below it.
    if (rowCount_ - 2 < e.pos + 1) rowCount_ = e.pos + 3;
  }
  cells_.assign(static_cast<size_t>(rowCount_) * kColumns, -1);
  for (size_t i = 0; i < entries.size(); ++i) {
    const WPLAN& e = entries[i];
    const int col = e.day - weekStart;
    if (col < 0 || col >= kColumns || e.pos < 0) continue;
    // Row = pos + 1, as row 0 is the header. When two entries share a cell, the later index wins.
    cells_[static_cast<size_t>(e.pos + 1) * kColumns + col] = static_cast<int>(i);
  }
}

int WeekPlan::CellIndex(int col, int row) const {
  // The header row and cells outside the grid give -1.
  if (col < 0 || col >= kColumns || row < 1 || row >= rowCount_) return -1;
  const size_t at = static_cast<size_t>(row) * kColumns + col;
  return at < cells_.size() ? cells_[at] : -1;
}

int WeekPlan::EntryAt(int day, int row) const {
  int found = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].day == day && entries[i].pos + 1 == row) found = static_cast<int>(i);
  return found;
}

int WeekPlan::FindWeekPlanEntry(int col, int row) const {
  if (row < 1) return -1;
  return EntryAt(weekStart + col, row);
}

// The entry must not yet be in entries. With positions 0, 1, 2, pos 1 moves 1 and 2 to 2 and 3,
// and pos 7 becomes 3. An empty day gives 0.
void WeekPlan::MakeRoom(WPLAN& entry) {
  int max = -1;
  for (WPLAN& e : entries) {
    if (e.day != entry.day) continue;
    max = std::max(max, e.pos);
    if (e.pos >= entry.pos) ++e.pos;
  }
  if (max < entry.pos) entry.pos = max + 1;
}

bool WeekPlan::AddRecipeToWeekPlan(const REZBLOCK& recipe, int16_t book, int32_t number) {
  if (dropCol < 0 || dropCol >= kColumns) return false;
  if (ctx().books && ctx().books->RefuseIdOfThisRunOnly(book)) return false;
  WPLAN e;
  e.isRecipe = true;
  e.book = book;
  e.recipeNo = number;
  e.text = recipe.title;
  e.servings = recipe.servings;
  e.servingKind = recipe.servingType;
  e.day = weekStart + dropCol;
  // A drop on the header row (0) or on row 1 goes to position 0.
  e.pos = std::max(dropRow - 1, 0);
  MakeRoom(e);
  entries.push_back(std::move(e));
  return true;
}

void WeekPlan::InsertWeekPlanEntry(WPLAN entry, int col, int row) {
  if (col < 0 || col >= kColumns) return;
  // Whatever was passed in, the entry becomes a remark.
  entry.isRecipe = false;
  entry.day = weekStart + col;
  entry.pos = std::max(row - 1, 0);
  MakeRoom(entry);
  entries.push_back(std::move(entry));
  (void)SaveWeekPlan();  // a failure is said there (991)
  // The grid is redrawn because the push changed the entries' indexes.
  DrawWeekGrid();
}

bool WeekPlan::MoveWeekPlanEntryUp(int col, int& row) {
  if (row <= 1) return false;
  // Both cells must hold an entry; row 0 and cells off the grid give -1.
  const int a = CellIndex(col, row), b = CellIndex(col, row - 1);
  if (a < 0 || b < 0) return false;
  // The two entries trade places; the cells keep pointing at the same indexes.
  std::swap(entries[a], entries[b]);
  // Swapping the whole entries also swapped their positions, so they are swapped back. Each index
  // keeps its cell's position, and the moved entry takes its neighbour's.
  std::swap(entries[a].pos, entries[b].pos);
  --row;
  (void)SaveWeekPlan();  // a failure is said there (991)
  return true;
}

bool WeekPlan::MoveWeekPlanEntryDown(int col, int& row) {
  // Row + 1 past the last grid row gives -1, so the last row cannot move down.
  const int a = CellIndex(col, row), b = CellIndex(col, row + 1);
  if (a < 0 || b < 0) return false;
  std::swap(entries[a], entries[b]);
  std::swap(entries[a].pos, entries[b].pos);
  ++row;
  (void)SaveWeekPlan();  // a failure is said there (991)
  return true;
}

void WeekPlan::DeleteWeekPlanCell(int col, int row) {
  const int day = weekStart + col;
  int found = -1;
  // The first match is taken and the loop stops, unlike EntryAt, which keeps the last.
  for (size_t i = 0; i < entries.size() && found < 0; ++i)
    if (entries[i].day == day && entries[i].pos + 1 == row) found = static_cast<int>(i);
  if (found < 0) return;
  const int pos = entries[found].pos;
  for (WPLAN& e : entries)
    if (e.day == day && e.pos > pos) --e.pos;
  // The last entry fills the hole. Its index changes, so cells_ stays stale until the next
  // DrawWeekGrid.
  entries[found] = std::move(entries.back());
  entries.pop_back();
}

bool WeekPlan::DeleteStoredDays(int mode, int today) {
  ProfileIni ini(IniPath());
  const ReadOutcome read = ini.Load(StoreReadLimit(IniPath()), Expect::kLinesEnded);
  if (!ProfileIni::Usable(read)) {
    SaveFailed(ReadFailureOf(IniPath(), read));
    return false;
  }
  // A damaged file is kept before the days go, as at a save.
  StoreFileGuard guard;
  // The guard judges from this read alone, not from the read recorded by LoadWeekPlan.
  guard.Read(read, ini.HeldNul());
  if (!guard.MayWrite()) return false;  // said by the guard
  for (const std::string& name : ini.ReadSections()) {
    int d = 0, m = 0, y = 0;
    const bool isDate = ParseDate(name, d, m, y) == 1;
    // Mode 2 erases every section whatever its name. Any other mode erases only sections named by
    // a date before today.
    if (mode == 2 || (isDate && DayNumber(y, m, d) < today)) ini.EraseSection(name);
  }
  const FileResult saved = ini.Save();
  if (!saved) SaveFailed(saved);
  // The shown week is loaded again even when the save failed.
  LoadWeekPlan();
  return saved.Ok();
}

std::string WeekPlan::DayHeader(int col) const {
  // Texts 351 to 357 name the weekdays, one per column.
  return GetLangText(351 + col) + " " + ShortDateText(weekStart + col);
}

std::string WeekPlan::TitleCaption() const {
  int y, m, d;
  DateOfDay(weekStart, y, m, d);
  // The calendar week is that of the shown Monday.
  return GetLangText(748) + GetLangText(990) + std::to_string(WeekOfYear(d, m, y)) + ")";
}

std::string WeekPlan::WeekPart() const {
  const std::string title = TitleCaption();
  // The part runs from the last '(' to the end; a title without '(' gives an empty text.
  const size_t open = title.rfind('(');
  return open == std::string::npos ? std::string() : title.substr(open);
}

std::string WeekPlan::WeekPlanText(int& count) const {
  count = 0;
  std::string out = GetLangText(282) + ShortDateText(weekStart) + GetLangText(283) +
                    ShortDateText(weekStart + 6) + "   " + WeekPart() + "\r\n";
  for (int col = 0; col < kColumns; ++col) {
    std::vector<const WPLAN*> day;
    for (const WPLAN& e : entries)
      if (e.day == weekStart + col && e.pos >= 0) day.push_back(&e);
    std::stable_sort(day.begin(), day.end(),
                     [](const WPLAN* a, const WPLAN* b) { return a->pos < b->pos; });
    for (size_t i = 0; i < day.size(); ++i) {
      const WPLAN& e = *day[i];
      ++count;
      // A day heading is written only before a day's first entry, so a day without entries gets
      // none.
      if (i == 0)
        out += "D:" + GetLangText(284 + col) + ", " + ShortDateText(weekStart + col) + "\r\n";
      if (e.isRecipe) {
        out += "T:" + e.text + "  (" + std::to_string(e.servings) + " " + e.servingKind + ")\r\n";
        // The "B:" line appears only for a recipe with a non-empty remark.
        if (!e.remark.empty()) out += "B:" + e.remark + "\r\n";
      } else {
        out += "T:" + e.text + "\r\n";
      }
      out += "\r\n";
    }
  }
  return out;
}

int WeekPlan::WriteWeekPlanText() const {
  int count = 0;
  const std::string text = WeekPlanText(count);
  const std::string path = TextPath();
  FileResult written = MakeFolderOf(NativePath(path));
  // The file is written only when its folder could be made.
  if (written) written = WriteFileAtomic(NativePath(path), text);
  if (!written) {
    ShowFileError(281, written);
    // Zero also results from an empty week, so it does not by itself mean failure.
    return 0;
  }
  return count;
}

}  // namespace tav

// The lists kept beside the numbered options: nutrients stored with recipes, weight-chart parts,
// the book order of the duplicate search and the external tools.
#include <algorithm>

#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "services/context.h"
#include "services/file_functions.h"
#include "services/options_store.h"

namespace tav {

namespace {

// The settings store may be absent, and then every helper below reads an empty text and writes
// nothing.
SettingsStore* Settings() {
  return ctx().userSettings;
}

std::string ReadParam(const std::string& name) {
  std::string v;
  if (Settings()) Settings()->ReadString(kRegParam, name, v);
  return v;
}

void WriteParam(const std::string& name, const std::string& value) {
  if (Settings()) Settings()->Write(kRegParam, name, value);
}

// The value name with its index appended, such as Tool3 for ("Tool", 3).
std::string Numbered(const char* name, size_t n) {
  return name + std::to_string(n);
}

}  // namespace

// Nutrients stored with recipes --------------------------------------------------------------

void OptionsStore::SaveBlsRezStoffe(const std::vector<int32_t>& list) {
  blsRezStoffe = list;
  blsRezStoffeStored = true;  // chosen now, also when empty: the default list no longer applies
  const HeldSettingsChanges hold(Settings());  // the list goes to the file in one write
  // Entries go to BLSRezStoff_0 onward and a "-1" after the last ends the list: {5, 9} writes 5, 9
  // and -1 under indices 0, 1 and 2, which LoadBlsRezStoffe reads back as {5, 9}.
  for (size_t n = 0; n < list.size(); ++n)
    WriteParam(Numbered("BLSRezStoff_", n), std::to_string(list[n]));
  WriteParam(Numbered("BLSRezStoff_", list.size()), "-1");
}

// Weight-chart parts ------------------------------------------------------------------------

int OptionsStore::GetGewChartPos(int part) const {
  // A part outside 0 to 5 has position 0 and is not visible.
  return part >= 0 && part < 6 ? chartPosition[static_cast<size_t>(part)] : 0;
}

bool OptionsStore::GetGewChartVisible(int part) const {
  return part >= 0 && part < 6 && chartVisible[static_cast<size_t>(part)];
}

// Visible parts sorted by position, with parts sharing a position in part order: the chart
// +2+0-1+3+4+5 gives 1, 0, 3, 4, 5.
std::vector<int> OptionsStore::ShownWeightParts() const {
  std::vector<int> parts;
  for (int position = 0; position < 6; ++position)
    for (int part = 0; part < 6; ++part)
      if (GetGewChartPos(part) == position && GetGewChartVisible(part)) parts.push_back(part);
  return parts;
}

// The same twelve-character form ParseWeightChart reads: a '+' or '-' and the position digit for
// each of the six parts.
std::string OptionsStore::WeightChartText() const {
  std::string text;
  for (size_t i = 0; i < 6; ++i) {
    text += chartVisible[i] ? '+' : '-';
    text += std::to_string(chartPosition[i]);
  }
  return text;
}

// Book order of the duplicate search ---------------------------------------------------------

void OptionsStore::LoadAutoDelBooks() {
  autoDelBooks.clear();
  // Pairs are read until the first empty name. bookId is not stored here and SyncAutoDelBooks sets
  // it; only a never-delete value that parses as exactly 1 counts.
  for (size_t n = 0;; ++n) {
    AUTODELKBOOK entry;
    entry.name = ReadParam(Numbered("AutoDelName", n));
    if (entry.name.empty()) break;
    long long never = 0;
    entry.neverDelete = ParseInt(ReadParam(Numbered("AutoDelNever", n)), never) && never == 1;
    autoDelBooks.push_back(entry);
  }
}

void OptionsStore::SaveAutoDelBooks() {
  const HeldSettingsChanges hold(Settings());  // the list goes to the file in one write
  for (size_t n = 0; n < autoDelBooks.size(); ++n) {
    WriteParam(Numbered("AutoDelName", n), autoDelBooks[n].name);
    WriteParam(Numbered("AutoDelNever", n), autoDelBooks[n].neverDelete ? "1" : "0");
  }
  // Without a store the writes above did nothing either.
  if (!Settings()) return;
  // The pair after the last ends the list when it is read again.
  // Held: a failure comes with the one write at the end, said by the store.
  (void)Settings()->DeleteValue(kRegParam, Numbered("AutoDelName", autoDelBooks.size()));
  (void)Settings()->DeleteValue(kRegParam, Numbered("AutoDelNever", autoDelBooks.size()));
}

// The first entry with that id gives its index and, when asked, its never-delete mark;
// kNoAutoDelBook when no entry has it.
int OptionsStore::FindAutoDelBook(int16_t bookId, bool* neverDelete) const {
  for (size_t i = 0; i < autoDelBooks.size(); ++i) {
    if (autoDelBooks[i].bookId != bookId) continue;
    if (neverDelete) *neverDelete = autoDelBooks[i].neverDelete;
    return static_cast<int>(i);
  }
  return kNoAutoDelBook;
}

// Mode 0 removes and mode 2 renames the last entry of that name; mode 1 appends only when no entry
// has the name. Any other case changes and writes nothing, and a change writes the whole list.
void OptionsStore::ChangeAutoDelBook(int mode, const std::string& name, const std::string& newName,
                                     int16_t bookId) {
  auto last = std::find_if(autoDelBooks.rbegin(), autoDelBooks.rend(),
                           [&](const AUTODELKBOOK& e) { return e.name == name; });
  const bool found = last != autoDelBooks.rend();
  if (mode == 0 && found) {
    // next(last).base() is the forward iterator to the element the reverse iterator points at.
    autoDelBooks.erase(std::next(last).base());
  } else if (mode == 1 && !found) {
    autoDelBooks.push_back({name, bookId, true});
  } else if (mode == 2 && found) {
    last->name = newName;
  } else {
    return;
  }
  SaveAutoDelBooks();
}

void OptionsStore::SyncAutoDelBooks(const std::vector<BookNameId>& books) {
  // An empty book list leaves the entries as they are. Otherwise entries naming no book are
  // removed, missing books are appended and each id is taken from the first book of that name;
  // nothing is written here.
  if (books.empty()) return;
  auto book = [&](const std::string& name) {
    return std::find_if(books.begin(), books.end(),
                        [&](const BookNameId& b) { return b.name == name; });
  };
  std::erase_if(autoDelBooks, [&](const AUTODELKBOOK& e) { return book(e.name) == books.end(); });
  for (const BookNameId& b : books) {
    const bool listed = std::any_of(autoDelBooks.begin(), autoDelBooks.end(),
                                    [&](const AUTODELKBOOK& e) { return e.name == b.name; });
    if (!listed) autoDelBooks.push_back({b.name, 0, true});
  }
  // The erase above left only names found in books, so the lookup never returns end.
  for (AUTODELKBOOK& e : autoDelBooks) e.bookId = book(e.name)->id;
}

// External tools ---------------------------------------------------------------------------

void OptionsStore::LoadTools() {
  tools.clear();
  for (size_t n = 0;; ++n) {
    EXTTOOL t;
    t.text = ReadParam(Numbered("Tool", n));
    // Reading stops at the first empty tool text.
    if (t.text.empty()) break;
    t.path = ReadParam(Numbered("ToolP", n));
    t.params = ReadParam(Numbered("ToolC", n));
    tools.push_back(t);
  }
}

void OptionsStore::SaveTools(const std::vector<EXTTOOL>& rows) {
  const HeldSettingsChanges hold(Settings());  // the list goes to the file in one write
  WriteParam("Tools", "1");
  tools.clear();
  // Rows without text are skipped and the rest are numbered without gaps, ending with an empty
  // Tool entry: rows A, empty, B become Tool0 A, Tool1 B and an empty Tool2.
  for (const EXTTOOL& t : rows) {
    if (t.text.empty()) continue;
    const size_t n = tools.size();
    WriteParam(Numbered("Tool", n), t.text);
    WriteParam(Numbered("ToolP", n), t.path);
    WriteParam(Numbered("ToolC", n), t.params);
    tools.push_back(t);
  }
  WriteParam(Numbered("Tool", tools.size()), std::string());
}

// Starts every tool with that text; true only when at least one matched and no launch returned 0.
bool OptionsStore::StartTool(const std::string& text) const {
  bool any = false, ok = true;
  for (const EXTTOOL& t : tools) {
    if (t.text != text) continue;
    any = true;
    if (LaunchProgramOrUrl(t.path, t.params) == 0) ok = false;
  }
  return any && ok;
}

}  // namespace tav

#include "nutrients/nutrient_table.h"

#include <algorithm>
#include <cstring>

#include "nutrients/bls_files.h"
#include "nutrients/filter_group_edit.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/name_check.h"

namespace tav {

namespace {

void CopyCut(char* dest, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
}

std::string FilterFilePath(long id) {
  return BlsDataFolder() + "Filt_" + std::to_string(id) + ".bls";
}

}  // namespace

bool ParseFieldsLine(const std::string& line, ISTOFF& out) {
  const size_t semi = line.find(';');
  if (semi == std::string::npos) return false;
  size_t p = semi + 1;
  const auto at = [&](size_t i) { return i < line.size() ? line[i] : '\0'; };
  ISTOFF s;
  CopyCut(s.code, sizeof s.code, line.substr(0, semi));
  s.isText = at(p) == 'C';
  s.kind = at(p + 1);
  p += 3;  // text flag, kind, separator
  while (p < line.size() && line[p] == '"') ++p;
  if (p >= line.size()) return false;
  const size_t close = line.find('"', p);
  if (close == std::string::npos) return false;
  s.name = line.substr(p, close - p);
  p = close + 1;
  while (p < line.size() && (line[p] == '"' || line[p] == ';')) ++p;
  size_t end = line.find('"', p);
  if (end == std::string::npos) end = line.size();
  std::string unit = p < line.size() ? line.substr(p, end - p) : std::string();
  // The food files spell micrograms "myg"; on screen and in reports they are "\xB5g".
  if (unit.rfind("myg", 0) == 0) unit.replace(0, 3, "\xB5g");
  CopyCut(s.unit, sizeof s.unit, unit);
  out = std::move(s);
  return true;
}

namespace {
constexpr size_t kMostNutrients = 4096;
}  // namespace

bool NutrientTable::ReadFieldsFile(const std::string& path, FileResult* failure) {
  fieldsRead_ = false;
  const std::string found = FindFileNoCase(path);
  const TextLines read = ReadTextLines(found, StoreReadLimit(found), Expect::kLinesEnded);
  // Over its limit (1079) or in UTF-16 or with a UTF-8 mark (1160): said here, 382 after.
  SayTooLargeOrOtherEncoding(read);
  // Lines lost to a read error or a NUL byte would shift every filter file written after them.
  if (!read.Lines() && failure) *failure = BlsReadFailure(read);
  if (!read.Lines() || read.NulLines() > 0) return false;
  stoffe_.clear();
  for (const std::string& line : *read.Lines()) {
    ISTOFF s;
    if (!ParseFieldsLine(line, s)) continue;
    s.position = static_cast<int>(stoffe_.size());
    s.visible = false;
    stoffe_.push_back(std::move(s));
    // Every view walks the table position by position: thousands of nutrients are no table
    // (the food database has some 140) and would cost minutes at each view.
    if (stoffe_.size() > kMostNutrients) {
      stoffe_.clear();
      return false;
    }
  }
  // A table without a nutrient gives no filter file: it would be written empty.
  fieldsRead_ = !stoffe_.empty();
  return true;
}

namespace {

// The groups the program ships keep their German names in FiltGrps.bls, which both languages
// share; they are shown by their language texts. A group the user made keeps the name typed.
struct ShippedGroup {
  long id;
  const char* name;
  int text;
};
constexpr ShippedGroup kShippedGroups[] = {
    {1, "Hauptn\xE4hrstoffe", 1120},
    {2, "Mineralstoffe", 1121},
    {3, "Vitamine", 1122},
    {4, "Fette und Kohlenhydrate", 1123},
    {5,
     "Kurz\xFC"
     "bersicht",
     1124},
};

void ShowShippedName(FILTGRP& g) {
  for (const ShippedGroup& s : kShippedGroups) {
    if (s.id != g.id || g.name != s.name) continue;
    const std::string shown = GetLangText(s.text);
    if (shown.empty() || shown.front() == '{') return;  // no language file: the stored name
    g.storedName = g.name;
    g.name = shown;
    return;
  }
}

}  // namespace

bool NutrientTable::ReadFilterGroupsFile(const std::string& path, FileResult* failure) {
  const std::string found = FindFileNoCase(path);
  const TextLines read = ReadTextLines(found, StoreReadLimit(found), Expect::kLinesEnded);
  groupsTooLarge_ = read.Verdict() == ReadVerdict::kTooLarge;
  const std::vector<std::string>* lines = read.LinesKept();
  if (!lines) {
    groupsFile_.Read(read, false);
    if (failure) *failure = BlsReadFailure(read);
    return read.Verdict() == ReadVerdict::kOtherEncoding;  // damaged: kept before a save
  }
  groups_.clear();
  bool damaged = false;
  for (const std::string& line : *lines) {
    if (line.empty()) continue;
    FILTGRP g;
    const size_t first = line.find('#');
    damaged = damaged || first == std::string::npos;
    if (first != std::string::npos) {
      g.name = line.substr(0, first);
      const size_t second = line.find('#', first + 1);
      const std::string idText = line.substr(
          first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
      g.id = ReadLong(idText);
      if (second != std::string::npos) g.forDayValues = ReadLong(line.substr(second + 1)) > 0;
      ShowShippedName(g);
    }
    groups_.push_back(std::move(g));
  }
  groupsFile_.Read(read, damaged);
  return true;
}

bool NutrientTable::LoadNutrientTable() {
  groups_.clear();
  // (A file too large to be read was said by message 1079.)
  FileResult failure;
  if (!ReadFilterGroupsFile(BlsDataFolder() + "FiltGrps.bls", &failure) && !groupsTooLarge_)
    ShowFileError(381, failure);
  const bool anyDayGroup =
      std::any_of(groups_.begin(), groups_.end(), [](const FILTGRP& g) { return g.forDayValues; });
  if (!anyDayGroup && !groups_.empty()) groups_.front().forDayValues = true;
  FillFilterGroupList();
  failure = FileResult();
  if (!ReadFieldsFile(BlsLanguageFolder() + "Fields.bls", &failure)) {
    stoffe_.clear();
    ShowFileError(382, failure);
    return false;
  }
  FillFilterGroupCombos();
  BuildDayStoffTable();
  return true;
}

void NutrientTable::PrepareFilter(bool all) {
  if (all) {
    for (size_t i = 0; i < stoffe_.size(); ++i) {
      stoffe_[i].visible = true;
      stoffe_[i].position = static_cast<int>(i);
    }
    return;
  }
  const std::string chosen = ChosenFilterText();
  const FILTGRP* group = nullptr;
  for (const FILTGRP& g : groups_)
    if (g.name == chosen) group = &g;  // the last of several with that name
  if (group) LoadFilterFields(group->id);
}

bool NutrientTable::FindAtPos(std::vector<ISTOFF>& table, int pos, ISTOFF* out) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].position != pos) continue;
    table[i].index = static_cast<int>(i);
    if (out) *out = table[i];
    return table[i].visible;
  }
  return false;
}

bool NutrientTable::GetStoffAtPos(int pos, ISTOFF* out) {
  return FindAtPos(stoffe_, pos, out);
}

bool NutrientTable::GetDayStoffAtPos(int pos, ISTOFF* out) {
  return FindAtPos(dayStoffe_, pos, out);
}

bool NutrientTable::FindStoffByCode(const std::string& code, ISTOFF* out) const {
  for (const ISTOFF& s : stoffe_) {
    if (code == s.code) {
      if (out) *out = s;
      return true;
    }
  }
  return false;
}

void NutrientTable::GetStoffPtr(int index, ISTOFF** out) {
  *out = index >= 0 && index < GetStoffCount() ? &stoffe_[index] : nullptr;
}

const ISTOFF* NutrientTable::StoffAt(int index) const {
  return index >= 0 && index < GetStoffCount() ? &stoffe_[index] : nullptr;
}

int NutrientTable::StoffIndexOfCode(const char* code) const {
  if (!code) return -1;
  for (size_t i = 0; i < stoffe_.size(); ++i)
    if (std::strcmp(stoffe_[i].code, code) == 0) return static_cast<int>(i);
  return -1;
}

bool NutrientTable::IsTextStoff(int index) const {
  const ISTOFF* s = StoffAt(index);
  return s && s->isText;
}

std::string NutrientTable::ChosenFilterText() const {
  if (chosenFilter_ < 0 || chosenFilter_ >= static_cast<int>(filterEntries_.size())) return "";
  return filterEntries_[chosenFilter_];
}

int NutrientTable::AddFilterListListener(std::function<void()> listener) {
  listeners_.emplace_back(++nextListener_, std::move(listener));
  return nextListener_;
}

void NutrientTable::RemoveFilterListListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void NutrientTable::FillFilterGroupCombos() {
  const std::string chosen = ChosenFilterText();
  const bool hadChoice = chosenFilter_ >= 0;
  std::vector<std::string> names;
  for (const FILTGRP& g : groups_) names.push_back(g.name);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareTextNoCase(a, b) < 0;
  });
  filterEntries_.clear();
  filterEntries_.push_back(GetLangText(380));
  filterEntries_.insert(filterEntries_.end(), names.begin(), names.end());
  // The choice follows its entry to its new place in the refilled list.
  chosenFilter_ = -1;
  if (hadChoice) {
    const auto it = std::find(filterEntries_.begin(), filterEntries_.end(), chosen);
    if (it != filterEntries_.end()) chosenFilter_ = static_cast<int>(it - filterEntries_.begin());
  }
  FillFilterGroupList();
  for (const auto& listener : listeners_) listener.second();
}

void NutrientTable::BuildDayStoffTable() {
  if (groups_.empty() || filterEntries_.empty()) return;
  std::string dayName;
  for (const FILTGRP& g : groups_)
    if (g.forDayValues) dayName = g.name;
  const int remembered = chosenFilter_;
  // The day-values group is chosen for the moment; without one the browser's choice stays.
  for (size_t i = 0; i < filterEntries_.size(); ++i) {
    if (filterEntries_[i] == dayName) {
      chosenFilter_ = static_cast<int>(i);
      break;
    }
  }
  PrepareFilter(false);
  dayStoffe_ = stoffe_;
  chosenFilter_ = remembered;
  PrepareFilter(false);
}

bool NutrientTable::LoadFilterFields(long id) {
  if (id < 0) return false;
  const std::string path = FindFileNoCase(FilterFilePath(id));
  StoreFileGuard& file = filterFiles_[id];
  // A line for every nutrient, never written empty: an empty one is damage, kept before a save.
  const TextLines read = ReadTextLines(path, StoreReadLimit(path), Expect::kContent);
  const std::vector<std::string>* lines = read.LinesKept();
  // A file that is there but cannot be read is said by the guard (1137, naming it; 1079 one
  // over its limit).
  if (!lines) {
    file.Read(read, false);
    if (read.Verdict() == ReadVerdict::kMissing) ShowFileError(386, ReadFailureOf(path, read));
    ResetFilterFields();
    return false;
  }
  size_t k = 0;
  bool damaged = false;
  for (const std::string& line : *lines) {
    if (line.empty()) continue;
    // A file with more lines than the table has entries: the extra lines belong to nothing.
    if (k >= stoffe_.size()) break;
    ISTOFF& s = stoffe_[k++];
    const size_t first = line.find('#');
    const size_t second = first == std::string::npos ? first : line.find('#', first + 1);
    if (second == std::string::npos) {
      damaged = true;
      continue;
    }
    if (line.compare(0, first, s.code) != 0) {
      file.Read(path, FileFound::kDamaged);
      ShowError(387);
      return false;
    }
    s.position = static_cast<int>(ReadLong(line.substr(first + 1, second - first - 1)));
    s.visible = second + 1 < line.size() && line[second + 1] == '1';
  }
  file.Read(read, damaged);
  return true;
}

bool NutrientTable::SaveFilterFields() {
  if (currentGroup < 0 || currentGroup >= static_cast<int>(groups_.size())) return false;
  // A group's file lists the table's nutrients: without the whole table it is not written
  // (message 382 said so when the table was loaded).
  if (!fieldsRead_) return false;
  if (!filterFiles_[groups_[currentGroup].id].MayWrite()) return false;  // said by the guard
  std::vector<std::string> lines;
  lines.reserve(stoffe_.size());
  for (const ISTOFF& s : stoffe_)
    lines.push_back(std::string(s.code) + "#" + std::to_string(s.position) + "#" +
                    (s.visible ? "1" : "0"));
  const FileResult written = WriteTextLines(FilterFilePath(groups_[currentGroup].id), lines);
  if (!written) ShowFileError(385, written);
  return written.Ok();
}

NameUse FilterGroupNameUse() {
  NameUse use;
  use.separators = "#";
  return use;
}

bool NutrientTable::SaveFilterGroups() {
  const std::string path = BlsDataFolder() + "FiltGrps.bls";
  std::vector<std::string_view> names;
  for (const FILTGRP& g : groups_) names.push_back(g.storedName.empty() ? g.name : g.storedName);
  // A "#" in a name would move the id and the day-values flag: such a list is never written.
  // (A line without "#" reads as a group without a name, which is written back as it was.)
  NameUse stored = FilterGroupNameUse();
  stored.mayBeEmpty = true;
  if (!NamesFitFile(names, stored, path) || !groupsFile_.MayWrite()) {
    FillFilterGroupList();  // (the guard said why)
    return false;
  }
  std::vector<std::string> lines;
  for (const FILTGRP& g : groups_)
    lines.push_back((g.storedName.empty() ? g.name : g.storedName) + "#" + std::to_string(g.id) +
                    "#" + (g.forDayValues ? "1" : "0"));
  const FileResult written = WriteTextLines(path, lines);
  if (!written) ShowFileError(384, written);
  FillFilterGroupList();
  return written.Ok();
}

bool NutrientTable::DeleteFilterGroup(const std::string& name) {
  const int i = FilterGroupIndex(groups_, name);
  if (i < 0) return false;
  const FILTGRP removed = groups_[static_cast<size_t>(i)];
  groups_.erase(groups_.begin() + i);
  if (!SaveFilterGroups()) {
    // Still listed in the file: it keeps its nutrients, and the window shows it.
    groups_.insert(groups_.begin() + i, removed);
    FillFilterGroupList();
    return false;
  }
  const std::string file = FindFileNoCase(FilterFilePath(removed.id));
  // A file left belongs to no listed group: a new group passes its id by.
  if (FileExists(file)) (void)RemoveFile(file);
  filterFiles_.erase(removed.id);
  return true;
}

void NutrientTable::ResetFilterFields() {
  for (size_t i = 0; i < stoffe_.size(); ++i) {
    stoffe_[i].visible = false;
    stoffe_[i].position = static_cast<int>(i);
  }
}

}  // namespace tav

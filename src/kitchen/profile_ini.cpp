/*
 * Holds an INI file in memory as the lines before the first header plus a list of sections. Each
 * section keeps its header line as it stands, its raw lines, and a map from upper-cased key to the
 * index of the key's first line. byName_ maps upper-cased section names to the first section of
 * that name. Load fills all of this from the file, the read methods look values up through the two
 * maps, and the write methods change the lines while keeping both maps in step. Save joins Lines()
 * with CR LF and replaces the file; any change that moves section positions must be followed by
 * Reindex.
 */
#include "kitchen/profile_ini.h"

#include <sys/stat.h>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "services/charsets.h"

namespace tav {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The name of a "[name]" line, or false for any other line.
bool HeaderName(std::string_view line, std::string_view& name) {
  // Blanks are allowed before the "[".
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  line.remove_prefix(1);
  const size_t close = line.find(']');
  // Text after "]" is ignored and a missing "]" takes the rest of the line: "[Main] x" and "[Main"
  // both name "Main".
  name = Trim(close == std::string_view::npos ? line : line.substr(0, close));
  return true;
}

// Key and value of a "key=value" line; false without "=".
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  // The line is split at its first "=", so "a=b=c" gives key "a" and value "b=c".
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

ProfileIni::ProfileIni(std::string path) : path_(std::move(path)) {}

ReadOutcome ProfileIni::Load(ReadLimit limit, Expect expect) {
  preamble_.clear();
  sections_.clear();
  byName_.clear();
  heldNul_ = false;
  WholeFile read = ReadWholeFile(NativePath(path_), limit, FileKind::kText, expect);
  // An editor's UTF-8 mark: another encoding (the file is kept as damaged before it is written
  // anew), and never part of the first header, which would lose its section. UTF-16 is read as
  // such when every character came through, and damaged as well; NUL bytes are damage.
  heldNul_ =
      read.Verdict() == ReadVerdict::kOtherEncoding || read.Verdict() == ReadVerdict::kNulBytes;
  std::string bytes;
  // BytesKept gives nothing for a file that could not be read or is over its limit; the loop then
  // sees no lines and the ini stays empty.
  if (const std::string* kept = read.BytesKept()) bytes = *kept;
  std::string_view name;
  for (std::string& line : SplitLines(bytes)) {
    // A NUL byte marks the line as junk: it is left out of the lines kept, and heldNul_ records
    // the damage.
    if (line.find('\0') != std::string::npos) {
      heldNul_ = true;
      continue;
    }
    if (HeaderName(line, name)) {
      // The header is kept word for word so Save writes it back unchanged.
      sections_.push_back({line, std::string(name), {}, {}});
    } else if (sections_.empty()) {
      preamble_.push_back(std::move(line));
    } else {
      Section& s = sections_.back();
      std::string_view k, v;
      // The index is taken before the line is pushed, so it is that line's own position; emplace
      // keeps the first line of a repeated key.
      if (KeyValue(line, k, v)) s.keys.emplace(UpperCaseAnsi(k), static_cast<int>(s.lines.size()));
      s.lines.push_back(std::move(line));
    }
  }
  // Reindex runs only once all sections are read, so each repeated section name maps to its first
  // section.
  Reindex();
  return read;
}

std::vector<std::string> ProfileIni::Lines() const {
  std::vector<std::string> lines = preamble_;
  for (const Section& s : sections_) {
    lines.push_back(s.header);
    lines.insert(lines.end(), s.lines.begin(), s.lines.end());
  }
  return lines;
}

FileResult ProfileIni::Save() const {
  std::string bytes;
  for (const std::string& line : Lines()) {
    bytes += line;
    bytes += "\r\n";
  }
  return WriteFileAtomic(NativePath(path_), bytes);
}

void ProfileIni::Reindex() {
  byName_.clear();
  // emplace does not overwrite, which keeps a repeated section name pointing at its first section.
  for (size_t i = 0; i < sections_.size(); ++i)
    byName_.emplace(UpperCaseAnsi(sections_[i].name), static_cast<int>(i));
}

int ProfileIni::FindSection(std::string_view section) const {
  const auto it = byName_.find(UpperCaseAnsi(Trim(section)));
  return it == byName_.end() ? -1 : it->second;
}

int ProfileIni::FindKey(const Section& s, std::string_view key) {
  const auto it = s.keys.find(UpperCaseAnsi(Trim(key)));
  return it == s.keys.end() ? -1 : it->second;
}

std::string ProfileIni::ReadString(std::string_view section, std::string_view key,
                                   const std::string& def) const {
  const int at = FindSection(section);
  if (at < 0) return def;
  const Section& s = sections_[at];
  const int line = FindKey(s, key);
  if (line < 0) return def;
  std::string_view k, v;
  KeyValue(s.lines[line], k, v);
  // Single quotes are taken off as well as double ones, but only one matching pair: "'x'" gives x,
  // while "'x\"" stays as it is.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

long long ProfileIni::ReadInteger(std::string_view section, std::string_view key,
                                  long long def) const {
  const std::string text = ReadString(section, key, std::string());
  long long value = 0;
  return ParseInt(text, value) ? value : def;
}

void ProfileIni::WriteString(std::string_view section, std::string_view key,
                             std::string_view value) {
  // The key is trimmed but the value is not; ReadString trims the value again when it reads it.
  std::string line = std::string(Trim(key)) + "=" + OneLine(value);
  int at = FindSection(section);
  if (at < 0) {
    const std::string name(Trim(section));
    // The new section goes at the end, where no other section moves, so one map entry is enough
    // instead of a full Reindex.
    sections_.push_back({"[" + name + "]", name, {}, {}});
    at = static_cast<int>(sections_.size()) - 1;
    byName_.emplace(UpperCaseAnsi(name), at);
  }
  std::vector<std::string>& lines = sections_[at].lines;
  if (const int found = FindKey(sections_[at], key); found >= 0) {
    // The line keeps its place, so the key map needs no change, but the key is now written as the
    // caller spelled it.
    lines[found] = std::move(line);
    return;
  }
  // After the section's last line that holds something, so blank lines stay between sections.
  // Only blank lines move down, and they hold no key.
  size_t insert = lines.size();
  while (insert > 0 && Trim(lines[insert - 1]).empty()) --insert;
  lines.insert(lines.begin() + static_cast<long>(insert), std::move(line));
  // Lines after the insert point are blank and hold no key, so no other index in the key map
  // moves.
  sections_[at].keys.emplace(UpperCaseAnsi(Trim(key)), static_cast<int>(insert));
}

void ProfileIni::WriteInteger(std::string_view section, std::string_view key, long long value) {
  WriteString(section, key, std::to_string(value));
}

void ProfileIni::EraseSection(std::string_view section) {
  const int at = FindSection(section);
  if (at < 0) return;
  // Later sections move down one place, so Reindex rebuilds byName_. Only the first section of the
  // name goes; a later one of the same name is then the one found.
  sections_.erase(sections_.begin() + at);
  Reindex();
}

std::vector<std::string> ProfileIni::ReadSections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  // A repeated section name appears as many times as it occurs in the file.
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

bool ProfileIni::SectionExists(std::string_view section) const {
  return FindSection(section) >= 0;
}

}  // namespace tav

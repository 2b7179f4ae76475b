/*
 * Reads, extends and writes the nutrient selection kept for the sibling program, holding each
 * chosen nutrient as a copy of its table definition plus its key. Loading parses "code#key" lines,
 * looks each code up in the table and tells the guard whether any non-blank line was dropped.
 * Saving asks that same guard before it writes the lines back whole. Loading and adding both cut
 * the unit at its first '/', so every held nutrient already carries the short unit.
 */
#include "maintenance/sibling_export.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/options_store.h"

namespace tav {

std::string SiblingExportFile() {
  // With no options store the root is empty, and the name stays relative.
  const std::string root = ctx().options ? WithSeparator(ctx().options->Str(90)) : std::string();
  return FindFileNoCase(root + "QN_Sync/bsl.snc");
}

std::string CutUnit(const char* unit) {
  // strnlen stops at 20 bytes, so an unterminated field is read no further. With no '/', find
  // gives npos and substr keeps the whole text: "mg/100g" gives "mg", and "g" stays "g".
  const std::string text(unit, strnlen(unit, 20));
  return text.substr(0, text.find('/'));
}

namespace {

// The field is zeroed first so that no tail of the longer old unit is left behind the shorter cut,
// which is a prefix of it.
void SetUnit(ISTOFF& stoff) {
  const std::string cut = CutUnit(stoff.unit);
  std::memset(stoff.unit, 0, sizeof stoff.unit);
  std::memcpy(stoff.unit, cut.data(), cut.size());
}

}  // namespace

bool AddSiblingNutrient(std::vector<SiblingNutrient>& chosen, const ISTOFF& stoff) {
  // Codes are compared as C strings. On a duplicate the list stays unchanged and false is
  // returned.
  for (const SiblingNutrient& c : chosen)
    if (std::strcmp(c.stoff.code, stoff.code) == 0) return false;
  SiblingNutrient n{stoff, stoff.code};
  SetUnit(n.stoff);
  chosen.push_back(std::move(n));
  return true;
}

std::vector<SiblingNutrient> LoadSiblingNutrients(const std::string& path,
                                                  const NutrientTable& table,
                                                  StoreFileGuard& file) {
  std::vector<SiblingNutrient> out;
  // A missing or unreadable file gives no kept lines; the loop then runs over the empty kNone and
  // returns an empty selection.
  const TextLines read = ReadTextLines(path, StoreReadLimit(path), Expect::kLinesEnded);
  static const std::vector<std::string> kNone;
  const std::vector<std::string>* lines = read.LinesKept();
  bool damaged = false;
  for (const std::string& line : lines ? *lines : kNone) {
    const size_t hash = line.find('#');
    SiblingNutrient n;
    if (hash == std::string::npos || !table.FindStoffByCode(line.substr(0, hash), &n.stoff)) {
      // A blank line is skipped without marking the file damaged; any other unusable line marks
      // it.
      damaged = damaged || !line.empty();
      continue;
    }
    // The key is everything after the first '#', so further '#' characters stay part of the key.
    n.key = line.substr(hash + 1);
    SetUnit(n.stoff);
    out.push_back(std::move(n));
  }
  // The guard records how the read went and whether lines were dropped; SaveSiblingNutrients
  // consults it later through MayWrite.
  file.Read(read, damaged);
  return out;
}

FileResult SaveSiblingNutrients(const std::string& path, const std::vector<SiblingNutrient>& chosen,
                                StoreFileGuard& guard) {
  if (!guard.MayWrite()) return FileResult::Failure(path, EIO);  // said by the guard
  std::vector<std::string> lines;
  // Each line is written as code, '#' and key, the same form the loader splits at the first '#'.
  for (const SiblingNutrient& n : chosen) lines.push_back(std::string(n.stoff.code) + "#" + n.key);
  return WriteTextLines(path, lines);
}

}  // namespace tav

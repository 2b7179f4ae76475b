/*
 * Gives the diary code its shared text, path, number and time helpers. PersonFolder joins the data
 * folder from option 2 with "Konten" and the person's name. It returns "" unless the name passes
 * the rule that PersonNameUse builds, and that rule points at the same "Konten" folder. The number
 * helpers write and read '.'-separated numbers for the files, and TypedAmount reads what was typed
 * into an amount box. CleanFieldText clears typed text of characters that would move fields.
 */
#include "diary/diary_text.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "platform/numbers.h"
#include "services/amounts.h"
#include "services/context.h"
#include "services/options_store.h"
#include "services/text_tools.h"

namespace tav {

std::string DiaryDataFolder() {
  return ctx().options ? ctx().options->Str(2) : std::string();
}

NameUse PersonNameUse() {
  NameUse use;
  use.separators = ":";
  use.fileName = true;
  const std::string data = DiaryDataFolder();
  if (!data.empty()) use.folder = data + "Konten";
  return use;
}

std::string PersonNameRefusedLead(std::string_view name) {
  return FormatLangText(GetLangText(896), {VisibleName(name)});
}

std::string PersonFolder(const std::string& name) {
  const std::string data = DiaryDataFolder();
  if (data.empty() || !CheckName(name, PersonNameUse()).Fits()) return std::string();
  return data + "Konten/" + name + "/";
}

std::string FixedWithPoint(double value, int decimals) {
  char buf[400];
  // A NaN or infinity is written as 0; a to_chars error gives "0".
  if (!std::isfinite(value)) value = 0;
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

// Only trailing blanks and tabs are cut here. A number must then use every remaining character:
// "12.5 \t" reads as 12.5, while "12.5g" and "" give false and leave value unchanged.
bool ReadWholeNumber(std::string_view text, double& value) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  text = text.substr(0, end);
  size_t used = 0;
  const double v = ReadNumber(text, &used);
  if (used == 0 || used != text.size()) return false;
  value = v;
  return true;
}

double TypedAmount(std::string& text) {
  // The text is changed in place for the box. A copy of it, normalized with mode 1, is what gets
  // read.
  NormalizeDecimalSep(text, 0);
  std::string point = text;
  NormalizeDecimalSep(point, 1);
  return ReadNumber(point);
}

void CleanFieldText(std::string& text, bool hashToo) {
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t' || (hashToo && c == '#')) c = ' ';
}

LocalNow CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // tm_mon stays 0-11, as the diary months expect, and tm_year counts from 1900.
  return {t.tm_mday, t.tm_mon, t.tm_year + 1900, t.tm_hour, t.tm_min};
}

}  // namespace tav

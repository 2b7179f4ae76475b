/*
 * Keeps the shopping state in the settings and writes the shopping list as text. SaveShoppingState
 * stores one "book#number#servings" value per record under numbered names, closed by a "-" value.
 * ReadSavedServings reads those values back and ApplySavedServings sets the chosen servings by
 * book and number. The buy marks are kept as J/N letters with a check number of the grid, and
 * RestoreBuyMarks applies them only to a grid with the same number. KaufListText lays out the
 * ticked recipes and the bought rows grouped by dealer, and WriteKaufListText writes that into the
 * folder of option 4.
 */
#include "kitchen/shopping/shopping_note.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"

namespace tav {

namespace {

std::string RezValueName(size_t k) {
  return "KListRez" + std::to_string(k);
}

// Text written in text mode: every line end becomes CR LF.
std::string CrLfLines(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // The CR of an existing CR LF is dropped and put back with its LF, so "a\r\nb\n" becomes
    // "a\r\nb\r\n". A lone CR passes as it is.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

std::string ZettelItemText(const KAUFZETTEL& z) {
  // A record whose recipe could not be read has zero recipe servings and shows its title alone.
  if (z.recipeServings == 0) return z.entry.title;
  std::string text = z.entry.title + " (" + FormatGeneral(z.chosenServings);
  // A serving kind of one character is left out.
  if (z.servingKind.size() > 1) text += " " + z.servingKind;
  return text + ")";
}

std::string EditedItemText(const std::string& title, const std::string& servings,
                           const std::string& kind) {
  const std::string blank = !servings.empty() && !kind.empty() ? " " : "";
  const std::string suffix = " (" + servings + blank + kind + ")";
  // With servings "2" and no kind, the result is "Titel (2)". With both empty, the title stands
  // alone.
  return suffix == " ()" ? title : title + suffix;
}

double ReadServings(const std::string& text) {
  return ReadNumber(text);
}

std::vector<SavedServings> ReadSavedServings(const SettingsStore& settings) {
  std::vector<SavedServings> saved;
  SavedServings s;
  for (size_t k = 0;; ++k) {
    const std::string value = settings.Read(kRegParam, RezValueName(k), "-");
    // Reading stops at the first value starting with "-", which is also the default for a name not
    // stored.
    if (!value.empty() && value.front() == '-') break;
    // A value lacking a field keeps the previous value's.
    s.book = static_cast<int16_t>(static_cast<uint16_t>(ReadLong(value)));
    const size_t a = value.find('#');
    if (a != std::string::npos) {
      s.number = static_cast<int32_t>(ReadLong(std::string_view(value).substr(a + 1)));
      const size_t b = value.find('#', a + 1);
      if (b != std::string::npos) s.servings = ReadNumber(std::string_view(value).substr(b + 1));
    }
    saved.push_back(s);
  }
  return saved;
}

void ApplySavedServings(std::vector<KAUFZETTEL>& records, const std::vector<SavedServings>& saved) {
  // By a map of the saved ones (the last saved for a recipe counts), not a search per record.
  std::unordered_map<uint64_t, double> servings;
  const auto key = [](int16_t book, int32_t number) {
    // The book as an unsigned 16-bit value goes in the high half and the number's 32 bits in the
    // low half, so two different pairs never share a key.
    return (uint64_t{static_cast<uint16_t>(book)} << 32) | static_cast<uint32_t>(number);
  };
  for (const SavedServings& s : saved) servings[key(s.book, s.number)] = s.servings;
  for (KAUFZETTEL& z : records) {
    const auto it = servings.find(key(z.entry.book, z.entry.number));
    if (it != servings.end()) z.chosenServings = it->second;
  }
}

long long GridCheckNumber(const std::vector<ShoppingRow>& rows) {
  // Two rows with amounts "250" and "3" give 3000 + 250 + 3 = 3253.
  long long sum = 1000LL * static_cast<long long>(rows.size() + 1);
  for (const ShoppingRow& row : rows) sum += ReadLong(row[1]);
  return sum;
}

std::string BuyLetters(const std::vector<ShoppingRow>& rows) {
  const std::string buy = GetLangText(223);
  std::string letters;
  for (const ShoppingRow& row : rows) letters += row[3] == buy ? 'J' : 'N';
  return letters;
}

void RestoreBuyMarks(std::vector<ShoppingRow>& rows, const SettingsStore& settings) {
  const long long stored = ReadLong(settings.Read(kRegParam, "KListYesNoCRC", "0"));
  // A different number means a different grid, so the marks stay as built.
  if (stored != GridCheckNumber(rows)) return;
  const std::string letters = settings.Read(kRegParam, "KListYesNo", "");
  const std::string buy = GetLangText(223), dontBuy = GetLangText(225);
  // Rows beyond the stored letters keep their marks, and any letter other than 'J' means not to
  // buy.
  for (size_t k = 0; k < rows.size() && k < letters.size(); ++k)
    rows[k][3] = letters[k] == 'J' ? buy : dontBuy;
}

void SaveShoppingState(SettingsStore& settings, const std::vector<KAUFZETTEL>& records,
                       const std::vector<ShoppingRow>& rows, const std::string& errands) {
  // One write of the settings file: a lost machine leaves the state before or this one, never
  // the new servings with the old list's tail or the marks of another grid.
  const HeldSettingsChanges hold(&settings);
  for (size_t i = 0; i < records.size(); ++i) {
    const KAUFZETTEL& z = records[i];
    settings.Write(kRegParam, RezValueName(i),
                   std::to_string(static_cast<uint16_t>(z.entry.book)) + "#" +
                       std::to_string(z.entry.number) + "#" + FormatGeneral(z.chosenServings));
  }
  // The closing "-" stops ReadSavedServings, so values left over from a longer earlier list are
  // never read.
  settings.Write(kRegParam, RezValueName(records.size()), "-");
  settings.Write(kRegParam, "KListYesNo", BuyLetters(rows));
  settings.Write(kRegParam, "KListYesNoCRC", std::to_string(GridCheckNumber(rows)));
  settings.Write(kRegParam, "KListRemark", errands);
}

std::string SavedErrands(const SettingsStore& settings) {
  return settings.Read(kRegParam, "KListRemark", "");
}

std::string KaufListText(const std::string& userName, const std::tm& when,
                         const std::vector<std::string>& tickedItems,
                         const std::vector<ShoppingRow>& rows, const std::string& errands) {
  char stamp[64];
  // tm_mon counts from 0 and tm_year from 1900.
  std::snprintf(stamp, sizeof stamp, " (%d.%d.%04d %d:%02d) ----\n", when.tm_mday, when.tm_mon + 1,
                when.tm_year + 1900, when.tm_hour, when.tm_min);
  std::string text = "---- " + GetLangText(222) + " " + userName + stamp;
  for (const std::string& item : tickedItems) text += item + "\n";
  text += "\n";
  const std::string buy = GetLangText(223);
  long last = 0;
  // Column 5 holds the dealer position given by BuildZutatenListe, with 0 for no dealer.
  for (const ShoppingRow& row : rows) last = std::max(last, ReadLong(row[5]));
  std::string dealer;
  // The current dealer carries across calls, so a header is written only when the name changes.
  // The rows without a dealer get a blank line only after a named dealer.
  const auto group = [&](long p) {
    for (const ShoppingRow& row : rows) {
      if (row[3] != buy || ReadLong(row[5]) != p) continue;
      if (row[4] != dealer) {
        dealer = row[4];
        text += dealer.empty() ? "\n" : dealer + ":\n";
      }
      text += "     " + row[1] + (row[1].empty() ? "" : " ") + row[2] + "\n";
    }
  };
  // Dealers come in visiting order and lines without a dealer come last, as in the grid.
  for (long p = 1; p <= last; ++p) group(p);
  group(0);
  if (!errands.empty()) text += GetLangText(224) + errands;
  return CrLfLines(text);
}

std::string KaufListTextPath() {
  return (ctx().options ? ctx().options->Str(4) : std::string()) + "Kauflist.txt";
}

bool WriteKaufListText(const std::vector<std::string>& tickedItems,
                       const std::vector<ShoppingRow>& rows, const std::string& errands) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  const std::string user = ctx().options ? ctx().options->Str(10) : std::string();
  const std::string path = KaufListTextPath();
  // A folder that cannot be made is said with its own reason.
  FileResult written = MakeFolderOf(NativePath(path));
  // The list is written only once its folder exists, and either failure is shown with message 221.
  if (written)
    written = WriteFileAtomic(NativePath(path), KaufListText(user, tm, tickedItems, rows, errands));
  if (written) return true;
  ShowFileError(221, written);
  return false;
}

}  // namespace tav

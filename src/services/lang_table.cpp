/*
 * Reads a language file into four tables (dialogs with their controls, menu items, tool buttons
 * and numbered messages) and chooses which language's file to use. Load empties the tables, reads
 * the file's lines and hands them to Parse, which walks them once. A '#', '$' or '%' line opens a
 * dialog, menu or tool-bar section whose following lines fill that table. A '~' line turns to the
 * messages, which are taken in order up to the first other line after them. Dialog positions
 * become pixels through the base units, so SetDialogBaseUnits must come before Load or Parse.
 */
#include "services/lang_table.h"

#include <cstdlib>
#include <cstring>

#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/store_file.h"

namespace tav {

namespace {

// The part of a line from `from` up to (excluding) `to`; empty where the line is shorter.
std::string Cols(const std::string& line, size_t from, size_t to = std::string::npos) {
  // A start beyond the line gives an empty field, and an end past the line is clipped by substr,
  // so Cols("Menu", 1, 18) is "enu".
  if (from >= line.size()) return std::string();
  return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A number of a control line: blanks skipped, digits read up to the first other character.
int ColNumber(const std::string& line, size_t from, size_t to) {
  const std::string field = Cols(line, from, to);
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && field[i] == '-') negative = true, ++i;
  // A blank or non-numeric field reads as 0, so "  -12x" gives -12 and "   " gives 0.
  int v = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) v = v * 10 + (field[i] - '0');
  return negative ? -v : v;
}

// The three-character separator between the caption, key and hint fields of menu and tool lines,
// hence the offsets of 3 after each find.
constexpr const char* kSep = "\"#\"";

}  // namespace

// Computes x*y/z with the product in 64 bits, so it cannot overflow int; a z of 0 gives -1.
// Example: MulDiv(3, 6, 4) is 18/4, quotient 4 remainder 2, and 2*2 >= 4 rounds it up to 5;
// MulDiv(-3, 6, 4) gives -5.
int LangTable::MulDiv(int x, int y, int z) {
  if (z == 0) return -1;
  const long long num = static_cast<long long>(x) * y;
  long long q = num / z, r = num % z;
  // Round halves away from zero.
  if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(z)))
    q += ((num < 0) != (z < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

// Horizontal values are scaled by baseX_/4 and vertical ones by baseY_/8, so with the default 8
// and 16, 10 dialog units become 20 pixels either way.
void LangTable::DialogUnitsToPixels(int& left, int& top, int& right, int& bottom) const {
  left = MulDiv(left, baseX_, 4);
  right = MulDiv(right, baseX_, 4);
  top = MulDiv(top, baseY_, 8);
  bottom = MulDiv(bottom, baseY_, 8);
}

// Only a backslash followed by n, r or t is replaced; any other backslash is copied, including one
// that ends the text, and two backslashes before n give one backslash and a newline.
void LangTable::DecodeEscapes(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char n = text[i + 1];
      if (n == 'n' || n == 'r' || n == 't') {
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : '\t';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  text = std::move(out);
}

bool LangTable::Load(const std::string& path) {
  dialogs_.clear();
  menus_.clear();
  toolButtons_.clear();
  messages_.clear();
  // Far larger than any language file, or cut by a read error: not read (start-up says the
  // file is damaged). In UTF-16 it holds no text; an editor's UTF-8 mark is passed over.
  // A translator's file may lack its last line end; NUL bytes are no text of it (a zeroed end
  // would drop the last messages without a word).
  const TextLines read = ReadTextLines(path, StoreReadLimit(path), Expect::kNothing);
  // LinesKept is null when the read gave no usable lines. A file with NUL bytes is refused even
  // though its lines were kept, and the tables stay emptied.
  const std::vector<std::string>* lines = read.LinesKept();
  if (!lines || read.Verdict() == ReadVerdict::kNulBytes) return false;
  Parse(*lines);
  return true;
}

void LangTable::Parse(const std::vector<std::string>& lines) {
  // part only moves forward (sections, waiting for the first message after '~', messages, done).
  // section starts as dialog, so control lines before any header go into a nameless dialog.
  enum class PartKind { kSections, kWaitMessages, kMessages, kDone } part = PartKind::kSections;
  enum class Section { kDialog, kMenu, kToolBar } section = Section::kDialog;
  DLG_INFO pending;
  std::string menuForm, menuName, toolForm;

  // A dialog is kept only with at least one control line, so a '#' header without any leaves no
  // entry; the next '#' line overwrites name and caption.
  auto storePending = [&] {
    if (!pending.controls.empty()) dialogs_.push_back(pending);
    pending.controls.clear();
  };

  // Each line is copied because its closing quote is cut; empty lines and lines starting with '/'
  // are skipped in every part.
  for (std::string line : lines) {
    if (part == PartKind::kDone) break;
    if (!line.empty() && line.back() == '"') line.pop_back();
    if (line.empty() || line[0] == '/') continue;

    const char first = line[0];
    if (part == PartKind::kWaitMessages || part == PartKind::kMessages) {
      // A message line starts with '0' and its text starts at column 7. The message's number is
      // its position in messages_, not anything written in the line, and a second closing quote is
      // cut here.
      if (first == '0') {
        part = PartKind::kMessages;
        std::string text = Cols(line, 7);
        if (!text.empty() && text.back() == '"') text.pop_back();
        DecodeEscapes(text);
        messages_.push_back(std::move(text));
      } else if (part == PartKind::kMessages) {
        part = PartKind::kDone;
      }
      continue;
    }

    // Header names sit in columns 1 to 17 with trailing blanks cut. A dialog caption starts at
    // column 20 and a menu name at column 19; a tool-bar header carries only its form name.
    if (first == '#' || first == '$' || first == '%') {
      storePending();
      if (first == '#') {
        section = Section::kDialog;
        pending.name = TrimRight(Cols(line, 1, 18));
        pending.caption = Cols(line, 20);
      } else if (first == '$') {
        section = Section::kMenu;
        menuForm = TrimRight(Cols(line, 1, 18));
        menuName = Cols(line, 19);
      } else {
        section = Section::kToolBar;
        toolForm = TrimRight(Cols(line, 1, 18));
      }
      continue;
    }
    if (first == '~') {
      storePending();
      part = PartKind::kWaitMessages;
      continue;
    }

    switch (section) {
      case Section::kDialog: {
        // Control line columns: name 0 to 17, left 19 to 22, top 24 to 27, width 29 to 32, height
        // 34 to 37, class 40 to 54, text from 58.
        CTRL_INFO c;
        c.name = TrimRight(Cols(line, 0, 18));
        int left = ColNumber(line, 19, 23), top = ColNumber(line, 24, 28);
        // Width and height become right and bottom edges first, so rounding applies to the edges.
        // Example: left 3 and width 3 with baseX_ 6 give edges 5 and 9, a width of 4 pixels rather
        // than 5.
        int right = left + ColNumber(line, 29, 33), bottom = top + ColNumber(line, 34, 38);
        DialogUnitsToPixels(left, top, right, bottom);
        c.left = left;
        c.top = top;
        c.width = right - left;
        c.height = bottom - top;
        c.className = TrimRight(Cols(line, 40, 55));
        c.text = Cols(line, 58);
        pending.controls.push_back(std::move(c));
        break;
      }
      case Section::kMenu: {
        MNU_INFO m;
        m.formName = menuForm;
        m.menuName = menuName;
        m.itemName = TrimRight(Cols(line, 0, 18));
        // From column 20 come the caption, the separator, a key field and, after a second
        // separator, the hint; without a separator the whole rest is the caption.
        const std::string rest = Cols(line, 20);
        const size_t sep = rest.find(kSep);
        if (sep == std::string::npos) {
          m.caption = rest;
        } else {
          m.caption = rest.substr(0, sep);
          const size_t keyPos = sep + 3;
          const size_t sep2 = rest.find(kSep, keyPos);
          if (sep2 != std::string::npos) m.hint = rest.substr(sep2 + 3);
          size_t scanFrom = keyPos;
          // An empty key field starts with the quote of the second separator, which leaves key 0
          // with no modifiers.
          if (keyPos < rest.size() && rest[keyPos] != '"') {
            const char k = rest[keyPos];
            // A number sets the key code, kept to 16 bits at each step; any other character gives
            // its own code sign-extended, so a byte above 127 lands in 0xFF80 to 0xFFFF. Example:
            // Open"#"79 Ctrl"#"Opens gives caption Open, key 79, kCtrl and hint Opens.
            if (k >= '0' && k <= '9') {
              unsigned v = 0;
              size_t i = keyPos;
              for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i)
                v = (v * 10 + static_cast<unsigned>(rest[i] - '0')) & 0xFFFF;
              m.key = static_cast<uint16_t>(v);
              scanFrom = i;
            } else {
              m.key = static_cast<uint16_t>(static_cast<int>(static_cast<signed char>(k)));
              scanFrom = keyPos + 1;
            }
            // The words stand in the key field; a hint that says "Alt" changes no short-cut.
            const size_t fieldEnd = sep2 == std::string::npos ? rest.size() : sep2;
            const std::string tail =
                scanFrom < fieldEnd ? rest.substr(scanFrom, fieldEnd - scanFrom) : std::string();
            if (tail.find("Shift") != std::string::npos) m.modifiers |= kShift;
            if (tail.find("Ctrl") != std::string::npos) m.modifiers |= kCtrl;
            if (tail.find("Alt") != std::string::npos) m.modifiers |= kAlt;
          }
        }
        menus_.push_back(std::move(m));
        break;
      }
      case Section::kToolBar: {
        TB_INFO t;
        t.formName = toolForm;
        t.buttonName = TrimRight(Cols(line, 0, 18));
        const std::string rest = Cols(line, 20);
        const size_t sep = rest.find(kSep);
        if (sep == std::string::npos) {
          t.caption = rest;
        } else {
          t.caption = rest.substr(0, sep);
          t.hint = rest.substr(sep + 3);
        }
        // A tool-bar line with neither caption nor hint adds nothing.
        if (!t.caption.empty() || !t.hint.empty()) toolButtons_.push_back(std::move(t));
        break;
      }
    }
  }
}

std::string LangTable::GetLangText(int n) const {
  // With three messages, GetLangText(5) gives "{5}", as does any negative number.
  if (n >= 0 && static_cast<size_t>(n) < messages_.size()) return messages_[n];
  return "{" + std::to_string(n) + "}";
}

const LangTable::DLG_INFO* LangTable::FindDialog(const std::string& name) const {
  for (const auto& d : dialogs_)
    if (d.name == name) return &d;
  return nullptr;
}

bool LangTable::FindMenuText(const std::string& formName, const std::string& menuName,
                             const std::string& itemName, std::string& caption, std::string& hint,
                             uint16_t& key, uint8_t& modifiers) const {
  const MNU_INFO* found = nullptr;
  // On no match the output arguments are left untouched.
  for (const auto& m : menus_)
    if (m.formName == formName && m.menuName == menuName && m.itemName == itemName) found = &m;
  if (!found) return false;
  caption = found->caption;
  hint = found->hint;
  key = found->key;
  modifiers = found->modifiers;
  return true;
}

bool LangTable::FindToolButtonText(const std::string& formName, const std::string& buttonName,
                                   std::string& caption, std::string& hint) const {
  const TB_INFO* found = nullptr;
  for (const auto& t : toolButtons_)
    if (t.formName == formName && t.buttonName == buttonName) found = &t;
  if (!found) return false;
  caption = found->caption;
  hint = found->hint;
  return true;
}

// 0x0800 maps to "DE" along with the German ids, and UserDefaultLangId returns 0x0800 for an
// unset, C or POSIX locale, so those give "DE" too; every other id gives "EN".
std::string LanguageForLocaleId(int langId) {
  switch (langId) {
    case 0x0800:
    case 0x0407:
    case 0x0807:
    case 0x0C07:
    case 0x1007:
    case 0x1407:
      return "DE";
    default:
      return "EN";
  }
}

int UserDefaultLangId() {
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Only the first variable that is set and non-empty decides; later ones are not consulted even
  // when the first names no German locale.
  for (const char* v : vars) {
    const char* val = std::getenv(v);
    if (!val || !*val) continue;
    const std::string loc = val;
    // rfind(x, 0) == 0 tests a prefix, so LANG=de_AT.UTF-8 gives 0x0C07 and de_DE or a bare de
    // gives 0x0407.
    if (loc.rfind("de", 0) == 0) {
      if (loc.rfind("de_CH", 0) == 0) return 0x0807;
      if (loc.rfind("de_AT", 0) == 0) return 0x0C07;
      if (loc.rfind("de_LU", 0) == 0) return 0x1007;
      if (loc.rfind("de_LI", 0) == 0) return 0x1407;
      return 0x0407;
    }
    if (loc == "C" || loc == "POSIX" || loc.rfind("C.", 0) == 0) return 0x0800;
    return 0x0409;
  }
  return 0x0800;  // nothing set: the system default
}

std::string LanguageFilePath(const std::string& dataRoot) {
  // dataRoot is joined without a separator, so it must end with one.
  return FindFileNoCase(dataRoot + "Data/" + LanguageFromSettings() + "/GUI.klf");
}

LanguageFileFault CheckLanguageFile(const std::string& path) {
  // Checked in this order: missing, zero bytes, then a full load that must succeed with at least
  // kLanguageMessages messages.
  if (!FileExists(path)) return LanguageFileFault::kMissing;
  if (FileSize(path) == 0) return LanguageFileFault::kEmpty;
  LangTable table;
  if (!table.Load(path) || table.MessageCount() < kLanguageMessages)
    return LanguageFileFault::kDamaged;
  return LanguageFileFault::kNone;
}

std::string LanguageFromSettings() {
  // After the read, a "~", whether preset or stored, hands the choice to the user's locale.
  std::string lang = "~";
  if (ctx().userSettings) ctx().userSettings->ReadString(kRegParam, "AKTLANGUAGE", lang);
  if (lang == "~") lang = LanguageForLocaleId(UserDefaultLangId());
  return lang;
}

}  // namespace tav

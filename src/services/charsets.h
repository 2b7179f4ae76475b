#pragma once
// Character sets of the exchange formats: DOS umlauts and umlauts spelled as two letters,
// transliteration, XML, HTML and sort keys. Text is Windows-1252 throughout. The umlaut
// exception words live in the tools module (TToolsMod::umlautExceptions).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/tools_module.h"

namespace tav {

// The 16-bit units of the CookML writer: each unit holds one plain byte, or two bytes of a
// UTF-8 sequence (first byte high, second byte low).
using WideText = std::u16string;

// Reads the exception words of "umlconvs.dat" in the language folder into the tools module's
// list (emptied first). A missing file leaves the list empty; one that is there but was not
// read whole leaves it empty and unread (TToolsMod::umlautExceptionsUnread).
void LoadUmlautExceptions();
// Before an import spells umlauts: true when the exception words were read (or option 22 keeps
// spelled umlauts). An unread list is read again; when it still cannot be, message 1263 says
// so with the file and the reason, and the import does not run: without its words the rule
// would store "Pälla" for "Paella".
[[nodiscard]] bool UmlautExceptionsReady();
// The reader behind it: '#' lines set the offset of the words below them; the first '?' of a
// word becomes the marker code 1. False when the file cannot be read whole (list left empty);
// an empty file is none (1260).
bool ReadUmlautExceptions(const std::string& path, std::vector<UMLCONV>& list);

// DOS code page letters to Windows-1252; then, unless option 22 is set, "ae", "oe", "ue" (any
// case of the 'e', first letter a, o, u, A, O, U) become umlauts where no exception word
// protects the pair.
void DosToAnsiUmlauts(std::string& text);
// The same with an explicit exception list and switch (the service above reads them from the
// tools module and option 22).
void DosToAnsiUmlauts(std::string& text, const std::vector<UMLCONV>& exceptions,
                      bool keepSpelledUmlauts);
// The first step alone: the twelve letters the DOS code page places apart from Windows-1252.
void DosLettersToAnsi(std::string& text);

// The second step alone, for many texts: the exception words are sorted once by the pair they
// can protect and the letter before it, so a pair is checked against a handful of words.
class UmlautSpelling {
 public:
  // Converts nothing.
  UmlautSpelling() = default;
  // `keepSpelledUmlauts` is option 22: nothing is converted then.
  UmlautSpelling(const std::vector<UMLCONV>& exceptions, bool keepSpelledUmlauts);
  // The tools module's exception words and option 22.
  static UmlautSpelling Current();

  // In place: "ae", "oe", "ue" ... become umlauts where no exception word protects the pair.
  void Convert(std::string& text) const;
  // The same for the end of a text from `from`, as a text of its own (exception words look no
  // further back), so a line appended to a longer text needs no copy of its own.
  void ConvertFrom(std::string& text, size_t from) const;
  std::string Converted(std::string_view text) const;
  // Nothing can be converted: option 22, or exception words that protect every pair (the
  // English "umlconvs.dat").
  bool ConvertsNothing() const { return !active_ || protectsAll_; }
  // The text holds a letter pair that may be an umlaut spelled out ("ae", "oe", "ue", any case).
  static bool HasSpelledPair(std::string_view text);

 private:
  bool Protected(std::string_view text, size_t p, int letter) const;
  struct Word {
    std::string text;
    size_t offset;
  };
  bool active_ = false;
  bool protectsAll_ = false;
  std::vector<Word> words_;  // grouped by bucket: pair letter (a, o, u) x letter before it
  std::vector<uint32_t> bucketStart_;
};

// Lines of an exchange file made Windows-1252, whatever code page their writer used:
// - a line that is well-formed UTF-8 with bytes above 0x7F is read as UTF-8 (characters without
//   a Windows-1252 form become '?'); a byte-order mark at the start of the first line goes;
// - any other line with bytes above 0x7F is DOS (code page 437/850) or already Windows-1252.
//   DOS letters lie at 0x80-0xA5, where Windows-1252 has its signs (€ – „ “ … and the no-break
//   space): a byte there tells by where it stands, a letter inside a word, a sign apart or at a
//   word's edge; Windows-1252 letters (0xC0-0xFF) next to a letter and box signs of 437 in a run
//   tell too. Letters on both sides of a DOS letter, or a Windows-1252 letter in a word, decide
//   a line by itself; every other line takes the code page its whole recipe shows (the import
//   weighs the recipe's lines before it reads them: Weigh), else what the file showed so far,
//   else DOS, or Windows-1252 in a recipe this program wrote (its start line names it); such a
//   recipe that holds a Windows-1252 umlaut is Windows-1252 throughout (an export in the DOS
//   code page from before its start line said so wrote every umlaut in DOS). A DOS
//   line maps the twelve letters of DosLettersToAnsi, every other letter and sign the two DOS
//   code pages agree on (é ñ ° ½ ¼, the non-breaking space ...) and the graphics to '-', '|',
//   '+', '*' or a blank; a Windows-1252 line stays as it is, but for the DOS signs another
//   writer may have kept, read by their neighbours: 0xF8 after a number is the degree sign
//   ("220øC", "bei 220ø backen"), 0x85 alone before an amount, "ca." and an amount or "la" is
//   "à", a lone 0xC4 or 0xCD is a box line's dash ('-').
class ExchangeLineDecoder {
 public:
  // Who wrote a recipe, as its start line says: another program, or this one's export in
  // Windows-1252 or in the DOS code page (option 21).
  enum class Writer { kOther, kOwnWindows, kOwnDos };
  // What a line's bytes above 0x7F tell: > 0 DOS, < 0 Windows-1252. `strong` decides the line;
  // `weak` only leans (a sign either code page may hold there).
  struct Evidence {
    int strong = 0;
    int weak = 0;
    bool utf8 = false;
    int Vote() const {
      const int v = strong != 0 ? strong : weak;
      return (v > 0) - (v < 0);
    }
  };

  // `utf8`: lines may be UTF-8 (files; clipboard text is Windows-1252 already).
  explicit ExchangeLineDecoder(bool utf8 = true) : utf8_(utf8) {}
  void Decode(std::string& line);
  // A recipe starts: its lines without letters no longer follow the recipe before.
  // Lines of this program's Windows-1252 export without letters of their own are Windows-1252
  // and no DOS sign is looked for; one with a Windows-1252 umlaut is Windows-1252 throughout
  // (a DOS letter there is a byte of the book's text); its DOS export is DOS throughout.
  void NewRecipe(Writer writer = Writer::kOther);
  // A line of the recipe read ahead, in the order of the Decode calls that follow: its recipe
  // is decided by all of them. False when the line has no byte above 0x7F (Decode leaves it).
  bool Weigh(const std::string& line);
  // Decode for the next line Weigh took (one with a byte above 0x7F), in the same order.
  void DecodeWeighed(std::string& line);

  // A piece of a file read apart from the lines before it (the import reads a large file in
  // pieces on several threads): it starts after the file's first line, with `fileScore` the
  // lean of the lines before it (0 when they are not known yet).
  void ContinueFile(long long fileScore) {
    first_ = false;
    fileScore_ = fileScore;
    fileLeanUsed_ = false;
  }
  // What the lines decoded so far leaned to, the lines before them included.
  long long FileScore() const { return fileScore_; }
  // Some line was decided by the file's lean alone: decoded with another lean before it, it
  // could read otherwise.
  bool FileLeanUsed() const { return fileLeanUsed_; }

 private:
  Evidence Weighed(const std::string& line);
  void DecodeAs(std::string& line, const Evidence& e);
  bool utf8_;
  bool first_ = true;
  Writer writer_ = Writer::kOther;
  // Lines that showed DOS letters less those that showed Windows-1252 letters, in the recipe
  // (its lines read ahead and those read since) and in the file so far.
  long long recipeScore_ = 0;
  long long fileScore_ = 0;
  bool fileLeanUsed_ = false;
  // This program's Windows-1252 export showed a Windows-1252 umlaut in the recipe.
  bool ownUmlauts_ = false;
  // What the lines weighed ahead (those with bytes above 0x7F) told, for their Decode.
  std::vector<Evidence> ahead_;
  size_t aheadNext_ = 0;
};
// Option 21: a Meal-Master export in the DOS code page.
bool DosCodePageExport();
// Option 21: Windows-1252 to the DOS code page (437 and 850 where they agree, as the import reads
// it); a character DOS lacks becomes its plain stand-in (DosStandIns; "EUR", "-", '"', "...",
// an accented capital its letter), never another letter. Otherwise nothing changes.
void AnsiToDosUmlauts(std::string& text);
// Option 21: the stand-ins longer than one character alone, for a text whose width must be known
// before it is laid out in columns. Otherwise nothing changes.
void DosStandIns(std::string& text);
// Option 31: Ä ä Ö ö Ü ü ß spelled out ("Ae", "ss" ...); otherwise nothing changes.
void TransliterateUmlauts(std::string& text);
// Option 31: the Meal-Master export spells out umlauts.
bool SpelledUmlautsExport();

// The text escaped for XML as UTF-8 units: > < ' " & become entities, every byte from 0x80 up
// becomes the UTF-8 form of its Windows-1252 character, other bytes stay.
void XmlEscapeUtf8(std::string_view text, WideText& out);
// One unit per byte (value 0-255); Assign empties the wide text first.
void AssignCString(std::string_view text, WideText& out);
void AppendCString(std::string_view text, WideText& out);
// The bytes the CookML writer puts out for the units: the high byte when not 0, then the low.
std::string WideTextBytes(const WideText& units);

// > < " & become entities; nothing else changes.
void HtmlEscape(std::string& text);
// Upper-case sort key: a-z upper, Ä/ä "AE", Ö/ö "OE", Ü/ü "UE", ß "SS".
std::string MakeSortKey(std::string_view text);
// Every bare line feed becomes CR LF; a CR LF pair stays as it is.
void LfToCrLf(std::string& text);
// Every CR LF pair becomes "<br>\n".
std::string CrLfToBr(std::string_view text);

// Letter case of Windows-1252 text (the Western letters, Š Œ Ž Ÿ included; ß and µ have no
// upper-case letter here).
char UpperAnsi(char c);
char LowerAnsi(char c);
std::string UpperCaseAnsi(std::string_view text);
// Equal without regard to letter case.
bool SameTextNoCase(std::string_view a, std::string_view b);
// Dictionary order without regard to case: accented letters sort with their base letter (ä with
// a, ß as ss), ties broken by the letters themselves. <0, 0, >0.
int CompareTextNoCase(std::string_view a, std::string_view b);
// A key whose byte order is the order of CompareTextNoCase: the base-letter key, a zero byte,
// then the text upper-cased (UpperCaseAnsi). For sorting many texts without comparing them
// letter by letter again and again.
std::string CompareKeyNoCase(std::string_view text);

}  // namespace tav

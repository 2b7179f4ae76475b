#include "services/charsets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/charset.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_file.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/options_store.h"
#include "services/store_file.h"
#include "services/text_tools.h"

namespace tav {
namespace {

constexpr char kMarker = '\x01';
constexpr size_t kMaxExceptionWord = 27;

// The twelve letters the DOS code page and Windows-1252 place differently.
constexpr unsigned char kDosPairs[12][2] = {{0x84, 0xE4}, {0x94, 0xF6}, {0x81, 0xFC}, {0x8E, 0xC4},
                                            {0x99, 0xD6}, {0x9A, 0xDC}, {0xE1, 0xDF}, {0x8A, 0xE8},
                                            {0x8C, 0xEE}, {0xAF, 0xBB}, {0xAE, 0xAB}, {0x9B, 0xD8}};

struct ByteMap {
  std::array<unsigned char, 256> map;
  ByteMap(bool dosToAnsi) {
    for (int i = 0; i < 256; ++i) map[i] = static_cast<unsigned char>(i);
    for (const auto& p : kDosPairs) map[p[dosToAnsi ? 0 : 1]] = p[dosToAnsi ? 1 : 0];
  }
};

const ByteMap& DosToAnsiMap() {
  static const ByteMap m(true);
  return m;
}

// Every other letter and sign code pages 437 and 850 agree on (and 850's own where 437 has no
// letter: 0x9D, 0x9E, 0xA9), DOS byte and Windows-1252 byte.
constexpr unsigned char kMoreDosLetters[][2] = {
    {0x80, 0xC7}, {0x82, 0xE9}, {0x83, 0xE2}, {0x85, 0xE0}, {0x86, 0xE5}, {0x87, 0xE7},
    {0x88, 0xEA}, {0x89, 0xEB}, {0x8B, 0xEF}, {0x8D, 0xEC}, {0x8F, 0xC5}, {0x90, 0xC9},
    {0x91, 0xE6}, {0x92, 0xC6}, {0x93, 0xF4}, {0x95, 0xF2}, {0x96, 0xFB}, {0x97, 0xF9},
    {0x98, 0xFF}, {0x9C, 0xA3}, {0x9D, 0xD8}, {0x9E, 0xD7}, {0x9F, 0x83}, {0xA0, 0xE1},
    {0xA1, 0xED}, {0xA2, 0xF3}, {0xA3, 0xFA}, {0xA4, 0xF1}, {0xA5, 0xD1}, {0xA6, 0xAA},
    {0xA7, 0xBA}, {0xA8, 0xBF}, {0xA9, 0xAE}, {0xAA, 0xAC}, {0xAB, 0xBD}, {0xAC, 0xBC},
    {0xAD, 0xA1}, {0xE6, 0xB5}, {0xF1, 0xB1}, {0xF6, 0xF7}, {0xF8, 0xB0}, {0xFA, 0xB7},
    {0xFD, 0xB2}, {0xFF, 0xA0}};

// A DOS line of an exchange file: the twelve pairs, then the letters and signs above. The box and
// block graphics of 437 become their nearest Windows-1252 signs: lines '-' and '|', corners and
// crossings '+', shades a blank, blocks and the square '*'.
struct DosLineMap : ByteMap {
  DosLineMap() : ByteMap(true) {
    for (const auto& p : kMoreDosLetters) map[p[0]] = p[1];
    for (int c = 0xB0; c <= 0xDF; ++c) map[c] = '+';
    for (int c : {0xB0, 0xB1, 0xB2}) map[c] = ' ';
    for (int c : {0xC4, 0xCD}) map[c] = '-';
    for (int c : {0xB3, 0xBA}) map[c] = '|';
    for (int c : {0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE}) map[c] = '*';
  }
};

// The plain stand-ins of the Windows-1252 signs and letters that the DOS code page lacks (as the
// import reads it: 437 and 850 where they agree), for a DOS export: never another letter.
struct StandInTable {
  std::array<const char*, 256> text{};
  StandInTable() {
    static constexpr std::pair<unsigned char, const char*> kList[] = {
        {0x80, "EUR"},  {0x82, ","},    {0x84, "\""},   {0x85, "..."}, {0x86, "+"},   {0x87, "+"},
        {0x88, "^"},    {0x89, "o/oo"}, {0x8A, "S"},    {0x8B, "<"},   {0x8C, "O"},   {0x8E, "Z"},
        {0x91, "'"},    {0x92, "'"},    {0x93, "\""},   {0x94, "\""},  {0x95, "*"},   {0x96, "-"},
        {0x97, "-"},    {0x98, "~"},    {0x99, "(TM)"}, {0x9A, "s"},   {0x9B, ">"},   {0x9C, "o"},
        {0x9E, "z"},    {0x9F, "Y"},    {0xA2, "c"},    {0xA4, "*"},   {0xA5, "Yen"}, {0xA6, "|"},
        {0xA7, "Par."}, {0xA8, "\""},   {0xA9, "(c)"},  {0xAD, "-"},   {0xAF, "-"},   {0xB3, "3"},
        {0xB4, "'"},    {0xB6, "P"},    {0xB8, ","},    {0xB9, "1"},   {0xBE, "3/4"}, {0xC0, "A"},
        {0xC1, "A"},    {0xC2, "A"},    {0xC3, "A"},    {0xC8, "E"},   {0xCA, "E"},   {0xCB, "E"},
        {0xCC, "I"},    {0xCD, "I"},    {0xCE, "I"},    {0xCF, "I"},   {0xD0, "D"},   {0xD2, "O"},
        {0xD3, "O"},    {0xD4, "O"},    {0xD5, "O"},    {0xD9, "U"},   {0xDA, "U"},   {0xDB, "U"},
        {0xDD, "Y"},    {0xDE, "Th"},   {0xE3, "a"},    {0xF0, "d"},   {0xF5, "o"},   {0xF8, "o"},
        {0xFD, "y"},    {0xFE, "th"}};
    for (const auto& [c, t] : kList) text[c] = t;
  }
};

const char* DosStandIn(unsigned char c) {
  static const StandInTable kStandIns;
  return kStandIns.text[c];
}

// Windows-1252 to the DOS code page for an export, byte for byte: the twelve letters, the other
// common letters and signs, a one-letter stand-in where DOS lacks the character; '?' for the
// bytes Windows-1252 leaves undefined.
struct AnsiToDosLineMap : ByteMap {
  AnsiToDosLineMap() : ByteMap(false) {
    for (const auto& p : kMoreDosLetters)
      if (p[0] != 0x9D) map[p[1]] = p[0];  // Ø goes out as 0x9B, as the twelve letters have it
    for (int c : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) map[c] = '?';
    for (int c = 0x80; c <= 0xFF; ++c)
      if (const char* s = DosStandIn(static_cast<unsigned char>(c)); s && s[1] == '\0')
        map[c] = static_cast<unsigned char>(s[0]);
  }
};

// What a byte at 0x80-0xAF tells of its line's code page, by where it stands: inside a word, at
// a word's start, at its end, or apart from letters. In DOS these are letters, in Windows-1252
// mostly signs (quotes, dashes, euro, ellipsis, no-break space): a letter stands in a word, a sign
// apart or at a word's edge, so "10 \x80", "\x93Oma\x93" and "Zucker\x99" are Windows-1252 and
// "K\x84se" is DOS. 2 and -2 decide a line (DOS, Windows-1252); 1 and -1 only lean, and count
// for the recipe; 0 tells nothing (letters of both, or signs of both).
enum WordPlace { kMidWord, kWordStart, kWordEnd, kApart };
constexpr signed char kLowHints[48][4] = {
    {1, 1, 0, -1},  {2, 2, 2, 1},    {2, 0, 2, -1},   {1, 0, 0, 0},   // 80 Ç€ ü  é‚ âƒ
    {2, 0, 0, -1},  {1, 0, -1, 0},   {2, 1, 1, -1},   {2, 1, 1, -1},  // 84 ä„ à… å† ç‡
    {2, 1, 1, -1},  {2, 1, 1, -1},   {1, 1, 1, 0},    {2, -1, -1, -1},  // 88 êˆ ë‰ èŠ ï‹
    {1, 0, 1, 0},   {2, 2, 2, 1},    {1, 1, 1, 0},    {2, 2, 2, 1},     // 8C îŒ ì  ÄŽ Å
    {2, 2, 2, 1},   {0, -1, -1, -1}, {-2, 0, -1, -1}, {2, -1, -1, -1},  // 90 É  æ‘ Æ’ ô“
    {2, 1, -1, -1}, {2, 1, 1, -1},   {1, 1, 1, -1},   {1, 1, 1, -1},   // 94 ö” ò• û– ù—
    {1, 0, 1, -1},  {1, 1, -1, -1},  {1, 1, 0, 0},    {0, -1, -1, 0},  // 98 ÿ˜ Ö™ Üš ¢›
    {-1, 0, 0, 1},  {1, 1, 1, 1},    {-1, 0, -1, 1},  {0, 0, 0, 0},    // 9C £œ ¥  ₧ž ƒŸ
    {1, 0, 1, -1},  {2, -1, 1, -1},  {2, 1, 1, -1},   {2, 1, 1, -1},   // A0 á  í¡ ó¢ ú£
    {2, 1, 1, -1},  {2, 1, 1, -1},   {0, 0, 0, 0},    {0, 0, 0, 0},    // A4 ñ¤ Ñ¥ ª¦ º§
    {0, 1, 0, 0},   {0, 0, 0, 0},    {0, 0, 0, 0},    {0, -1, 0, 0},   // A8 ¿¨ ⌐© ¬ª ½«
    {0, 0, 0, 0},   {-1, 1, 0, 0},   {0, 0, -1, 0},   {0, 0, 0, 0}};   // AC ¼¬ ¡- «® »¯

// A byte that is a box, block or shade sign in code page 437 (0xFE the square).
bool IsDosGraphic(unsigned char c) {
  return (c >= 0xB0 && c <= 0xDF) || c == 0xFE;
}

bool HasHighByte(const std::string& text) {
  const char* p = text.data();
  const char* const e = p + text.size();
#if defined(__SSE2__)
  for (; e - p >= 16; p += 16)  // most lines are plain ASCII
    if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))) return true;
#endif
  for (; e - p >= 8; p += 8) {  // eight bytes at a time: most lines are plain ASCII
    uint64_t w;
    std::memcpy(&w, p, 8);
    if (w & 0x8080808080808080ULL) return true;
  }
  for (; p < e; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return true;
  return false;
}

#if defined(__SSE2__)
// Bit i set where before[i] is a, o or u and before[i + 1] is e (any case): a spelled umlaut.
unsigned PairMask(const char* before) {
  const __m128i lower = _mm_set1_epi8(0x20);
  const __m128i first =
      _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(before)), lower);
  const __m128i second =
      _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(before + 1)), lower);
  const __m128i vowel = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(first, _mm_set1_epi8('a')),
                                                  _mm_cmpeq_epi8(first, _mm_set1_epi8('o'))),
                                     _mm_cmpeq_epi8(first, _mm_set1_epi8('u')));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_and_si128(vowel, _mm_cmpeq_epi8(second, _mm_set1_epi8('e')))));
}
#endif

// Calls `f` with the position of each byte above 0x7F, in order.
template <typename F>
void ForEachHighByte(const std::string& text, F f) {
  const size_t n = text.size();
  size_t i = 0;
#if defined(__SSE2__)
  for (; n - i >= 16; i += 16)
    for (auto m = static_cast<unsigned>(
             _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i))));
         m; m &= m - 1)
      f(i + static_cast<size_t>(__builtin_ctz(m)));
#endif
  for (; i < n; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) f(i);
}

void MapBytes(std::string& text, const ByteMap& m) {
  for (char& c : text) c = static_cast<char>(m.map[static_cast<unsigned char>(c)]);
}

bool OptionFlag(int id) {
  return ctx().options && ctx().options->Flag(id);
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// The umlaut for the first letter of a pair, 0 when the letter starts no pair.
char UmlautFor(char c) {
  switch (c) {
    case 'a':
      return '\xE4';
    case 'o':
      return '\xF6';
    case 'u':
      return '\xFC';
    case 'A':
      return '\xC4';
    case 'O':
      return '\xD6';
    case 'U':
      return '\xDC';
    default:
      return 0;
  }
}

void AppendUnit(WideText& out, char16_t unit) {
  out.push_back(unit);
}

void AppendAscii(WideText& out, const char* s) {
  for (; *s; ++s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
}

// Base letters for the dictionary order of 0xC0-0xFF (two letters where one letter sorts as
// two). 0 keeps the character itself.
const char* BaseLetters(unsigned char c) {
  static const char* const kHigh[64] = {
      "A", "A", "A", "A", "A", "A", "AE", "C",     "E", "E", "E", "E", "I", "I", "I",  "I",
      "D", "N", "O", "O", "O", "O", "O",  nullptr, "O", "U", "U", "U", "U", "Y", "TH", "SS",
      "A", "A", "A", "A", "A", "A", "AE", "C",     "E", "E", "E", "E", "I", "I", "I",  "I",
      "D", "N", "O", "O", "O", "O", "O",  nullptr, "O", "U", "U", "U", "U", "Y", "TH", "Y"};
  if (c >= 0xC0) return kHigh[c - 0xC0];
  switch (c) {
    case 0x8A:
    case 0x9A:
      return "S";
    case 0x8C:
    case 0x9C:
      return "OE";
    case 0x8E:
    case 0x9E:
      return "Z";
    case 0x9F:
      return "Y";
    default:
      return nullptr;
  }
}

std::string PrimaryKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (char c : text) {
    if (const char* base = BaseLetters(static_cast<unsigned char>(c)))
      key += base;
    else
      key += AsciiUpper(c);
  }
  return key;
}

int CompareBytes(std::string_view a, std::string_view b) {
  const int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace

bool ReadUmlautExceptions(const std::string& path, std::vector<UMLCONV>& list) {
  list.clear();
  // A read error is no end: the words after it would be missing without a word. A file over
  // its limit, in another encoding or empty is said (1079, 1160, 1260): every list holds words.
  const TextLines read = ReadTextLines(path, StoreReadLimit(path), Expect::kNotEmpty);
  if (read.Verdict() == ReadVerdict::kEmpty) SayReadVerdict(read, 1131);
  SayTooLargeOrOtherEncoding(read);
  if (!read.Lines()) return false;
  int offset = 0;
  for (std::string line : *read.Lines()) {
    if (line.size() > kMaxExceptionWord) line.resize(kMaxExceptionWord);
    if (line.empty()) continue;  // an empty word would protect every pair
    if (line[0] == '#') {
      offset = static_cast<int>(static_cast<unsigned long>(ReadLong(line.substr(1))) & 0xFF);
      continue;
    }
    const size_t q = line.find('?');
    if (q != std::string::npos) line[q] = kMarker;
    list.push_back({line, offset});
  }
  return true;
}

namespace {
std::string UmlautExceptionsPath() {
  std::string folder;
  if (ctx().options) ctx().options->GetParaString(52, &folder);
  return folder + "umlconvs.dat";
}
}  // namespace

void LoadUmlautExceptions() {
  if (!ctx().tools) return;
  const std::string path = UmlautExceptionsPath();
  ctx().tools->umlautExceptionsUnread =
      !ReadUmlautExceptions(path, ctx().tools->umlautExceptions) && EntryExists(path);
}

bool UmlautExceptionsReady() {
  if (!ctx().tools || !ctx().tools->umlautExceptionsUnread || OptionFlag(22)) return true;
  LoadUmlautExceptions();  // a stick that failed once may read now
  if (!ctx().tools->umlautExceptionsUnread) return true;
  const std::string path = UmlautExceptionsPath();
  const TextLines read = ReadTextLines(path, StoreReadLimit(path), Expect::kNotEmpty);
  std::string text = FormatLangText(GetLangText(1263), {read.Path()});
  if (read.Unreadable())
    text = WithFileFailure(text, ReadFailureOf(read.Path(), read));
  else
    text += "\n\n" + ReadVerdictText(read, 1131);
  MessageBox(text, GetLangText(15), MB_OK | MB_ICONERROR);
  return false;
}

void DosLettersToAnsi(std::string& text) {
  MapBytes(text, DosToAnsiMap());
}

UmlautSpelling::UmlautSpelling(const std::vector<UMLCONV>& exceptions, bool keepSpelledUmlauts)
    : active_(!keepSpelledUmlauts) {
  if (!active_) return;
  // Bucket of a word: the pair letter it can protect (0 a, 1 o, 2 u) x the byte it wants before
  // the pair (256: any, for words that start at the pair, end before the letter before it or
  // want a word boundary there).
  constexpr size_t kKeys = 257;
  std::vector<std::vector<Word>> buckets(3 * kKeys);
  for (const UMLCONV& e : exceptions) {
    const std::string w = UpperCaseAnsi(e.word);  // the file's words in any case
    const size_t k = static_cast<size_t>(e.offset);
    for (int letter = 0; letter < 3; ++letter) {
      // The word's letters at the pair must be the pair's.
      if (k < w.size() && w[k] != "AOU"[letter]) continue;
      if (k + 1 < w.size() && w[k + 1] != 'E') continue;
      const size_t key = k >= 1 && k - 1 < w.size() && w[k - 1] != ' '
                             ? static_cast<unsigned char>(w[k - 1])
                             : 256;
      buckets[static_cast<size_t>(letter) * kKeys + key].push_back({w, k});
    }
  }
  bucketStart_.reserve(buckets.size() + 1);
  for (std::vector<Word>& b : buckets) {
    bucketStart_.push_back(static_cast<uint32_t>(words_.size()));
    for (Word& w : b) words_.push_back(std::move(w));
  }
  bucketStart_.push_back(static_cast<uint32_t>(words_.size()));
  // "AE", "OE" and "UE" at offset 0 protect every pair of their letter.
  protectsAll_ = true;
  for (int letter = 0; letter < 3; ++letter) {
    bool all = false;
    for (uint32_t i = bucketStart_[letter * kKeys + 256]; i < bucketStart_[letter * kKeys + 257];
         ++i)
      all = all || (words_[i].offset == 0 && words_[i].text.size() == 2);
    protectsAll_ = protectsAll_ && all;
  }
}

bool UmlautSpelling::HasSpelledPair(std::string_view text) {
  const size_t n = text.size();
  size_t q = 1;
#if defined(__SSE2__)
  for (; n > q && n - q >= 16; q += 16)
    if (PairMask(text.data() + q - 1)) return true;
  if (q < n) {  // the last places through a copy of sixteen, as ConvertFrom reads them
    char tail[17] = {};
    const size_t rest = n - q;
    tail[0] = text[q - 1];
    std::memcpy(tail + 1, text.data() + q, rest);
    return (PairMask(tail) & ((1u << rest) - 1)) != 0;
  }
#endif
  for (; q < n; ++q) {
    const char first = static_cast<char>(text[q - 1] | 0x20);
    if ((first == 'a' || first == 'o' || first == 'u') && (text[q] | 0x20) == 'e') return true;
  }
  return false;
}

UmlautSpelling UmlautSpelling::Current() {
  static const std::vector<UMLCONV> kNone;
  return UmlautSpelling(ctx().tools ? ctx().tools->umlautExceptions : kNone, OptionFlag(22));
}

namespace {

// A letter of a word (the marker of a pair found before stands for its 'e').
bool IsWordLetter(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || ch == kMarker ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C || c == 0x8E ||
         c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

// A vowel before a "ue" keeps it a "u" and an "e" (Feuer, Bauer, neue, Allgaeuer), and so does
// a 'q' (Quelle, Barbeque).
bool KeepsUe(char before) {
  static constexpr std::string_view kBefore = "aeiouAEIOUqQ\x01\xE4\xF6\xFC\xC4\xD6\xDC";
  return kBefore.find(before) != std::string_view::npos;
}

}  // namespace

bool UmlautSpelling::Protected(std::string_view text, size_t p, int letter) const {
  if (words_.empty()) return false;
  constexpr size_t kKeys = 257;
  const size_t base = static_cast<size_t>(letter) * kKeys;
  const auto n = static_cast<std::ptrdiff_t>(text.size());
  // The word stands at p - offset: a blank in it is a word boundary (any other character or
  // the text's edge), an 'E' matches the marker of a pair found before, the rest the letters in
  // any case.
  auto matches = [&](const Word& w) {
    const std::ptrdiff_t start =
        static_cast<std::ptrdiff_t>(p) - static_cast<std::ptrdiff_t>(w.offset);
    for (size_t j = 0; j < w.text.size(); ++j) {
      const std::ptrdiff_t i = start + static_cast<std::ptrdiff_t>(j);
      const char want = w.text[j];
      if (i < 0 || i >= n) {
        if (want != ' ') return false;
        continue;
      }
      const char c = text[static_cast<size_t>(i)];
      if (want == ' ') {
        if (IsWordLetter(c)) return false;
      } else if (!(want == c || want == UpperAnsi(c) || (want == 'E' && c == kMarker))) {
        return false;
      }
    }
    return true;
  };
  auto search = [&](size_t bucket) {
    for (uint32_t i = bucketStart_[bucket]; i < bucketStart_[bucket + 1]; ++i)
      if (matches(words_[i])) return true;
    return false;
  };
  if (search(base + 256)) return true;
  if (p == 0) return false;
  // A marker before the pair stands for the 'e' of a pair found before: words may want either.
  const char before = text[p - 1];
  if (before == kMarker && search(base + static_cast<unsigned char>('E'))) return true;
  return search(base + static_cast<unsigned char>(UpperAnsi(before)));
}

void UmlautSpelling::Convert(std::string& text) const {
  ConvertFrom(text, 0);
}

void UmlautSpelling::ConvertFrom(std::string& text, size_t from) const {
  if (!active_ || from >= text.size() || text.size() - from < 2) return;
  char* const s = text.data() + from;
  const size_t n = text.size() - from;
  const std::string_view view(s, n);
  bool converted = false;
  // The pair at q - 1, q: unless an exception word protects it, its 'e' becomes the marker (the
  // first letter stays until the end, so exception words further on see the text as written).
  auto pair = [&](size_t q) {
    const char first = s[q - 1];
    if (!UmlautFor(first) || (static_cast<unsigned char>(s[q]) | 0x20) != 'e') return;
    const int letter = (first | 0x20) == 'a' ? 0 : (first | 0x20) == 'o' ? 1 : 2;
    if (letter == 2 && q >= 2 && KeepsUe(s[q - 2])) return;
    if (Protected(view, q - 1, letter)) return;
    s[q] = kMarker;
    converted = true;
  };
  size_t q = 1;
#if defined(__SSE2__)
  // Sixteen places at a time. A pair found changes only its 'e', which cannot start a pair.
  for (; n - q >= 16; q += 16)
    for (unsigned mask = PairMask(s + q - 1); mask; mask &= mask - 1)
      pair(q + static_cast<size_t>(__builtin_ctz(mask)));
  if (q < n) {  // the last places (or a short field) through a copy of sixteen
    char tail[17] = {};
    const size_t rest = n - q;
    tail[0] = s[q - 1];
    std::memcpy(tail + 1, s + q, rest);
    for (unsigned mask = PairMask(tail) & ((1u << rest) - 1); mask; mask &= mask - 1)
      pair(q + static_cast<size_t>(__builtin_ctz(mask)));
    q = n;
  }
#endif
  for (; q < n; ++q)
    if ((static_cast<unsigned char>(s[q]) | 0x20) == 'e') pair(q);
  if (!converted) return;
  // The letter before each marker becomes its umlaut; the markers go, the rest closes up.
  const auto* first = static_cast<const char*>(std::memchr(s, kMarker, n));
  size_t w = static_cast<size_t>(first - text.data());
  if (w > from) --w;
  for (size_t i = w; i < text.size(); ++i) {
    if (text[i] == kMarker) continue;
    const char umlaut = i + 1 < text.size() && text[i + 1] == kMarker ? UmlautFor(text[i]) : 0;
    text[w++] = umlaut ? umlaut : text[i];
  }
  text.resize(w);
}

std::string UmlautSpelling::Converted(std::string_view text) const {
  std::string out(text);
  Convert(out);
  return out;
}

void DosToAnsiUmlauts(std::string& text, const std::vector<UMLCONV>& exceptions,
                      bool keepSpelledUmlauts) {
  DosLettersToAnsi(text);
  UmlautSpelling(exceptions, keepSpelledUmlauts).Convert(text);
}

void DosToAnsiUmlauts(std::string& text) {
  DosLettersToAnsi(text);
  UmlautSpelling::Current().Convert(text);
}

namespace {

// The byte at i and one beside it are box, block or shade signs.
bool InGraphicRun(const std::string& line, size_t i) {
  auto graphic = [&](size_t k) {
    return k < line.size() && IsDosGraphic(static_cast<unsigned char>(line[k]));
  };
  return graphic(i) && ((i > 0 && graphic(i - 1)) || graphic(i + 1));
}

// What one line tells of its code page (ExchangeLineDecoder::Evidence): bytes at 0x80-0xAF by
// kLowHints; Windows-1252 letters (0xC0-0xFF) next to a letter decide for Windows-1252; box and
// block signs of 437 apart from letters decide for DOS as a square or a run ("────"), when
// `graphics` (a lone one may be ½, ° or Ø as well). With `noBreakSpaces` 0xA0 tells nothing: in
// this program's Windows export it is the no-break space of a text pasted from the web, not the
// DOS "á" its place in a word would suggest.
ExchangeLineDecoder::Evidence CodePageScore(const std::string& line, bool graphics,
                                            bool noBreakSpaces) {
  // 1 an ASCII letter, 2 a byte above 0x7F, 0 anything else (the line's ends too).
  static const std::array<unsigned char, 256> kKind = [] {
    std::array<unsigned char, 256> kind{};
    for (int c = 'a'; c <= 'z'; ++c) kind[c] = kind[c - 32] = 1;
    for (int c = 0x80; c <= 0xFF; ++c) kind[c] = 2;
    return kind;
  }();
  const size_t n = line.size();
  ExchangeLineDecoder::Evidence e;
  // Only bytes above 0x7F tell anything: the others are passed over.
  ForEachHighByte(line, [&](size_t i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == 0xA0 && noBreakSpaces) return;
    const unsigned char before = i > 0 ? kKind[static_cast<unsigned char>(line[i - 1])] : 0;
    const unsigned char after = i + 1 < n ? kKind[static_cast<unsigned char>(line[i + 1])] : 0;
    const bool letterBefore = before == 1, letterAfter = after == 1;
    if (c < 0xB0) {
      WordPlace place = kApart;
      // A neighbour above 0x7F counts as a letter of the word ("Gr\x94\xE1e").
      if (letterBefore || letterAfter)
        place = before && after ? kMidWord : letterAfter ? kWordStart : kWordEnd;
      int hint = kLowHints[c - 0x80][place];
      // DOS ½ and ¼ apart from letters (an amount): Windows-1252 puts « before a word or with
      // its », and ¬ nowhere in a recipe.
      if (graphics && (c == 0xAB || c == 0xAC) && !letterAfter &&
          (c == 0xAC || line.find('\xBB') == std::string::npos))
        hint = 2;
      if (hint == 2 || hint == -2)
        e.strong += hint / 2;
      else
        e.weak += hint;
      return;
    }
    if (!letterBefore && !letterAfter) {
      if (graphics && IsDosGraphic(c) && (c == 0xFE || InGraphicRun(line, i))) ++e.strong;
      return;
    }
    // A Windows-1252 letter in a word; not the signs ×, ÷, nor ß, ° and the no-break space,
    // which DOS writes there.
    if (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0xE1 && c != 0xF8 && c != 0xFF) --e.strong;
  });
  return e;
}

// 0xC4 or 0xCD with no letter beside it (a blank, a digit, a sign or the line's edge): the DOS
// "─" or "═", never the "Ä" or "Í" of a word.
bool BoxDashApart(const std::string& line, size_t i) {
  const auto c = static_cast<unsigned char>(line[i]);
  if (c != 0xC4 && c != 0xCD) return false;
  auto letter = [&](size_t k) {
    if (k >= line.size()) return false;
    const auto u = static_cast<unsigned char>(line[k]);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
  };
  return !(i > 0 && letter(i - 1)) && !letter(i + 1);
}

// A Windows-1252 line may still carry a sign its writer took from DOS, as its neighbours show:
// 0xF8 after a number (a blank between allowed) and not before a letter but a C or F ending the
// word is the DOS degree sign ("220øC", "bei 220ø backen"; "Smørrebrød" keeps its ø); 0x85
// standing alone before an amount, "ca." and an amount, or a French "la", "le", "l'" is the DOS
// "à" ("2 Dosen (… 400 g)" is "à 400 g"); the ellipsis after a word stays. A 0xC4 or 0xCD
// beside no letter is no "Ä" or "Í", which stand in words, but a piece of a DOS box line
// ("─ Area: Cooking", "04-23─94").
void DosSignsInWindowsLine(std::string& line) {
  auto at = [&](size_t i) { return i < line.size() ? line[i] : '\0'; };
  auto isLetter = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
  };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  ForEachHighByte(line, [&](size_t i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == 0xF8) {
      const size_t before = i > 0 && line[i - 1] == ' ' ? i - 1 : i;
      const bool scale = (at(i + 1) == 'C' || at(i + 1) == 'F') && !isLetter(at(i + 2));
      if (before > 0 && isDigit(line[before - 1]) && (scale || !isLetter(at(i + 1))))
        line[i] = '\xB0';
    } else if (c == 0x85) {
      const bool alone = (i == 0 || line[i - 1] == ' ' || line[i - 1] == '(') && at(i + 1) == ' ';
      std::string_view next = std::string_view(line).substr(std::min(i + 2, line.size()));
      const bool french = next.starts_with("la ") || next.starts_with("le ") ||
                          next.starts_with("l'") || next == "la" || next == "le";
      if (next.starts_with("ca. ") || next.starts_with("ca ")) {
        next.remove_prefix(2);
        while (!next.empty() && (next[0] == '.' || next[0] == ' ')) next.remove_prefix(1);
      }
      if (alone && (isDigit(next.empty() ? '\0' : next[0]) || french)) line[i] = '\xE0';
    } else if (BoxDashApart(line, i)) {
      line[i] = '-';
    }
  });
}

// One of Ä ä Ö ö Ü ü ß as a Windows-1252 letter: an export in the DOS code page (option 21) from
// before its start line said so wrote each of them in DOS.
bool HasUmlautLetter(std::string_view text) {
  return text.find_first_of("\xE4\xF6\xFC\xC4\xD6\xDC\xDF") != std::string_view::npos;
}

}  // namespace

void ExchangeLineDecoder::NewRecipe(Writer writer) {
  recipeScore_ = 0;
  ownUmlauts_ = false;
  writer_ = writer;
  ahead_.clear();
  aheadNext_ = 0;
}

ExchangeLineDecoder::Evidence ExchangeLineDecoder::Weighed(const std::string& line) {
  if (utf8_ && IsUtf8(line)) {
    Evidence e;
    e.utf8 = true;
    return e;
  }
  if (writer_ == Writer::kOwnWindows && !ownUmlauts_) ownUmlauts_ = HasUmlautLetter(line);
  // Box signs in a recipe of this program are its own text, never a DOS frame.
  return CodePageScore(line, writer_ == Writer::kOther, writer_ == Writer::kOwnWindows);
}

bool ExchangeLineDecoder::Weigh(const std::string& line) {
  if (!HasHighByte(line)) return false;
  const Evidence e = Weighed(line);
  ahead_.push_back(e);
  recipeScore_ += e.Vote();
  fileScore_ += e.Vote();
  return true;
}

void ExchangeLineDecoder::Decode(std::string& line) {
  if (first_) {
    first_ = false;
    if (utf8_ && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  }
  if (!HasHighByte(line)) return;
  if (aheadNext_ < ahead_.size()) {
    DecodeAs(line, ahead_[aheadNext_++]);
    return;
  }
  const Evidence e = Weighed(line);
  recipeScore_ += e.Vote();  // a line counts once, however many letters
  fileScore_ += e.Vote();
  DecodeAs(line, e);
}

void ExchangeLineDecoder::DecodeWeighed(std::string& line) {
  DecodeAs(line, ahead_[aheadNext_++]);
}

void ExchangeLineDecoder::DecodeAs(std::string& line, const Evidence& e) {
  if (e.utf8) {
    line = Utf8ToCp1252(line);
    return;
  }
  // A line decides by its own letters; one without follows its recipe, then the file: a DOS
  // file stays DOS around a line of Windows-1252 letters.
  // This program's DOS export is DOS throughout.
  const bool own = writer_ == Writer::kOwnWindows;
  const bool byFile =
      writer_ != Writer::kOwnDos && !(own && ownUmlauts_) && e.strong == 0 && recipeScore_ == 0;
  fileLeanUsed_ = fileLeanUsed_ || byFile;
  const bool dos = writer_ == Writer::kOwnDos ? true
                   : own && ownUmlauts_       ? false
                   : e.strong != 0            ? e.strong > 0
                   : recipeScore_ != 0        ? recipeScore_ > 0
                   : fileScore_ != 0          ? fileScore_ > 0
                                              : !own;
  if (!dos) {
    if (!own) DosSignsInWindowsLine(line);
    return;
  }
  static const DosLineMap kDos;
  // A short box line must not read as a Meal-Master end line ("-----" up to 9 characters).
  const bool shortBoxLine = line.size() < 10 && line.size() >= 5 &&
                            std::all_of(line.begin(), line.begin() + 5,
                                        [](char c) { return c == '\xC4' || c == '\xCD'; });
  const bool ownLetters = e.Vote() > 0;
  // Only bytes above 0x7F change.
  ForEachHighByte(line, [&](size_t i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // A lone box sign in a line that shows no DOS letters of its own stays: it is more likely
    // the ½, ¼ or ° of a Windows-1252 writer than a piece of a frame. But "─" and "═" beside no
    // letter are no Windows-1252 "Ä" or "Í" either ("─ Area: Cooking", "04-23─94").
    if (c != 0xFE && IsDosGraphic(c) && !ownLetters && !InGraphicRun(line, i) &&
        !BoxDashApart(line, i))
      return;
    line[i] = static_cast<char>(kDos.map[c]);
  });
  if (shortBoxLine) line.resize(10, ' ');
}

bool DosCodePageExport() {
  return OptionFlag(21);
}

void DosStandIns(std::string& text) {
  if (!OptionFlag(21) || !HasHighByte(text)) return;
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    const char* s = DosStandIn(static_cast<unsigned char>(c));
    if (s && s[1] != '\0')
      out += s;
    else
      out += c;
  }
  text.swap(out);
}

void AnsiToDosUmlauts(std::string& text) {
  if (!OptionFlag(21)) return;
  static const AnsiToDosLineMap kMap;
  DosStandIns(text);
  MapBytes(text, kMap);
}

bool SpelledUmlautsExport() {
  return OptionFlag(31);
}

void TransliterateUmlauts(std::string& text) {
  if (!SpelledUmlautsExport()) return;
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (static_cast<unsigned char>(c)) {
      case 0xC4:
        out += "Ae";
        break;
      case 0xE4:
        out += "ae";
        break;
      case 0xD6:
        out += "Oe";
        break;
      case 0xF6:
        out += "oe";
        break;
      case 0xDC:
        out += "Ue";
        break;
      case 0xFC:
        out += "ue";
        break;
      case 0xDF:
        out += "ss";
        break;
      default:
        out += c;
    }
  }
  text.swap(out);
}

void XmlEscapeUtf8(std::string_view text, WideText& out) {
  out.clear();
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '>':
        AppendAscii(out, "&gt;");
        continue;
      case '<':
        AppendAscii(out, "&lt;");
        continue;
      case '\'':
        AppendAscii(out, "&apos;");
        continue;
      case '"':
        AppendAscii(out, "&quot;");
        continue;
      case '&':
        AppendAscii(out, "&amp;");
        continue;
      default:
        break;
    }
    if (c < 0x80) {
      AppendUnit(out, c);
      continue;
    }
    const char32_t cp = Cp1252ToCodePoint(c);
    if (cp < 0x800) {
      AppendUnit(out, static_cast<char16_t>(((0xC0 | (cp >> 6)) << 8) | (0x80 | (cp & 0x3F))));
    } else {
      // Three bytes (the euro sign, typographic quotes …): two units.
      AppendUnit(out,
                 static_cast<char16_t>(((0xE0 | (cp >> 12)) << 8) | (0x80 | ((cp >> 6) & 0x3F))));
      AppendUnit(out, static_cast<char16_t>(0x80 | (cp & 0x3F)));
    }
  }
}

void AssignCString(std::string_view text, WideText& out) {
  out.clear();
  AppendCString(text, out);
}

void AppendCString(std::string_view text, WideText& out) {
  for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

std::string WideTextBytes(const WideText& units) {
  std::string out;
  out.reserve(units.size() + units.size() / 4);
  for (char16_t u : units) {
    if (u >> 8) out += static_cast<char>(u >> 8);
    out += static_cast<char>(u & 0xFF);
  }
  return out;
}

void HtmlEscape(std::string& text) {
  // One pass over the bytes (find_first_of looks each byte up in the set with a call of its own).
  size_t first = 0;
  while (first < text.size() && text[first] != '<' && text[first] != '>' && text[first] != '"' &&
         text[first] != '&')
    ++first;
  if (first == text.size()) return;
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
      case '>':
        out += "&gt;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += c;
    }
  }
  text.swap(out);
}

std::string MakeSortKey(std::string_view text) {
  std::string key;
  key.reserve(text.size() + 4);
  for (char c : text) {
    switch (static_cast<unsigned char>(c)) {
      case 0xC4:
      case 0xE4:
        key += "AE";
        break;
      case 0xD6:
      case 0xF6:
        key += "OE";
        break;
      case 0xDC:
      case 0xFC:
        key += "UE";
        break;
      case 0xDF:
        key += "SS";
        break;
      default:
        key += AsciiUpper(c);
    }
  }
  return key;
}

void LfToCrLf(std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  text.swap(out);
}

std::string CrLfToBr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "<br>\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

char UpperAnsi(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if (c >= 0xE0 && c != 0xF7 && c != 0xFF) return static_cast<char>(c - 32);
  switch (c) {
    case 0x9A:
      return '\x8A';
    case 0x9C:
      return '\x8C';
    case 0x9E:
      return '\x8E';
    case 0xFF:
      return '\x9F';
    default:
      return ch;
  }
}

char LowerAnsi(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  switch (c) {
    case 0x8A:
      return '\x9A';
    case 0x8C:
      return '\x9C';
    case 0x8E:
      return '\x9E';
    case 0x9F:
      return '\xFF';
    default:
      return ch;
  }
}

std::string UpperCaseAnsi(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAnsi(c);
  return out;
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAnsi(a[i]) != UpperAnsi(b[i])) return false;
  return true;
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
  if (const int r = CompareBytes(PrimaryKey(a), PrimaryKey(b))) return r;
  return CompareBytes(UpperCaseAnsi(a), UpperCaseAnsi(b));
}

std::string CompareKeyNoCase(std::string_view text) {
  // A text holds no zero byte, so the zero ends the base-letter key before any longer one.
  std::string key = PrimaryKey(text);
  key += '\0';
  key += UpperCaseAnsi(text);
  return key;
}

}  // namespace tav

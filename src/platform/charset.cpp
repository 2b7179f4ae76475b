#include "platform/charset.h"

namespace tav {
namespace {

// 0x80..0x9F; undefined positions keep their C1 value.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when it is not valid UTF-8.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t Cp1252ToCodePoint(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
  return c;
}

unsigned char CodePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int k = 0; k < 32; ++k)
    if (kHigh[k] == cp) return static_cast<unsigned char>(0x80 + k);
  return 0;
}

size_t Utf16Start(std::string_view bytes, bool& big) {
  big = bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0';
  if (!bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF")) return 0;
  big = bytes[0] == '\xFE';
  return 2;
}

char32_t Utf16Unit(std::string_view bytes, size_t at, bool big) {
  const auto hi = static_cast<unsigned char>(bytes[big ? at : at + 1]);
  const auto lo = static_cast<unsigned char>(bytes[big ? at + 1 : at]);
  return static_cast<char32_t>(hi << 8 | lo);
}

std::string Utf16ToCp1252(std::string_view bytes) {
  bool big = false;
  size_t at = Utf16Start(bytes, big);
  std::string out;
  out.reserve(bytes.size() / 2);
  for (; at + 1 < bytes.size(); at += 2) {
    const char32_t unit = Utf16Unit(bytes, at, big);
    if (unit >= 0xDC00 && unit < 0xE000) continue;  // the second half of a pair: one '?' said it
    const unsigned char b = unit >= 0xD800 ? 0 : CodePointToCp1252(unit);
    out += b || unit == 0 ? static_cast<char>(b) : '?';
  }
  return out;
}

bool Utf16ToCp1252Exactly(std::string_view bytes, std::string& out) {
  out.clear();
  bool big = false;
  size_t at = Utf16Start(bytes, big);
  if ((bytes.size() - at) % 2 != 0) return false;
  out.reserve((bytes.size() - at) / 2);
  for (; at < bytes.size(); at += 2) {
    const char32_t unit = Utf16Unit(bytes, at, big);
    const unsigned char b = unit >= 0xD800 && unit < 0xE000 ? 0 : CodePointToCp1252(unit);
    if (b == 0) return false;
    out += static_cast<char>(b);
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += ch;
    else
      AppendUtf8(out, Cp1252ToCodePoint(c));
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {  // not UTF-8: keep the byte as it is
      out += text[i++];
      continue;
    }
    i += len;
    if (cp == 0 && len == 1) {
      out += '\0';
      continue;
    }
    const unsigned char b = CodePointToCp1252(cp);
    out += b ? static_cast<char>(b) : '?';
  }
  return out;
}

}  // namespace tav

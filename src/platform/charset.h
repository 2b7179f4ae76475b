#pragma once
// Windows-1252 is the text encoding of every data file; the windows show UTF-8/UTF-16.
// These two functions are the only place where the two meet.
#include <string>
#include <string_view>

namespace tav {

// Every byte maps; the five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 control characters of the same value, so a round trip keeps them.
std::string Cp1252ToUtf8(std::string_view text);

// Characters without a Windows-1252 form become '?'; invalid UTF-8 bytes are taken as
// Windows-1252 bytes, so a mislabelled file still reads.
std::string Utf8ToCp1252(std::string_view text);

// A text in UTF-16 (an editor's "Unicode") as Windows-1252: little- or big-endian by its mark,
// or without one by the side its NUL bytes stand on; characters without a Windows-1252 form
// become '?', an odd last byte is dropped.
std::string Utf16ToCp1252(std::string_view bytes);

// The same, for a text read as such: true only when every character came through as it was
// (an even count of bytes, no NUL character, no surrogate half, each character one that
// Windows-1252 holds); `out` holds the text then.
bool Utf16ToCp1252Exactly(std::string_view bytes, std::string& out);

// Where a UTF-16 text's first unit starts and its byte order: after a byte-order mark (2), or at
// 0, big-endian when the first unit's high byte alone is zero.
size_t Utf16Start(std::string_view bytes, bool& big);
// The UTF-16 unit of the two bytes at `at`.
char32_t Utf16Unit(std::string_view bytes, size_t at, bool big);

// True when the text is well-formed UTF-8 (plain ASCII included).
bool IsUtf8(std::string_view text);

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char c);

// The Windows-1252 byte of a code point, or 0 when it has none.
unsigned char CodePointToCp1252(char32_t cp);

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tav

#include "exchange/utf16_input.h"

#include <string_view>

#include "platform/charset.h"

namespace tav {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

Utf16Input::Order Utf16Input::ByteOrder(const unsigned char* bytes, size_t n) {
  bool big = false;
  // Only a mark makes a UTF-16 file here.
  if (Utf16Start(std::string_view(reinterpret_cast<const char*>(bytes), n), big) == 0) return kNone;
  return big ? kBigEndian : kLittleEndian;
}

void Utf16Input::Convert(const unsigned char* bytes, size_t n, std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    if (!odd_) {
      byte_ = bytes[i];
      odd_ = true;
      continue;
    }
    odd_ = false;
    const char pair[2] = {static_cast<char>(byte_), static_cast<char>(bytes[i])};
    const auto unit = static_cast<char16_t>(Utf16Unit(std::string_view(pair, 2), 0, big_));
    if (high_ != 0) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        AppendUtf8(out,
                   0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) + (unit - 0xDC00));
        high_ = 0;
        continue;
      }
      AppendUtf8(out, kReplacement);
      high_ = 0;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF)
      high_ = unit;
    else if (unit >= 0xDC00 && unit <= 0xDFFF)
      AppendUtf8(out, kReplacement);
    else
      AppendUtf8(out, unit);
  }
}

void Utf16Input::Finish(std::string& out) {
  if (high_ != 0 || odd_) AppendUtf8(out, kReplacement);
  high_ = 0;
  odd_ = false;
}

}  // namespace tav

/*
 * Base64 coding of whole files. Encoding packs each three bytes into four alphabet characters and
 * pads a short last group with '='. Decoding first derives the output size from the text's length
 * and padding, then maps each character through a table built at compile time. The file helpers
 * read a file whole, encode it into a string or a stream, or decode a text into a file written
 * through a temporary file.
 */
#include "exchange/base64.h"

#include <array>
#include <cstdint>

#include "pictures/picture_size.h"
#include "platform/text_file.h"

namespace tav {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Above every 6-bit value, so one OR of four lookups shows whether any byte was bad.
constexpr uint32_t kBad = 0x100;  // marks a byte outside the alphabet

// Every byte starts as kBad and only the 64 alphabet characters get their position; '=' stays
// kBad, so it fails wherever it is looked up.
constexpr std::array<uint32_t, 256> MakeDecodeTable() {
  std::array<uint32_t, 256> t{};
  for (auto& v : t) v = kBad;
  for (uint32_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
  return t;
}
constexpr std::array<uint32_t, 256> kDecode = MakeDecodeTable();

}  // namespace

size_t TBase64::Base64EncodedSize(size_t n) {
  // Example: n = 4 gives (4 + 2) / 3 * 4 + 1 = 9, that is eight characters and the zero.
  return n == 0 ? 0 : (n + 2) / 3 * 4 + 1;
}

int TBase64::Base64PadCount(std::string_view text) {
  int pad = 0;
  // Counts '=' from the end and gives up at the third.
  for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
    if (++pad > 2) return -1;
  return pad;
}

size_t TBase64::Base64DecodedSize(size_t length, int pad) {
  if (length == 0 || length % 4 != 0 || pad < 0 || pad > 2) return 0;
  // Example: length 8 with pad 1 gives 8 / 4 * 3 - 1 = 5 bytes.
  return length / 4 * 3 - static_cast<size_t>(pad);
}

int TBase64::Base64Encode(const void* data, size_t n, char* out, size_t outSize) {
  if (!out || (n > 0 && !data) || outSize < Base64EncodedSize(n)) return 0;
  const auto* s = static_cast<const unsigned char*>(data);
  char* o = out;
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const uint32_t v = (uint32_t{s[i]} << 16) | (uint32_t{s[i + 1]} << 8) | s[i + 2];
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = kAlphabet[v & 63];
    o += 4;
  }
  // The one or two bytes left over fill the high bits and the rest are zero: one byte 'M' gives
  // "TQ==".
  if (n - i == 1) {
    const uint32_t v = uint32_t{s[i]} << 16;
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = '=';
    *o++ = '=';
  } else if (n - i == 2) {
    const uint32_t v = (uint32_t{s[i]} << 16) | (uint32_t{s[i + 1]} << 8);
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = '=';
  }
  // The zero goes into the buffer's last byte, which is right after the text when outSize is
  // exactly Base64EncodedSize(n).
  if (outSize > 0) out[outSize - 1] = '\0';
  return 1;
}

int TBase64::Base64Decode(std::string_view text, void* out, size_t outSize) {
  const int pad = Base64PadCount(text);
  const size_t need = Base64DecodedSize(text.size(), pad);
  if (need == 0 || !out || outSize < need) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  auto* o = static_cast<unsigned char*>(out);
  const size_t groups = text.size() / 4;
  // Every group but the last, whose padding is handled below; a '=' in these groups fails through
  // kBad.
  for (size_t g = 0; g + 1 < groups; ++g, s += 4, o += 3) {
    const uint32_t a = kDecode[s[0]], b = kDecode[s[1]], c = kDecode[s[2]], d = kDecode[s[3]];
    if ((a | b | c | d) & kBad) return 0;
    const uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
    o[0] = static_cast<unsigned char>(v >> 16);
    o[1] = static_cast<unsigned char>(v >> 8);
    o[2] = static_cast<unsigned char>(v);
  }
  // The last group: its padding counts as zero bits; a '=' anywhere else is no character.
  uint32_t v = 0;
  const int chars = 4 - pad;
  for (int k = 0; k < 4; ++k) {
    // Example "TQ==": pad 2, so T = 19 and Q = 16 give v = 0x4D0000, and one byte 0x4D is written.
    const uint32_t x = k < chars ? kDecode[s[k]] : 0;
    if (x & kBad) return 0;
    v = (v << 6) | x;
  }
  for (int k = 0; k < 3 - pad; ++k) o[k] = static_cast<unsigned char>(v >> (16 - 8 * k));
  return 1;
}

int TBase64::ReadWholeFile(const std::string& fileName, std::string& data) {
  // The files encoded are pictures of an export.
  WholeFile read =
      tav::ReadWholeFile(fileName, kLargestPictureFile, FileKind::kBinary, Expect::kNothing);
  if (!read.Bytes()) return 0;
  data = std::move(*read.Bytes());
  return 1;
}

int TBase64::WriteWholeFile(const std::string& fileName, std::string_view data) {
  return WriteFileAtomic(fileName, data) ? 1 : 0;
}

int TBase64::EncodeFileToStream(const std::string& fileName, std::string& out) {
  std::string data;
  if (!ReadWholeFile(fileName, data)) return 0;
  // Without this return, pop_back would drop a character that was already in out, since nothing
  // was appended.
  if (data.empty()) return 1;
  const size_t start = out.size();
  // The room includes the zero that Base64Encode writes into out's last byte; pop_back removes it.
  out.resize(start + Base64EncodedSize(data.size()));
  Base64Encode(data.data(), data.size(), out.data() + start, out.size() - start);
  out.pop_back();  // the terminating zero
  return 1;
}

int TBase64::EncodeFileToStream(const std::string& fileName, std::FILE* stream) {
  if (!stream) return 0;
  std::string text;
  if (!EncodeFileToStream(fileName, text)) return 0;
  // The whole text is built first, so a file that cannot be read puts nothing into the stream.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? 1 : 0;
}

int TBase64::DecodeTextToFile(const std::string& fileName, std::string_view text,
                              FileResult* failure) {
  if (failure) *failure = FileResult();
  // A text that cannot decode gives size 0, Base64Decode then fails, and no file is touched;
  // failure keeps the default set above.
  std::string data(Base64DecodedSize(text.size(), Base64PadCount(text)), '\0');
  if (!Base64Decode(text, data.data(), data.size())) return 0;
  FileResult written = WriteFileAtomic(fileName, data);
  const int done = written ? 1 : 0;
  if (failure) *failure = std::move(written);
  return done;
}

}  // namespace tav

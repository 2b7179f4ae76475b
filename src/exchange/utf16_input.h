#pragma once
// A file saved as UTF-16 (a "Unicode" save of a Windows editor, told by its byte-order mark) is
// read by the import as the UTF-8 it stands for: the readers then see it as any UTF-8 file, and
// a character Windows-1252 lacks becomes '?' there, as from UTF-8.
#include <cstddef>
#include <string>

namespace tav {

class Utf16Input {
 public:
  // The byte order the file's first bytes name: FF FE little-endian, FE FF big-endian; 0 for
  // a file without such a mark (then it is no UTF-16 file to the import).
  enum Order { kNone = 0, kLittleEndian, kBigEndian };
  static Order ByteOrder(const unsigned char* bytes, size_t n);

  explicit Utf16Input(Order order) : big_(order == kBigEndian) {}
  // `n` more bytes of the file (after its mark; cut anywhere) as UTF-8, appended to `out`. A
  // half of a surrogate pair without its other half becomes U+FFFD.
  void Convert(const unsigned char* bytes, size_t n, std::string& out);
  // The file ended: a byte or a high surrogate left over becomes U+FFFD.
  void Finish(std::string& out);

 private:
  bool big_;
  bool odd_ = false;  // a unit's first byte is kept in `byte_`
  unsigned char byte_ = 0;
  char16_t high_ = 0;  // a high surrogate waiting for its low one
};

}  // namespace tav

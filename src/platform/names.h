#pragma once
// The one rule for a name that a user types or the disk holds and that becomes a file or
// folder name, or a field of a separated line of a data file. Every such place asks CheckName
// before it uses the name, in the window (which refuses it with its message and stays open) and
// in the core (which refuses it too, so no path around the window gets a name through).
#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// Where a name goes.
struct NameUse {
  // The characters that end a field in the file the name is written into ("#" for
  // FiltGrps.bls; a literal, since a field's check keeps its use). A line end ends every
  // field: control characters are always refused.
  std::string_view separators;
  // Characters a name may not begin with: its line would mean something else (a line of
  // Haendler.dat that begins with "|" is a dealer).
  std::string_view notFirst;
  // The name is also a file or folder name: no '/' or '\', not "." or "..".
  bool fileName = false;
  // The folder the file or folder is made in: its file system's longest name (NAME_MAX, in
  // bytes of the UTF-8 form) counts, less `suffixBytes`, the longest the program adds to the
  // name for a file of its own. Empty: the length is not measured.
  std::string folder;
  size_t suffixBytes = 0;
  // An empty name is allowed (an empty line of the file means an empty name).
  bool mayBeEmpty = false;
  // The check of a store before it writes its file: only what would break the file's lines or
  // fields is refused (NUL, CR, LF, the separators and `notFirst`; '/' and '\' for a file
  // name). A name the file held already passes, whatever else it holds, and reads back as it
  // was; a new name met the whole rule where it was given.
  bool stored = false;
};

// What the rule found.
enum class NameFault {
  kNone,
  kEmpty,
  kDots,            // "." or "..", which a folder already holds
  kControl,         // tab, CR, LF, ESC …: bytes below 0x20, 0x7F, and the five Windows-1252 gaps
                    // (0x81, 0x8D, 0x8F, 0x90, 0x9D) that become control characters in UTF-8
  kSeparator,       // a path separator, or a separator of the file (see `character`)
  kTooLong,         // the file system cannot name it with the program's longest suffix
  kOutsideCharset,  // typed into a window: a character Windows-1252 has not, which the
                    // program's text would hold as "?", another name than the one shown
};

struct NameVerdict {
  NameFault fault = NameFault::kNone;
  char character = 0;      // the character refused (kControl, kSeparator)
  size_t longest = 0;      // kTooLong: the most bytes the name's UTF-8 form may have
  size_t length = 0;       // kTooLong: the bytes the name's UTF-8 form has
  char32_t codePoint = 0;  // kOutsideCharset: the character refused
  bool Fits() const { return fault == NameFault::kNone; }
};

[[nodiscard]] NameVerdict CheckName(std::string_view name, const NameUse& use);

// A control character as a message shows it: "\t", "\n", "\r", "\0", else "\x" and two hex
// digits ("\x1B"); any other character as it is.
std::string VisibleSign(char c);
// The name as a message shows it: each control character the rule refuses made visible by
// VisibleSign, so a line break or an escape sequence in a name never shapes the message.
std::string VisibleName(std::string_view name);

// The use of a file or folder name read from a folder listing or taken from a file: separators
// and control characters are refused, the length is not measured (the entry exists).
NameUse EntryNameUse(std::string_view separators = {});

}  // namespace tav

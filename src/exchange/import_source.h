#pragma once
// The line source of the recipe import: a file or the clipboard text, read line by line.
//
// Lines end at LF, CR LF or a lone CR (any run of CRs before an LF counts as one line end); the
// last line is delivered whether or not a line break follows it. Every line is cleaned as it is
// read, so the readers see the same text whatever wrote the file: a tab becomes blanks up to
// the next multiple of 8, every other control byte (NUL, the DOS end-of-file mark 0x1A ...)
// becomes a blank. A line longer than kMaxImportLine is cut there (the rest of it is skipped);
// the source counts such lines. Memory stays the size of the read buffer and the lines read ahead
// (RecipeStarts, Peek: the import looks at a recipe's lines before its reader does).
//
// Lines come in Windows-1252, whatever code page the writer used (ExchangeLineDecoder: UTF-8,
// DOS or Windows-1252, by line, recipe and file); a file saved as UTF-16 with its byte-order
// mark is read as the UTF-8 it stands for (Utf16Input). Umlauts spelled as two letters are left to
// the readers, which convert each field after they have found it in its column, in a recipe the
// import found German.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "exchange/utf16_input.h"
#include "platform/file_ops.h"
#include "services/charsets.h"

namespace tav {

class ImportSource {
 public:
  static constexpr size_t kMaxImportLine = 32768;

  ImportSource() = default;
  ~ImportSource() { Close(); }
  ImportSource(const ImportSource&) = delete;
  ImportSource& operator=(const ImportSource&) = delete;

  // Opens a file for reading; false when it cannot be opened.
  bool OpenFile(const std::string& path);
  // Reads from a text held in memory (the clipboard).
  void OpenText(std::string text);
  // Reads a piece of a file held in memory, its bytes as the file has them; `firstOfFile`: the
  // piece begins the file (a byte-order mark there goes), else it begins after a line end with
  // the file's lean so far unknown (ExchangeLineDecoder::ContinueFile). `nextStartAt`: where the
  // next piece's start line, copied after the piece's own lines, begins in `bytes` (npos when
  // the piece ends the file): a reader at the piece's end meets the line the whole file has
  // there, not the file's end.
  void OpenPiece(std::string bytes, bool firstOfFile, long long fileScore = 0,
                 size_t nextStartAt = std::string::npos);
  // The line ReadLine gave last is the next piece's start line (OpenPiece).
  bool AtNextPiece() const { return nextStartRead_ && aheadCount_ == 0; }
  // Lines of the piece read so far, the next piece's start line not counted.
  long long PieceLines() const { return lineNumber_ - (nextStartRead_ ? 1 : 0); }
  // Up to `n` bytes of the file from `offset` on, as they stand, for a caller that cuts the
  // file into pieces (one at a time); the source's own position stays. The count read (less at
  // the file's end), -1 at a read error.
  long long ReadFileAt(long long offset, char* out, size_t n) const;
  // Lines are read again after pieces of the file were read apart: from `offset` of the file on
  // (where the pieces ended), the lines of the pieces before it being `lines` (the first cut line
  // among them `firstCut`), the decoder going on from `fileScore` (`firstOfFile`: no piece was
  // read). After a failed read of a piece the file's reads fail, and the source ends failed.
  void ResumeAfterPieces(long long offset, long long lines, long long firstCut, bool firstOfFile,
                         long long fileScore);
  const ExchangeLineDecoder& Decoder() const { return decoder_; }
  // The size of the file opened, -1 when unknown or for a text.
  long long FileSize() const { return file_ ? file_->Size() : -1; }
  // The file is UTF-16 (its byte-order mark said so) and read as UTF-8: its bytes are no lines
  // to cut into pieces.
  bool Utf16() const { return utf16_ != nullptr; }
  // The bytes of a piece (OpenPiece) back, for reading it again; the source is closed.
  std::string ReleaseBytes();
  void Close();
  bool IsOpen() const { return open_; }
  // A read of the file failed: the source ended early, not at its end.
  bool ReadFailed() const { return readFailed_; }

  // The next line without its line end, in Windows-1252; false (and an empty line) at the end
  // of the source.
  bool ReadLine(std::string& line);
  // Hands a line back: the next ReadLine gives it again.
  void UnreadLine(const std::string& line);
  // The line `i` places after the last line read (0: the next one), read and decoded now and
  // given by ReadLine later; nullptr when the source ends before it.
  const std::string* Peek(size_t i);
  // A recipe's start line was read: its lines up to the first for which `endsRecipe` holds
  // (at most kAheadLines lines or kAheadBytes) are read ahead and weighed, so the code page
  // of a line without letters of its own is the whole recipe's. `writer`: who wrote the
  // recipe, as its start line says.
  template <typename EndTest>
  void RecipeStarts(ExchangeLineDecoder::Writer writer, EndTest endsRecipe) {
    decoder_.NewRecipe(writer);
    size_t bytes = 0, i = 0;
    weighed_.clear();
    for (; i < kAheadLines && bytes < kAheadBytes; ++i) {
      const std::string* line = i < aheadCount_ ? &Ahead(i) : ReadAhead();
      if (!line || endsRecipe(*line)) break;
      bytes += line->size();
      if (i >= decodedAhead_ && decoder_.Weigh(*line)) weighed_.push_back(i);
    }
    recipeLines_ = i;
    // The recipe is decided: its lines are decoded now, and those without a byte above 0x7F
    // need nothing.
    if (i <= decodedAhead_) return;
    for (const size_t k : weighed_) decoder_.DecodeWeighed(Ahead(k));
    decodedAhead_ = i;
  }
  // How far a recipe is read ahead: no real recipe is longer; a source without end lines is
  // decided by its first lines.
  static constexpr size_t kAheadLines = 400;
  static constexpr size_t kAheadBytes = 64 * 1024;
  // The lines of the recipe RecipeStarts found ahead (up to its end line, the next start line or
  // the limits), counted from the next line ReadLine gives.
  size_t RecipeLinesAhead() const { return recipeLines_; }

  // Lines read so far (a line handed back counts once).
  long long LineNumber() const { return lineNumber_; }
  // Number of the first line that was cut, 0 when none was.
  long long FirstCutLine() const { return firstCutLine_; }

 private:
  bool Fill();  // more bytes into the buffer; false when none came
  bool ReadRawLine(std::string& line);
  ExchangeLineDecoder decoder_;
  std::unique_ptr<ReadStream> file_;
  std::unique_ptr<Utf16Input> utf16_;  // a UTF-16 file's bytes become UTF-8 as they are read
  std::string raw_;                    // a UTF-16 file's bytes as read
  bool readFailed_ = false;
  std::string buf_;
  size_t pos_ = 0, end_ = 0;
  bool open_ = false;
  bool eof_ = false;
  // Lines read ahead or handed back, in order: a ring whose strings keep their room.
  std::vector<std::string> ahead_;
  size_t aheadFirst_ = 0, aheadCount_ = 0;
  // The ring's size is a power of two (16, doubled when full): a mask, no division.
  std::string& Ahead(size_t i) { return ahead_[(aheadFirst_ + i) & (ahead_.size() - 1)]; }
  // The first decodedAhead_ lines ahead are decoded, the rest as read.
  size_t decodedAhead_ = 0;
  std::vector<size_t> weighed_;  // lines of the recipe read ahead with bytes above 0x7F
  size_t recipeLines_ = 0;       // lines of the recipe read ahead
  const std::string* PeekRaw(size_t i);
  // One more line read into the ring as it is; nullptr at the end of the source.
  const std::string* ReadAhead();
  void MakeRoomAhead();
  long long lineNumber_ = 0;
  long long firstCutLine_ = 0;
  size_t nextStartAt_ = std::string::npos;  // OpenPiece's
  bool nextStartRead_ = false;
};

}  // namespace tav

/*
 * ImportSource turns a file, a text held in memory or an in-memory piece of a file into cleaned
 * lines, one at a time. Each Open call first runs Close, then sets up the buffer, the decoder and
 * eof_. Fill refills buf_ from the stream, passing the bytes through Utf16Input when a byte-order
 * mark was found. ReadRawLine cuts lines out of buf_. The ring ahead_ holds lines read ahead or
 * handed back. decodedAhead_ counts how many lines at the ring's front are already decoded, so
 * ReadLine decodes only the lines that are not.
 */
#include "exchange/import_source.h"
#include "platform/paths.h"

#include <cstdio>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tav {

namespace {
// 64 KB: each page of the buffer is fresh memory once (a page fault), more reads cost less,
// and the chunk stays in the cache while its lines are cut.
constexpr size_t kReadChunk = size_t{1} << 16;

// The first byte below 0x20 in [p, e), e when there is none.
const char* FindControlByte(const char* p, const char* e) {
#if defined(__SSE2__)
  // max_epu8(b, 0x1F) equals 0x1F exactly for bytes 0x00 to 0x1F, compared unsigned. A tab (0x09)
  // sets its mask bit, while 'A' (0x41) and 0xE4 do not.
  const __m128i limit = _mm_set1_epi8(0x1F);
  for (; e - p >= 16; p += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto m =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(b, limit), limit)));
    // Each bit of m stands for one of the 16 bytes in order, so the lowest set bit is the first
    // control byte.
    if (m) return p + __builtin_ctz(m);
  }
#endif
  while (p < e && static_cast<unsigned char>(*p) >= 0x20) ++p;
  return p;
}
}  // namespace

bool ImportSource::OpenFile(const std::string& path) {
  Close();
  if (path.empty()) return false;
  // When the open fails, file_ is reset, so FileSize gives -1 and Fill reads nothing.
  file_ = std::make_unique<ReadStream>(path);
  if (!file_->IsOpen()) {
    readFailed_ = file_->Failed();
    file_.reset();
    return false;
  }
  buf_.resize(kReadChunk);
  decoder_ = ExchangeLineDecoder(true);
  open_ = true;
  // The first two bytes are checked for a UTF-16 mark. A failed read counts as zero bytes.
  unsigned char mark[2] = {};
  const long long n = file_->ReadFull(mark, sizeof mark);
  const Utf16Input::Order order = Utf16Input::ByteOrder(mark, n < 0 ? 0 : static_cast<size_t>(n));
  // For UTF-16 the mark stays consumed. Otherwise the stream is seeked back to 0, so those bytes
  // are read as text.
  if (order != Utf16Input::kNone)
    utf16_ = std::make_unique<Utf16Input>(order);
  else if (n < 0 || file_->Seek(0, SEEK_SET) != 0)
    readFailed_ = eof_ = true;
  // Even after a failed read or seek the source is open: it ends at once, with ReadFailed set.
  return true;
}

void ImportSource::OpenText(std::string text) {
  Close();
  buf_ = std::move(text);
  // eof_ is set and file_ is null, so Fill never replaces this buffer.
  end_ = buf_.size();
  eof_ = true;
  decoder_ = ExchangeLineDecoder(false);  // clipboard text is Windows-1252 already
  open_ = true;
}

void ImportSource::OpenPiece(std::string bytes, bool firstOfFile, long long fileScore,
                             size_t nextStartAt) {
  Close();
  buf_ = std::move(bytes);
  end_ = buf_.size();
  nextStartAt_ = nextStartAt;
  eof_ = true;
  decoder_ = ExchangeLineDecoder(true);
  if (!firstOfFile) decoder_.ContinueFile(fileScore);
  open_ = true;
}

long long ImportSource::ReadFileAt(long long offset, char* out, size_t n) const {
  return file_ ? file_->ReadFullAt(out, n, offset) : -1;
}

std::string ImportSource::ReleaseBytes() {
  std::string bytes = std::move(buf_);
  Close();
  return bytes;
}

void ImportSource::ResumeAfterPieces(long long offset, long long lines, long long firstCut,
                                     bool firstOfFile, long long fileScore) {
  // No Close here, so file_ and the decoder state survive. With pos_ equal to end_, the next
  // ReadRawLine calls Fill at the new offset.
  pos_ = end_ = 0;
  lineNumber_ = lines;
  firstCutLine_ = firstCut;
  if (!firstOfFile) decoder_.ContinueFile(fileScore);
  if (!file_ || file_->Seek(offset, SEEK_SET) != offset) {
    readFailed_ = true;
    eof_ = true;
  }
}

void ImportSource::Close() {
  file_.reset();
  utf16_.reset();
  raw_.clear();
  raw_.shrink_to_fit();
  readFailed_ = false;
  buf_.clear();
  buf_.shrink_to_fit();
  pos_ = end_ = 0;
  open_ = eof_ = false;
  ahead_.clear();
  aheadFirst_ = aheadCount_ = decodedAhead_ = 0;
  lineNumber_ = firstCutLine_ = 0;
  nextStartAt_ = std::string::npos;
  nextStartRead_ = false;
}

bool ImportSource::Fill() {
  if (eof_ || !file_) return false;
  pos_ = 0;
  if (utf16_) {
    buf_.clear();
    // Reading goes on while the converted output stays empty. At the stream's end, Finish adds
    // whatever Utf16Input still holds.
    while (buf_.empty()) {
      raw_.resize(kReadChunk);
      const long long n = file_->Read(raw_.data(), raw_.size());
      if (n < 0) readFailed_ = true;
      if (n <= 0) {
        utf16_->Finish(buf_);
        break;
      }
      utf16_->Convert(reinterpret_cast<const unsigned char*>(raw_.data()), static_cast<size_t>(n),
                      buf_);
    }
    end_ = buf_.size();
    if (end_ == 0) eof_ = true;
    return end_ > 0;
  }
  buf_.resize(kReadChunk);  // after the bytes a resumed source held first
  const long long n = file_->Read(buf_.data(), buf_.size());
  if (n < 0) readFailed_ = true;
  end_ = n > 0 ? static_cast<size_t>(n) : 0;
  if (end_ == 0) eof_ = true;
  return end_ > 0;
}

void ImportSource::MakeRoomAhead() {
  if (aheadCount_ < ahead_.size()) return;
  // Doubling keeps the size a power of two, which the masks need. Example: size 16, first 14,
  // count 16 gives a vector of 32 with the lines in slots 0 to 15 and the first at 0.
  std::vector<std::string> bigger(ahead_.empty() ? 16 : ahead_.size() * 2);
  for (size_t i = 0; i < aheadCount_; ++i) bigger[i].swap(Ahead(i));
  ahead_.swap(bigger);
  aheadFirst_ = 0;
}

void ImportSource::UnreadLine(const std::string& line) {
  MakeRoomAhead();
  // This steps one slot back under the mask: size 16, first 0 gives (0 + 15) & 15 = 15.
  aheadFirst_ = (aheadFirst_ + ahead_.size() - 1) & (ahead_.size() - 1);
  ++aheadCount_;
  Ahead(0) = line;
  // The handed-back line was decoded when ReadLine gave it, so the decoded prefix grows by one.
  // lineNumber_ is left as it is.
  ++decodedAhead_;
}

const std::string* ImportSource::ReadAhead() {
  if (aheadCount_ == ahead_.size()) MakeRoomAhead();
  std::string& slot = Ahead(aheadCount_);
  if (!ReadRawLine(slot)) return nullptr;
  ++aheadCount_;
  return &slot;
}

const std::string* ImportSource::PeekRaw(size_t i) {
  while (aheadCount_ <= i)
    if (!ReadAhead()) return nullptr;
  return &Ahead(i);
}

const std::string* ImportSource::Peek(size_t i) {
  if (!PeekRaw(i)) return nullptr;
  for (; decodedAhead_ <= i; ++decodedAhead_) decoder_.Decode(Ahead(decodedAhead_));
  return &Ahead(i);
}

bool ImportSource::ReadLine(std::string& line) {
  if (aheadCount_ > 0) {
    // The front line leaves the ring, so the decoded prefix shrinks by one, or the line is decoded
    // now if it was not yet.
    if (decodedAhead_ == 0)
      decoder_.Decode(Ahead(0));
    else
      --decodedAhead_;
    line.swap(Ahead(0));  // the slot keeps the room of the caller's string
    aheadFirst_ = (aheadFirst_ + 1) & (ahead_.size() - 1);
    --aheadCount_;
    return true;
  }
  if (!ReadRawLine(line)) return false;
  decoder_.Decode(line);
  return true;
}

bool ImportSource::ReadRawLine(std::string& line) {
  line.clear();
  if (!open_) return false;
  // This records that the next piece's start line begins here.
  if (pos_ == nextStartAt_ && pos_ < end_) nextStartRead_ = true;
  bool started = false;  // some byte of this line (or its line end) was taken
  bool cut = false;
  auto finish = [&] {
    ++lineNumber_;
    if (cut && firstCutLine_ == 0) firstCutLine_ = lineNumber_;
    return true;
  };
  for (;;) {
    // A last line without a line break is still delivered. An end with no byte taken returns
    // false.
    if (pos_ == end_ && !Fill()) return started ? finish() : false;
    started = true;
    const char* p = buf_.data() + pos_;
    const char* const e = buf_.data() + end_;
    while (p < e) {
      // A run of ordinary bytes is taken in one piece.
      const char* q = FindControlByte(p, e);
      if (q > p) {
        // line.size() never exceeds kMaxImportLine. Example: at 32760 with a run of 20 bytes, room
        // is 8, so 8 are appended and cut is set.
        const size_t room = kMaxImportLine - line.size();
        const size_t n = static_cast<size_t>(q - p);
        if (n > room) cut = true;
        line.append(p, n < room ? n : room);
        p = q;
        continue;
      }
      const char c = *p++;
      if (c == '\n') {
        pos_ = static_cast<size_t>(p - buf_.data());
        return finish();
      }
      if (c == '\r') {
        // CR LF, CR CR LF ... or a lone CR: one line end.
        pos_ = static_cast<size_t>(p - buf_.data());
        for (;;) {
          if (pos_ == end_ && !Fill()) break;
          const char d = buf_[pos_];
          if (d == '\r') {
            ++pos_;
            continue;
          }
          if (d == '\n') ++pos_;
          break;
        }
        return finish();
      }
      // A tab pads to the next multiple of 8 (size 5 gives 3 blanks, size 8 gives 8); any other
      // control byte becomes one blank.
      const size_t width = c == '\t' ? 8 - line.size() % 8 : 1;
      if (line.size() + width > kMaxImportLine) {
        cut = true;
        line.resize(kMaxImportLine, ' ');
      } else {
        line.append(width, ' ');
      }
    }
    // The chunk ended without a line end, so the loop refills and the line goes on.
    pos_ = end_;
  }
}

}  // namespace tav

/*
 * Keeps device-independent bitmaps in memory and moves them to and from uncompressed bitmap files.
 * TBitmap holds width, height, depth, a colour table and one block of padded pixel rows. Allocate
 * is where every block is obtained, and PixelRelease is the deleter that gives it back; the two
 * share one kept block under a mutex, so a bitmap freed and reloaded at the same byte size reuses
 * memory. LoadFromStream parses the header and reads the colour table and rows into a temporary
 * bitmap, then takes over its contents, so a throw partway leaves the target unchanged. CropBitmap
 * and ReSizeBitmap build new 24-bit bitmaps by averaging rows that ExpandRowToBGR has expanded.
 */
#include "pictures/jpeg_dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "pictures/jpeg_stream.h"
#include "platform/text_file.h"

namespace tav {

namespace {

const char kInvalidBitmap[] = "Bitmap image is not valid";

// The depths Allocate and LoadFromStream accept; 16 and 32 bit pictures are refused.
bool ValidDepth(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

// Low byte first: Put32 of 0x12345678 appends 78 56 34 12.
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
uint32_t Get16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
uint32_t Get32(const uint8_t* p) {
  return Get16(p) | (Get16(p + 2) << 16);
}

// A short read throws, so no caller goes on with a partly filled buffer; a read error in a
// TFileStream throws EReadError instead.
void ReadExactly(TStream& stream, void* buffer, long count) {
  if (stream.Read(buffer, count) != count) throw EInvalidGraphic(kInvalidBitmap);
}

// One block of pixel memory kept between bitmaps: a picture loaded again and again (the views,
// a slide through recipes with photographs) reuses it instead of a fresh mapping each time.
// Small blocks come cheaply from the heap; a very large one is not worth holding on to.
constexpr size_t kKeptPixelsLeast = size_t{1} << 20;
constexpr size_t kKeptPixelsMost = size_t{64} << 20;
std::mutex keptMutex;
// The block held for reuse and its byte size, read and changed only under keptMutex.
uint8_t* keptBits = nullptr;
size_t keptSize = 0;

}  // namespace

// For 24 bits the row is already blue-green-red and is copied. For 4 bits the high nibble is the
// first pixel, so x = 3 takes the low nibble of row[1]; for 1 bit the top bit comes first, so x =
// 10 takes bit 5 of row[1].
void ExpandRowToBGR(const uint8_t* row, int bitCount, const std::vector<RGBQUAD>& colors, int width,
                    uint8_t* bgr) {
  if (bitCount == 24) {
    std::memcpy(bgr, row, static_cast<size_t>(width) * 3);
    return;
  }
  const RGBQUAD black;
  for (int x = 0; x < width; ++x) {
    unsigned index;
    if (bitCount == 8) {
      index = row[x];
    } else if (bitCount == 4) {
      index = (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    } else {
      index = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    // SetSize and SetColors keep a shorter non-empty table, so indices past its end can occur.
    const RGBQUAD& c = index < colors.size() ? colors[index] : black;
    *bgr++ = c.rgbBlue;
    *bgr++ = c.rgbGreen;
    *bgr++ = c.rgbRed;
  }
}

// The info size is 40 plus 4 per entry: 256 entries give 1064, a bits offset of 1078, and a file
// size of 1078 plus bitsSize. A header size of 40 is written whatever info.bmiHeader.biSize holds.
std::string BitmapFileHead(const TDIBInfo& info, size_t colorEntries, uint32_t bitsSize) {
  const BITMAPINFOHEADER& h = info.bmiHeader;
  uint32_t infoSize = 40 + static_cast<uint32_t>(colorEntries) * 4;
  std::string head;
  head += "BM";
  Put32(head, 14 + infoSize + bitsSize);
  Put32(head, 0);
  Put32(head, 14 + infoSize);
  Put32(head, 40);
  Put32(head, static_cast<uint32_t>(h.biWidth));
  Put32(head, static_cast<uint32_t>(h.biHeight));
  Put16(head, h.biPlanes);
  Put16(head, h.biBitCount);
  Put32(head, h.biCompression);
  Put32(head, h.biSizeImage);
  Put32(head, static_cast<uint32_t>(h.biXPelsPerMeter));
  Put32(head, static_cast<uint32_t>(h.biYPelsPerMeter));
  Put32(head, h.biClrUsed);
  Put32(head, h.biClrImportant);
  for (size_t i = 0; i < colorEntries; ++i) {
    RGBQUAD c = i < info.bmiColors.size() ? info.bmiColors[i] : RGBQUAD{};
    head.push_back(static_cast<char>(c.rgbBlue));
    head.push_back(static_cast<char>(c.rgbGreen));
    head.push_back(static_cast<char>(c.rgbRed));
    head.push_back(0);
  }
  return head;
}

// A block of 1 MB to 64 MB takes the kept slot, and whichever block was there before is swapped
// into `bits` and freed. Other sizes are freed at once, and freeing a null pointer does nothing.
void PixelRelease::operator()(uint8_t* bits) const {
  if (bits && size >= kKeptPixelsLeast && size <= kKeptPixelsMost) {
    std::lock_guard lock(keptMutex);
    std::swap(bits, keptBits);
    keptSize = size;
  }
  std::free(bits);
}

// Example: width 101 at 24 bits is 303 bytes, padded to 304, so height 10 needs 3040 bytes.
void TBitmap::Allocate(int width, int height, int bitCount, bool clear) {
  if (width < 0 || height < 0 || !ValidDepth(bitCount) ||
      static_cast<int64_t>(width) * height > kMaxBitmapPixels) {
    throw EInvalidGraphic(kInvalidBitmap);
  }
  const size_t size = static_cast<size_t>(DIBStride(width, bitCount)) * height;
  // The old block goes through PixelRelease into the kept slot, so when the new size matches, the
  // lookup just below takes it straight back.
  bits_.reset();  // given back first, so that a load of the same size takes it again
  uint8_t* bits = nullptr;
  {
    std::lock_guard lock(keptMutex);
    // Only a block of exactly the same byte size is reused.
    if (keptBits && keptSize == size) bits = std::exchange(keptBits, nullptr);
  }
  if (bits) {
    // A reused block still holds the previous picture; SetSizeToFill passes false because its
    // caller overwrites every byte.
    if (clear) std::memset(bits, 0, size);
  } else {
    // calloc leaves a fresh mapping as it comes, already cleared.
    bits = static_cast<uint8_t*>(std::calloc(std::max<size_t>(size, 1), 1));
    if (!bits) {
      // The old block is already gone, so the bitmap is emptied rather than left describing pixels
      // it no longer has.
      TBitmap empty;
      TakeContents(empty);
      throw std::bad_alloc();
    }
  }
  // The deleter carries the size so that PixelRelease can decide whether to keep the block.
  bits_ = std::unique_ptr<uint8_t[], PixelRelease>(bits, PixelRelease{size});
  width_ = width;
  height_ = height;
  bitCount_ = bitCount;
}

void TBitmap::SetSizeToFill(int width, int height, int bitCount) {
  Allocate(width, height, bitCount, false);
  // 2^bits black entries for paletted depths, none for 24 bits.
  size_t maxColors = bitCount <= 8 ? size_t{1} << bitCount : 0;
  colors_.assign(maxColors, RGBQUAD{});
}

void TBitmap::SetSize(int width, int height, int bitCount, std::vector<RGBQUAD> colors) {
  Allocate(width, height, bitCount, true);
  size_t maxColors = bitCount <= 8 ? size_t{1} << bitCount : 0;
  // A table that is empty or too long becomes 2^bits black entries; a shorter non-empty one is
  // kept as given.
  if (colors.size() > maxColors || colors.empty()) colors.resize(maxColors);
  colors_ = std::move(colors);
}

void TBitmap::SetColors(std::vector<RGBQUAD> colors) {
  if (bitCount_ == 0 || bitCount_ > 8) return;
  size_t maxColors = size_t{1} << bitCount_;
  if (colors.size() > maxColors || colors.empty()) colors.resize(maxColors);
  colors_ = std::move(colors);
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  // A source with depth 0 has no pixels, so this bitmap is emptied.
  if (source.bitCount_ == 0) {
    TBitmap empty;
    TakeContents(empty);
    return;
  }
  SetSize(source.width_, source.height_, source.bitCount_, source.colors_);
  // Width and depth are the same, so both strides match and the whole padded block is copied.
  std::memcpy(bits_.get(), source.bits_.get(), static_cast<size_t>(Stride()) * height_);
}

// The source is left with zero sizes, no colours and no pixel block.
void TBitmap::TakeContents(TBitmap& source) noexcept {
  if (&source == this) return;
  width_ = std::exchange(source.width_, 0);
  height_ = std::exchange(source.height_, 0);
  bitCount_ = std::exchange(source.bitCount_, 0);
  colors_ = std::move(source.colors_);
  source.colors_.clear();
  bits_ = std::move(source.bits_);
}

RGBQUAD TBitmap::Pixel(int x, int y) const {
  uint8_t bgr[3];
  const uint8_t* row = ScanLine(y);
  if (bitCount_ == 24) {
    std::memcpy(bgr, row + static_cast<size_t>(x) * 3, 3);
  } else {
    // Expand just the byte that holds x: shift the row so x is its first pixel.
    int perByte = 8 / bitCount_;
    uint8_t one = row[x / perByte];
    int shift = (x % perByte) * bitCount_;
    // Example: 4 bits at x = 5 reads row[2] and shifts it 4, moving its low nibble into the high
    // one, which ExpandRowToBGR reads for a width of 1.
    uint8_t moved = static_cast<uint8_t>(one << shift);
    ExpandRowToBGR(&moved, bitCount_, colors_, 1, bgr);
  }
  RGBQUAD c;
  c.rgbBlue = bgr[0];
  c.rgbGreen = bgr[1];
  c.rgbRed = bgr[2];
  return c;
}

// The other header fields keep their defaults: header size 40, planes 1, no compression, biClrUsed
// 0.
TDIBInfo TBitmap::Info() const {
  TDIBInfo info;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = height_;
  info.bmiHeader.biBitCount = static_cast<uint16_t>(bitCount_);
  info.bmiHeader.biSizeImage = static_cast<uint32_t>(Stride()) * height_;
  info.bmiColors = colors_;
  return info;
}

// Rows are written as stored, bottom-up with padding, under a positive height.
void TBitmap::SaveToStream(TStream& stream) {
  if (Empty()) throw EInvalidGraphic(kInvalidBitmap);
  TDIBInfo info = Info();
  // The table size is written, so a reader takes exactly these entries.
  info.bmiHeader.biClrUsed = static_cast<uint32_t>(colors_.size());
  uint32_t bitsSize = info.bmiHeader.biSizeImage;
  std::string head = BitmapFileHead(info, colors_.size(), bitsSize);
  if (stream.Write(head.data(), static_cast<long>(head.size())) != static_cast<long>(head.size()) ||
      stream.Write(bits_.get(), static_cast<long>(bitsSize)) != static_cast<long>(bitsSize)) {
    throw EInvalidGraphic("Stream write error");
  }
}

// All offsets are counted from the starting position, so a bitmap that begins partway into a
// stream is read correctly.
void TBitmap::LoadFromStream(TStream& stream) {
  int64_t start = stream.Position();
  uint8_t head[54];
  ReadExactly(stream, head, sizeof head);
  uint32_t dataOffset = Get32(head + 10);
  uint32_t headerSize = Get32(head + 14);
  int32_t width = static_cast<int32_t>(Get32(head + 18));
  int32_t height = static_cast<int32_t>(Get32(head + 22));
  int bitCount = static_cast<int>(Get16(head + 28));
  uint32_t compression = Get32(head + 30);
  uint32_t colorsUsed = Get32(head + 46);
  // INT32_MIN is refused because negating it below would overflow.
  if (head[0] != 'B' || head[1] != 'M' || headerSize < 40 || headerSize > 1024 || width <= 0 ||
      height == 0 || height == INT32_MIN || Get16(head + 26) != 1 || !ValidDepth(bitCount) ||
      compression != 0) {
    throw EInvalidGraphic(kInvalidBitmap);
  }
  bool topDown = height < 0;
  height = topDown ? -height : height;
  // Before any row size is worked out: a damaged width would overflow it.
  if (static_cast<int64_t>(width) * height > kMaxBitmapPixels) {
    throw EInvalidGraphic(kInvalidBitmap);
  }
  std::vector<RGBQUAD> colors;
  if (bitCount <= 8) {
    uint32_t maxColors = 1u << bitCount;
    // Zero or too many means a full table: an 8-bit file with 0 entries reads 1024 bytes, and one
    // with 16 entries reads 64.
    uint32_t count = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
    // The table follows the info header, which may be longer than 40 bytes.
    stream.SetPosition(start + 14 + headerSize);
    std::vector<uint8_t> table(static_cast<size_t>(count) * 4);
    ReadExactly(stream, table.data(), static_cast<long>(table.size()));
    colors.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      colors[i].rgbBlue = table[i * 4];
      colors[i].rgbGreen = table[i * 4 + 1];
      colors[i].rgbRed = table[i * 4 + 2];
    }
  }
  int64_t stride = DIBStride(width, bitCount);
  // Checked in 64 bits before any allocation, so rows the file cannot hold never get memory.
  if (start + int64_t{dataOffset} + stride * height > stream.Size()) {
    throw EInvalidGraphic(kInvalidBitmap);
  }
  TBitmap loaded;
  loaded.SetSize(width, height, bitCount, std::move(colors));
  stream.SetPosition(start + dataOffset);
  for (int row = 0; row < height; ++row) {
    // Stored rows run bottom-up unless the height was negative.
    int y = topDown ? row : height - 1 - row;
    // Each read takes the row's padding too, so the stream stays aligned on the next row.
    ReadExactly(stream, loaded.ScanLine(y), static_cast<long>(stride));
  }
  TakeContents(loaded);
}

void TBitmap::LoadFromFile(const std::string& name) {
  TFileStream stream(name);
  LoadFromStream(stream);
}

// The whole file is built in memory first, so the target is replaced only by a complete one.
void TBitmap::SaveToFile(const std::string& name) {
  TMemoryStream stream;
  SaveToStream(stream);
  if (!WriteFileAtomic(name, stream.Bytes())) {
    throw EFCreateError("Cannot create file \"" + name + "\"");
  }
}

void TBitmap::Progress(TProgressStage stage, int percentDone, const std::string& message) {
  if (OnProgress) OnProgress(*this, stage, percentDone, message);
}

// The source rectangle is clamped inside the bitmap; when the target or the clamped source has no
// area, the result is an all-black bitmap of the asked size.
std::unique_ptr<TBitmap> CropBitmap(const TBitmap& bitmap, int width, int height, TRect source) {
  auto result = std::make_unique<TBitmap>();
  result->SetSize(width, height, 24);
  source.Left = std::clamp(source.Left, 0, bitmap.Width());
  source.Right = std::clamp(source.Right, source.Left, bitmap.Width());
  source.Top = std::clamp(source.Top, 0, bitmap.Height());
  source.Bottom = std::clamp(source.Bottom, source.Top, bitmap.Height());
  int srcW = source.Right - source.Left, srcH = source.Bottom - source.Top;
  if (width == 0 || height == 0 || srcW == 0 || srcH == 0) return result;

  // Source rows are expanded to blue-green-red once; each target pixel averages the source
  // pixels of the span it covers (at least one).
  std::vector<uint8_t> expanded(static_cast<size_t>(srcW) * srcH * 3);
  // Whole rows are expanded, because packed 1- and 4-bit pixels cannot be cut at any pixel; the
  // wanted columns are then copied out.
  std::vector<uint8_t> row(static_cast<size_t>(bitmap.Width()) * 3);
  for (int y = 0; y < srcH; ++y) {
    ExpandRowToBGR(bitmap.ScanLine(source.Top + y), bitmap.BitCount(), bitmap.Colors(),
                   bitmap.Width(), row.data());
    std::memcpy(&expanded[static_cast<size_t>(y) * srcW * 3], &row[size_t(source.Left) * 3],
                static_cast<size_t>(srcW) * 3);
  }
  // Example: 10 source pixels into 3 give spans 0–3, 3–6 and 6–10. When enlarging 3 into 10,
  // target 4 gets 1–2, because `to` is held at least one past `from`.
  auto span = [](int i, int target, int src, int& from, int& to) {
    from = static_cast<int>(static_cast<int64_t>(i) * src / target);
    to = std::max(from + 1, static_cast<int>(static_cast<int64_t>(i + 1) * src / target));
  };
  for (int y = 0; y < height; ++y) {
    int y0, y1;
    span(y, height, srcH, y0, y1);
    uint8_t* out = result->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      int x0, x1;
      span(x, width, srcW, x0, x1);
      uint32_t sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* p = &expanded[(static_cast<size_t>(sy) * srcW + x0) * 3];
        for (int sx = x0; sx < x1; ++sx, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      // Adding n/2 rounds the average to nearest: a sum of 5 over 2 pixels gives 3.
      for (int c = 0; c < 3; ++c) out[x * 3 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return result;
}

std::unique_ptr<TBitmap> ReSizeBitmap(const TBitmap& bitmap, int width, int height) {
  return CropBitmap(bitmap, width, height, TRect{0, 0, bitmap.Width(), bitmap.Height()});
}

}  // namespace tav

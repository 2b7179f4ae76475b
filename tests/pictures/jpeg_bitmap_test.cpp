/*
 * Tests for TJPEGBitmap and its TBitmap base. Saving picks JPEG or plain bitmap from the file
 * name's extension, and failed loads or saves leave the picture and any old file as they were.
 * Progress and warning callbacks report their stages in order, and the class is registered for
 * .jpg and .jpeg. Bitmap files round-trip at each bit depth, damaged ones are refused, and
 * resizing averages the covered pixels. The last tests depend on pixel memory of one large size
 * being handed to the next bitmap of that size, and check that it always arrives zeroed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "jpeg_test_support.h"
#include "pictures/jpeg_bitmap.h"
#include "pictures/jpeg_compressor.h"
#include "pictures/jpeg_stream.h"
#include "platform/paths.h"

namespace tav {
namespace {

using namespace jpegtest;

TEST(JPEGBitmap, SaveToFileChoosesTheFormatByExtension) {
  test::TempDir dir;
  TJPEGBitmap picture;
  // One band picture is saved under every name below, so each file starts from the same pixels.
  picture.Assign(Bands());
  struct Case {
    const char* name;
    const char* start;
  } cases[] = {{"bild.JPG", "\xFF\xD8"},
               {"bild.jpeg", "\xFF\xD8"},
               {"bild.bmp", "BM"},
               {"ordner.jpg/../bild", "BM"}};
  // This folder must exist so the last case's path resolves through it to a file named just
  // "bild". That name has no extension, so it must fall back to the plain bitmap format even
  // though the folder's name ends in .jpg.
  ASSERT_TRUE(MakeDirs(dir.Path() + "ordner.jpg"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.Path() + c.name;
    picture.SaveToFile(path);
    // Only the first two bytes are compared: the JPEG start marker or the "BM" of a bitmap file
    // header.
    EXPECT_EQ(test::ReadAll(path).substr(0, 2), c.start);
  }
  // The JPEG file loads back through the picture class.
  TJPEGBitmap back;
  back.LoadFromFile(dir.Path() + "bild.JPG");
  // JPEG is lossy, so each channel may differ by up to 30 from the exact bands.
  ExpectBands(back, 30);
  // The plain bitmap file holds the exact pixels.
  TBitmap plain;
  plain.LoadFromFile(dir.Path() + "bild.bmp");
  // The plain file written by the JPEG class loads through TBitmap with no loss, hence a tolerance
  // of 0.
  ExpectBands(plain, 0);
}

TEST(JPEGBitmap, FailedLoadKeepsThePictureAndReportsTheError) {
  TJPEGBitmap picture;
  // The fixture is the 48-pixel-wide band picture, and every failed load below must leave it
  // untouched.
  picture.LoadFromFile(test::Fixture("jpeg_red_green_blue.jpg"));
  // The first name is an existing but empty file and the second does not exist, so the failures
  // take two different paths.
  for (const char* name : {"jpeg_empty.jpg", "no_such_picture.jpg"}) {
    SCOPED_TRACE(name);
    // Any exception type is accepted, because empty input and a missing file throw different
    // types.
    EXPECT_ANY_THROW(picture.LoadFromFile(test::Fixture(name)));
    EXPECT_EQ(picture.Width(), 48);
    ExpectBands(picture, 24);
  }
}

TEST(JPEGBitmap, FailedSaveLeavesTheOldFile) {
  test::TempDir dir;
  std::string path = dir.Path() + "bild.jpg";
  test::WriteAll(path, "old");
  // A picture with no pixels cannot be encoded, and the old three-byte file must survive the
  // failed save.
  TJPEGBitmap empty;
  EXPECT_THROW(empty.SaveToFile(path), EJPEGError);
  EXPECT_EQ(test::ReadAll(path), "old");
  TJPEGBitmap picture;
  picture.Assign(Bands());
  // The folder "missing" does not exist, so creating the file fails with EFCreateError rather than
  // a JPEG error.
  EXPECT_THROW(picture.SaveToFile(dir.Path() + "missing/bild.jpg"), EFCreateError);
}

TEST(JPEGBitmap, ReportsProgressStagesAndWarnings) {
  TJPEGBitmap picture;
  std::vector<std::string> stages;
  std::vector<std::string> warnings;
  picture.OnProgress = [&](TBitmap&, TProgressStage stage, int percent, const std::string& msg) {
    // A stage may report the same message many times, so only a change of message is recorded and
    // each stage appears once.
    if (stages.empty() || stages.back() != msg) stages.push_back(msg);
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    if (stage == psEnding) {
      EXPECT_EQ(percent, 100);
    }
  };
  picture.OnWarning = [&](const std::string& w) { warnings.push_back(w); };
  picture.LoadFromFile(test::Fixture("jpeg_truncated.jpg"));
  EXPECT_EQ(stages, (std::vector<std::string>{"Opening JPEG Image", "Decompressing Image",
                                              "Decompression completed"}));
  // The truncated fixture still decodes but raises exactly this one warning.
  EXPECT_EQ(warnings, std::vector<std::string>{"Premature end of JPEG file"});

  // The save below reuses the picture decoded from the truncated file.
  stages.clear();
  TMemoryStream stream;
  // Saving to a stream reports its own three stages, with compressing in place of decompressing.
  picture.SaveToStream(stream);
  EXPECT_EQ(stages, (std::vector<std::string>{"Opening JPEG Image", "Compressing Image",
                                              "Compression completed"}));
}

TEST(JPEGBitmap, RegisteredForJpgAndJpeg) {
  // Extension matching ignores case and accepts both slash and backslash separators.
  EXPECT_EQ(GraphicClassForFile("Pics/Bild.JPG"), &NewJPEGBitmap);
  EXPECT_EQ(GraphicClassForFile("C:\\Pics\\bild.jpeg"), &NewJPEGBitmap);
  EXPECT_EQ(GraphicClassForFile("bild.bmp"), nullptr);
  // Only the last path component counts, so a folder whose name ends in .jpg does not make "bild"
  // a JPEG.
  EXPECT_EQ(GraphicClassForFile("ordner.jpg/bild"), nullptr);
  // A bare "jpg" with no dot is not an extension.
  EXPECT_EQ(GraphicClassForFile("jpg"), nullptr);
  // The description is looked up by the extension without its dot, here in upper case.
  EXPECT_EQ(GraphicDescription("JPG"), "JPEG Image");
  // The registry returns a factory function; calling it makes a new graphic held by an owning
  // pointer.
  auto graphic = GraphicClassForFile("a.jpg")();
  EXPECT_NE(dynamic_cast<TJPEGBitmap*>(graphic.get()), nullptr);
}

TEST(Bitmap, FileRoundTripAtEveryDepth) {
  // Entry 0 stays all zero and entry 1 has red 200, so red reads 200 only where a pixel uses entry
  // 1.
  std::vector<RGBQUAD> palette(2);
  palette[1].rgbRed = 200;
  palette[1].rgbGreen = 100;
  for (int bitCount : {1, 4, 8, 24}) {
    SCOPED_TRACE(bitCount);
    TBitmap picture;
    // A width of 13 leaves padding at the end of every row at every depth, so stride handling is
    // exercised.
    picture.SetSize(13, 5, bitCount, palette);
    // A diagonal of colour 1 (or a distinct 24-bit value).
    for (int y = 0; y < 5; ++y) {
      uint8_t* row = picture.ScanLine(y);
      // The diagonal pixels are (0,0), (2,1), (4,2), (6,3) and (8,4).
      int x = y * 2;
      if (bitCount == 24) {
        // 24-bit pixels are stored blue, green, red, so byte offset 2 is red.
        row[x * 3 + 2] = 200;
      } else if (bitCount == 8) {
        row[x] = 1;
      } else if (bitCount == 4) {
        // Two pixels share a byte and the even one takes the high nibble: x = 2 sets byte 1 to
        // 0x10.
        row[x / 2] |= static_cast<uint8_t>(x % 2 ? 1 : 0x10);
      } else {
        // The leftmost pixel is the top bit: x = 8 sets 0x80 in byte 1.
        row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
    TMemoryStream stream;
    picture.SaveToStream(stream);
    // The expected size is a 14-byte file header, a 40-byte info header, 4 bytes per palette entry
    // below 24 bits, then 5 padded rows. At 1 bit that is 14 + 40 + 8 + 5 × 4 = 82.
    EXPECT_EQ(stream.Bytes().size(),
              14u + 40u + (bitCount == 24 ? 0 : 4u * palette.size()) + 5u * picture.Stride());
    stream.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(stream);
    ASSERT_EQ(back.BitCount(), bitCount);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 13; ++x) {
        EXPECT_EQ(back.Pixel(x, y).rgbRed, x == y * 2 ? 200 : 0) << x << "," << y;
      }
    }
  }
}

TEST(Bitmap, DamagedBitmapFilesAreRefused) {
  TBitmap good;
  good.Assign(Bands(8, 4));
  TMemoryStream stream;
  good.SaveToStream(stream);
  const std::string bytes = stream.Bytes();
  // The lambda copies the good file and overwrites bytes from offset at with patch, keeping the
  // length unchanged.
  auto with = [&](size_t at, std::string patch) {
    std::string b = bytes;
    b.replace(at, patch.size(), patch);
    return b;
  };
  // The cases are empty input, a cut inside the info header, one byte short of the pixel data, a
  // wrong signature, and header fields that must be rejected before any memory is sized from them.
  std::string cases[] = {
      "",
      bytes.substr(0, 30),
      bytes.substr(0, bytes.size() - 1),
      with(0, "XM"),
      with(18, std::string("\xFF\xFF\xFF\x7F", 4)),  // width 2^31 - 1
      with(22, std::string("\x00\x00\x01\x00", 4)),  // 65536 rows that are not there
      with(28, std::string("\x10\x00", 2)),          // 16 bits
      with(30, std::string("\x01", 1)),              // run-length compressed
  };
  for (const std::string& bad : cases) {
    TMemoryStream in(bad);
    TBitmap picture;
    // Each case must throw EInvalidGraphic and leave the picture empty; the input size is printed
    // to tell the cases apart.
    EXPECT_THROW(picture.LoadFromStream(in), EInvalidGraphic) << bad.size();
    EXPECT_TRUE(picture.Empty());
  }
}

TEST(Bitmap, CropAndResizeAverageTheCoveredPixels) {
  TBitmap bands = Bands(6, 2);
  // Halving 6×2 to 3×1 makes each target pixel cover two pixels of one band, so the bands stay
  // exact.
  auto small = ReSizeBitmap(bands, 3, 1);
  ASSERT_EQ(small->Width(), 3);
  ASSERT_EQ(small->BitCount(), 24);
  ExpectBands(*small, 0);
  auto half = ReSizeBitmap(bands, 1, 1);  // the middle of red, green and blue
  // One red, one green and one blue pixel at 255 average to 85 in each channel, allowed to be off
  // by 1.
  EXPECT_TRUE(Near(*half, 0, 0, {85, 85, 85}, 1));
  // Enlarging only repeats pixels, so the bands stay exact.
  auto big = ReSizeBitmap(bands, 12, 4);
  ExpectBands(*big, 0);
  // The rect {2,0,4,2} covers only the green band's two columns and both rows, and is scaled to
  // 4×4, so both corners are pure green.
  auto green = CropBitmap(bands, 4, 4, TRect{2, 0, 4, 2});
  EXPECT_TRUE(Near(*green, 0, 0, kGreen, 0));
  EXPECT_TRUE(Near(*green, 3, 3, kGreen, 0));
}

// Large pixel memory is kept for the next bitmap of its size (see PixelRelease); whatever the
// dropped bitmap held must not show through.
constexpr int kKeptW = 683, kKeptH = 600;  // rows of 2049 bytes and 3 of padding, 1.2 MB

// Drops a bitmap of that size whose every byte is 0xAB; gives where its memory was.
const uint8_t* DropScribbledBitmap() {
  TBitmap used;
  used.SetSize(kKeptW, kKeptH, 24);
  // Stride times height fills the row padding too, so every byte of the block holds 0xAB.
  std::memset(used.Bits(), 0xAB, static_cast<size_t>(used.Stride()) * kKeptH);
  return used.Bits();
}

TEST(Bitmap, MemoryOfADroppedBitmapComesBackCleared) {
  const uint8_t* dropped = DropScribbledBitmap();
  TBitmap fresh;
  fresh.SetSize(kKeptW, kKeptH, 24);
  // The check below proves nothing unless the freed block is taken again, so a mismatch stops the
  // test here.
  ASSERT_EQ(fresh.Bits(), dropped) << "the dropped memory is taken again";
  const size_t size = static_cast<size_t>(fresh.Stride()) * kKeptH;
  EXPECT_EQ(std::vector<uint8_t>(fresh.Bits(), fresh.Bits() + size), std::vector<uint8_t>(size, 0));
}

TEST(JPEGBitmap, APictureLoadedIntoKeptMemoryIsTheSameAsInFreshMemory) {
  TBitmap bands = Bands(kKeptW, kKeptH);
  TMemoryStream encoded;
  TJPEGStreamCompressor().SaveBitMapToStream(bands, encoded);
  const std::string bytes = encoded.TakeBytes();
  // Replacing bands with an empty bitmap releases its pixel memory before the first load.
  bands = TBitmap();
  // Each load decodes a fresh stream into a fresh picture and copies out all of its pixel memory,
  // padding included.
  auto load = [&] {
    TMemoryStream stream(bytes);
    TJPEGBitmap picture;
    picture.LoadFromStream(stream);
    return std::vector<uint8_t>(picture.Bits(),
                                picture.Bits() + static_cast<size_t>(picture.Stride()) * kKeptH);
  };
  const std::vector<uint8_t> first = load();
  // A block full of 0xAB is freed just before the second load, which then decodes into that kept
  // memory.
  DropScribbledBitmap();
  const std::vector<uint8_t> again = load();
  EXPECT_EQ(again.size(), first.size());
  EXPECT_TRUE(again == first) << "bytes of the dropped bitmap are left in the picture";
  // Row 0 holds 683 × 3 = 2049 bytes of pixels, so byte 2049 is its first padding byte and must be
  // zero.
  EXPECT_EQ(again[2049], 0) << "row padding";
}

}  // namespace
}  // namespace tav

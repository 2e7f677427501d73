/*
 * Checks the in-memory image type, from drawing single pixels and shapes to writing and reading
 * PNG data. Colours are packed with red in the highest byte and alpha in the lowest, and tests
 * read them back with getPixel or count exact matches. The PNG tests encode an image, then decode
 * it as it is or after cutting or altering its bytes, where the decoder must throw an error that
 * names the file.
 */
#include <gtest/gtest.h>

#include "framework/graphics/Pixmap.h"

namespace fw {
namespace {

int countPixels(const Pixmap& p, uint32_t rgba) {
  int n = 0;
  for (int y = 0; y < p.getHeight(); ++y)
    for (int x = 0; x < p.getWidth(); ++x) n += p.getPixel(x, y) == rgba ? 1 : 0;
  return n;
}

TEST(PixmapTest, FillReplacesWhileShapesBlendSourceOver) {
  Pixmap p(4, 4);
  p.setColor(Color::fromRgba8888(0x0000ffff));
  p.fill();
  p.setColor(Color::fromRgba8888(0xff000080));
  p.fillRectangle(0, 0, 2, 2);
  // Half-transparent red (alpha 128) over opaque blue gives red near 128, blue near 127 and full
  // alpha.
  uint32_t blended = p.getPixel(0, 0);
  EXPECT_NEAR(static_cast<int>(blended >> 24), 128, 1);
  EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 127, 1);
  EXPECT_EQ(blended & 0xFF, 0xFFu);
  EXPECT_EQ(p.getPixel(2, 2), 0x0000ffffu);

  p.fill();  // fill ignores blending: the half-transparent colour replaces
  EXPECT_EQ(p.getPixel(3, 3), 0xff000080u);

  // With blending off a shape stores its colour as it is, so alpha 0x40 is kept and not mixed with
  // the pixel below.
  p.setBlending(Pixmap::Blending::None);
  p.setColor(Color::fromRgba8888(0x00ff0040));
  p.drawPixel(1, 1);
  EXPECT_EQ(p.getPixel(1, 1), 0x00ff0040u);
}

TEST(PixmapTest, RowZeroIsTheTopRowAndOutlinesAreOnePixel) {
  Pixmap p(6, 5);
  p.setColor(Color::WHITE);
  p.drawRectangle(1, 1, 4, 3);
  // The outline of a 4 x 3 rectangle is 2 * 4 + 2 * 3 pixels less the 4 corners counted twice,
  // which makes 10.
  EXPECT_EQ(countPixels(p, 0xffffffffu), 10);
  EXPECT_EQ(p.getPixel(2, 2), 0u) << "inside stays empty";
  EXPECT_EQ(p.getPixel(4, 3), 0xffffffffu);
  // Pixels are four bytes each with no padding between rows, so (1, 1) in an image 6 wide starts
  // at byte 28, its red value.
  EXPECT_EQ(p.getPixels()[(1 * 6 + 1) * 4], 255) << "row 1 in memory is y 1";
  // Reads outside the image give 0 and do not fail.
  EXPECT_EQ(p.getPixel(-1, 0), 0u);
  EXPECT_EQ(p.getPixel(6, 0), 0u);
}

TEST(PixmapTest, LinesAndCirclesStayInsideAndAreSymmetric) {
  Pixmap p(21, 21);
  p.setColor(Color::WHITE);
  p.drawLine(0, 0, 20, 20);
  // Both end points are drawn, so the diagonal from 0 to 20 has 21 pixels.
  EXPECT_EQ(countPixels(p, 0xffffffffu), 21);
  p.setColor(Color::CLEAR);
  p.setBlending(Pixmap::Blending::None);
  p.fill();
  p.setColor(Color::WHITE);
  p.fillCircle(10, 10, 5);
  int filled = countPixels(p, 0xffffffffu);
  EXPECT_NEAR(filled, 81, 8);  // about pi * 5^2
  for (int d = 0; d <= 5; ++d) {
    EXPECT_EQ(p.getPixel(10 + d, 10), p.getPixel(10 - d, 10));
    EXPECT_EQ(p.getPixel(10, 10 + d), p.getPixel(10, 10 - d));
  }
  EXPECT_EQ(p.getPixel(16, 10), 0u);
  p.setColor(Color::CLEAR);
  p.fill();
  p.setColor(Color::WHITE);
  p.drawCircle(10, 10, 10);
  // Centre 10 and radius 10 just reach the image's edges, at x 20 and y 0.
  EXPECT_EQ(p.getPixel(20, 10), 0xffffffffu);
  EXPECT_EQ(p.getPixel(10, 0), 0xffffffffu);
  EXPECT_EQ(p.getPixel(10, 10), 0u);
  // Shapes reaching outside the image are clipped.
  p.fillCircle(0, 0, 1000000);
  p.drawLine(-100000, 5, 100000, 5);
  EXPECT_EQ(p.getPixel(20, 20), 0xffffffffu);
}

TEST(PixmapPngTest, EncodeDecodeRoundTrip) {
  Pixmap p(3, 2);
  // The partly transparent colour must survive both blending onto an empty pixel and the PNG round
  // trip unchanged.
  p.drawPixel(0, 0, 0x11223344);
  p.drawPixel(2, 1, 0xaabbccff);
  std::vector<uint8_t> png = p.encodePng();
  Pixmap::Size size = Pixmap::readPngSize(png);
  EXPECT_EQ(size.width, 3);
  EXPECT_EQ(size.height, 2);
  Pixmap back = Pixmap::decodePng(png, "round.png");
  EXPECT_EQ(back.getPixel(0, 0), 0x11223344u);
  EXPECT_EQ(back.getPixel(2, 1), 0xaabbccffu);
}

TEST(PixmapPngTest, HighlyCompressedLargeImagesStillDecode) {
  // A single colour makes about 8 MB of pixels pack into a very small file, and such a ratio must
  // not be taken for a broken image.
  Pixmap big(2048, 1024);
  big.setColor(Color::fromRgba8888(0x12345678));
  big.fill();
  std::vector<uint8_t> png = big.encodePng();
  Pixmap back = Pixmap::decodePng(png, "big.png");
  EXPECT_EQ(back.getPixel(2047, 1023), 0x12345678u);
  EXPECT_THROW(Pixmap(9000, 9000), ImageError) << "beyond the area limit";
}

std::vector<uint8_t> withHeaderSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  // A PNG has an 8-byte signature, then the header chunk's length and type at 4 bytes each, so
  // width starts at byte 16 and height at 20. Both are big-endian: 16000 is written as 00 00 3E
  // 80.
  put(16, width);
  put(20, height);
  return png;
}

TEST(PixmapPngTest, BadFilesGiveAClearErrorNamingTheFile) {
  Pixmap p(16, 16);
  p.setColor(Color::RED);
  p.fill();
  std::vector<uint8_t> good = p.encodePng();

  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  std::vector<uint8_t> absurd = withHeaderSize(good, 1u << 30, 1u << 30);
  std::vector<uint8_t> tooLargeForItsBytes = withHeaderSize(good, 16000, 16000);
  std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  std::vector<uint8_t> empty;
  // Ends right after the size, before the bit depth and colour type.
  std::vector<uint8_t> cutInTheHeader(good.begin(), good.begin() + 24);
  for (const auto* bytes : {&truncated, &absurd, &tooLargeForItsBytes, &notPng, &empty, &cutInTheHeader}) {
    try {
      Pixmap::decodePng(*bytes, "pack1/broken.png");
      // Reached only when decoding did not throw. An exception of another type escapes the catch
      // and fails the test too.
      ADD_FAILURE() << "decoded a broken file";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find("pack1/broken.png"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Pixmap::readPngSize(notPng), ImageError);
  // The header alone is enough to read a size.
  std::vector<uint8_t> header(good.begin(), good.begin() + 33);
  // These 33 bytes are the signature (8) and the complete header chunk: length 4, type 4, data 13
  // and checksum 4.
  EXPECT_EQ(Pixmap::readPngSize(header).width, 16);
}

}  // namespace
}  // namespace fw

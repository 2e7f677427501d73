/*
 * Reads the system font file into memory on each call and hands the bytes to a FreeType generator
 * for rendering.
 */
#include "glyphs/DejaVuSans.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/graphics/FreeTypeFontGenerator.h"

namespace fw::test {

std::shared_ptr<BitmapFont> dejaVuSans(int size) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  // A file that cannot be opened gives an empty vector here, not an exception.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FreeTypeFontGenerator generator(bytes, "DejaVuSans.ttf");
  FontParameters params;
  params.size = size;
  return generator.generateFont(params);
}

}  // namespace fw::test

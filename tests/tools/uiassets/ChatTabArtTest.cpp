#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TexturePainter.h"
#include "UiTextureSpecs.h"

namespace velmar::uiassets {
namespace {

const UiTextureSpec* specFor(const std::string& file) {
  for (const UiTextureSpec& spec : uiTextureSpecs()) {
    if (file == spec.file) return &spec;
  }
  return nullptr;
}

// Pixels of the pictogram: the near-white ink on the button.
std::vector<bool> ink(const fw::Pixmap& p) {
  std::vector<bool> out;
  for (int y = 0; y < p.getHeight(); ++y) {
    for (int x = 0; x < p.getWidth(); ++x) {
      const uint32_t rgba = p.getPixel(x, y);
      out.push_back(((rgba >> 24) & 0xFF) > 200 && ((rgba >> 16) & 0xFF) > 200 && ((rgba >> 8) & 0xFF) > 200);
    }
  }
  return out;
}

int differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

// Each chat tab shows its channel by its picture alone: the six pictures
// differ from each other, and a tab keeps its picture when it is chosen.
TEST(ChatTabArt, EveryChannelHasAPictogramOfItsOwnInBothLooks) {
  const char* const channels[] = {"public", "private", "guild", "global", "trade", "party"};
  std::vector<std::vector<bool>> idle;
  for (const char* channel : channels) {
    const std::string stem = std::string("pack1/tile_button_chat-") + channel;
    const UiTextureSpec* idleSpec = specFor(stem + "_idle_175.png");
    const UiTextureSpec* activeSpec = specFor(stem + "_active_175.png");
    ASSERT_TRUE(idleSpec && activeSpec) << channel;
    idle.push_back(ink(TexturePainter::paint(*idleSpec)));
    EXPECT_EQ(differing(idle.back(), ink(TexturePainter::paint(*activeSpec))), 0) << channel;
  }
  const int minimum = 64 * 64 / 25;  // four per cent of the button
  for (size_t a = 0; a < idle.size(); ++a) {
    for (size_t b = a + 1; b < idle.size(); ++b) {
      EXPECT_GE(differing(idle[a], idle[b]), minimum) << channels[a] << " and " << channels[b] << " look alike";
    }
  }
}

}  // namespace
}  // namespace velmar::uiassets

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TexturePainter.h"
#include "UiTextureSpecs.h"

namespace velmar::uiassets {
namespace {

// The table's rows by key: the cells in the header's language order.
std::map<std::string, std::vector<std::string>> readTable() {
  std::ifstream in(VELMAR_TRANSLATIONS_TSV);
  std::map<std::string, std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    const std::string key = cells.front();
    cells.erase(cells.begin());
    rows[key] = cells;
  }
  return rows;
}

// The M key and the window it opens say what that window is.
TEST(FrontEndTexts, TheWorldMapIsCalledTheWorldMapInEveryLanguage) {
  const auto rows = readTable();
  const std::pair<const char*, const char*> cases[] = {{"id_minimap", "World Map"},
                                                       {"id_action_open_minimap", "Open World Map"}};
  for (auto [key, english] : cases) {
    ASSERT_TRUE(rows.count(key)) << key;
    const std::vector<std::string>& cells = rows.at(key);
    ASSERT_EQ(cells.size(), 7u) << key;
    EXPECT_EQ(cells[0], english);
    for (size_t i = 1; i < cells.size(); ++i) {
      EXPECT_FALSE(cells[i].empty()) << key << " language " << i;
      EXPECT_EQ(cells[i].find("Mini"), std::string::npos) << key << ": " << cells[i];
    }
  }
}

// The four vocation cards (warrior male, female, wizard male, female) share
// two descriptions, so each picture must tell its card apart by itself.
TEST(FrontEndArt, EachVocationCardShowsAPictureOfItsOwn) {
  const UiTextureSpec* spec = nullptr;
  for (const UiTextureSpec& s : uiTextureSpecs()) {
    if (std::string(s.file) == "pack1/backdrop_sprites_125.png") spec = &s;
  }
  ASSERT_NE(spec, nullptr);
  const fw::Pixmap sheet = TexturePainter::paint(*spec);
  constexpr int kCell = 118;
  auto differing = [&](int a, int b) {
    int n = 0;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        // Brightness only, so the cards' own shades do not count.
        auto bright = [&](int cell) {
          const uint32_t c = sheet.getPixel(cell * kCell + x, y);
          return ((c >> 24) & 0xFF) + ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) > 450;
        };
        n += bright(a) != bright(b) ? 1 : 0;
      }
    }
    return n;
  };
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) EXPECT_GE(differing(a, b), 150) << "cards " << a << " and " << b;
  }
}

}  // namespace
}  // namespace velmar::uiassets

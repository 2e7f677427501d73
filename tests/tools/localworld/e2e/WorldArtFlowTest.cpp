/*
 * Walks a player through the local world in a rendered window and checks, pixel by pixel, that the
 * screenshots show the generated art. ContentTiles reads the sheets and composes what a bare stack
 * of sprites should look like; the fixture cuts the same tile out of a screenshot, aligns the two
 * and counts the pixels that differ. On a quiet tile that count must be tiny, while on the
 * player's tile the differing pixels are the figure itself. Each check waits some frames before
 * its shot, and the position it then uses is valid only while the player stands still.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "LocalMap.h"
#include "LocalNpc.h"
#include "LocalTradePartner.h"
#include "LocalWorld.h"
#include "LocalWorldFlow.h"
#include "WorldArtIds.h"
#include "framework/core/XmlElement.h"
#include "framework/core/XmlReader.h"
#include "gl/GlTestContext.h"
#include "render/PlayerAvatar.h"
#include "windows/DragTolerantClickListener.h"

namespace velmar::e2e {
namespace {

using localworld::LocalMap;
namespace fs = std::filesystem;

constexpr int kTile = worldart::kTile;
// A channel may be this far off (blending rounds differently per driver).
constexpr int kChannelTolerance = 24;

// Pixels are packed with red in the top byte and alpha in the lowest, and alpha is left out. The
// worst channel counts, not the sum: 0x102030FF against 0x142A30FF differs by 4, 10 and 0, so the
// result is 10.
int channelDelta(uint32_t a, uint32_t b) {
  int worst = 0;
  // The bytes become int before the subtraction, because an unsigned difference would wrap round
  // instead of going negative.
  for (int shift : {24, 16, 8}) worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

// What a tile looks like when nothing but its own sprites lies on it: the
// first frame of each sprite of the stack, straight from the generated
// sheets the local world serves.
class ContentTiles {
 public:
  // Builds two tables that pixel() joins: a static's id leads to the id of its first frame, and a
  // frame's id leads to a sheet and a corner on it. The pack's XML must have both an images and a
  // statics section.
  ContentTiles() {
    const fs::path pack = localworld::defaultContent() / ("pack" + std::to_string(worldart::kPack));
    const std::string name = std::to_string(worldart::kPack) + ".xml";
    std::ifstream in(pack / name);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto root = fw::XmlReader::parse(text);
    for (const fw::XmlElement* texture : root->getChildByName("images")->getChildrenByName("texture")) {
      const std::string file = texture->getAttribute("file");
      // Several texture elements may name the same file, so each sheet is decoded once and shared
      // through its name.
      if (!sheets_.count(file)) {
        std::ifstream png(pack / file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
        sheets_.emplace(file, fw::Pixmap::decodePng(bytes, file));
      }
      for (const fw::XmlElement* t : texture->getChildrenByName("t")) {
        // The attribute holds the cell's corner in sheet pixels as "x,y": "64,32" gives x 64 and y
        // 32.
        const std::string p = t->getAttribute("p");
        Cell cell{file, std::stoi(p.substr(0, p.find(','))), std::stoi(p.substr(p.find(',') + 1))};
        cells_[t->getIntAttribute("id")] = cell;
      }
    }
    for (const fw::XmlElement* x : root->getChildByName("statics")->getChildrenByName("x")) {
      const fw::XmlElement* first = x->getChildByName("a")->getChildrenByName("f").front();
      // The map's stacks hold ids as worldart::id makes them, so the bare number from the XML is
      // converted before it becomes a key.
      const int id = worldart::id(x->getIntAttribute("si"));
      firstFrame_[id] = first->getIntAttribute("id");
      // A light or a second frame is enough to make a sprite restless, since a screenshot then
      // can't be predicted from the first frame alone.
      if (x->getChildrenByName("light").size() > 0 || x->getChildByName("a")->getChildrenByName("f").size() > 1) {
        restless_.insert(id);
      }
    }
  }

  // Lit or animated: drawn differently from moment to moment.
  bool isRestless(int sprite) const { return restless_.count(sprite) > 0; }

  // Blends the stack from its first sprite to its last over opaque black, so the order of the
  // stack matters. A channel of 200 at alpha 128 over 100 gives about 100.4 + 49.8, stored as 150.
  // A sprite the content doesn't define makes at() throw.
  uint32_t pixel(const std::vector<int>& stack, int x, int y) const {
    uint32_t out = 0x000000FFu;
    for (int sprite : stack) {
      const Cell& cell = cells_.at(firstFrame_.at(sprite));
      const uint32_t src = sheets_.at(cell.file).getPixel(cell.x + x, cell.y + y);
      const float a = static_cast<float>(src & 0xFF) / 255.0f;
      // The result is kept opaque, so the next sprite can be blended over it without regard to the
      // alpha below.
      uint32_t mixed = 0xFF;
      for (int shift : {24, 16, 8}) {
        const float v = static_cast<float>((src >> shift) & 0xFF) * a + static_cast<float>((out >> shift) & 0xFF) * (1 - a);
        mixed |= static_cast<uint32_t>(v + 0.5f) << shift;
      }
      out = mixed;
    }
    return out;
  }

 private:
  struct Cell {
    std::string file;
    int x = 0;
    int y = 0;
  };
  std::map<std::string, fw::Pixmap> sheets_;
  std::map<int, Cell> cells_;
  // Static id to frame id; the frame id is then a key of cells_.
  std::map<int, int> firstFrame_;
  std::set<int> restless_;
};

// GoogleTest makes a new fixture for each test, so content_ is read afresh each time and the tests
// share no state through it.
class WorldArtFlow : public LocalWorldFlow {
 protected:
  // The whole window as last drawn, kept among the shots as `name`.
  fw::Pixmap window(WindowDriver& driver, const std::string& name) {
    return test::loadPng(driver.screenshot(flow_ + "-" + name).string());
  }

  // The window's pixels of a world tile (top-left first), shifted by
  // (dx, dy): the projected centre may round to a neighbouring pixel.
  static fw::Pixmap tile(WindowDriver& driver, const fw::Pixmap& shot, const TilePosition& at, int dx = 0, int dy = 0) {
    // A tile that isn't on the screen comes back as this untouched pixmap, which still has the
    // full tile size, so callers can index it without a check.
    fw::Pixmap out(kTile, kTile);
    const std::optional<SDL_Point> centre = driver.tileOnScreen(at);
    if (!centre) return out;
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) {
        // Half a tile back from the centre is the tile's top-left corner, to which the shift is
        // added.
        out.drawPixel(x, y, shot.getPixel(centre->x - kTile / 2 + x + dx, centre->y - kTile / 2 + y + dy));
      }
    }
    return out;
  }

  // The drawn tile at the shift that matches its own sprites best, and the
  // number of pixels that still differ from them.
  std::pair<fw::Pixmap, int> aligned(WindowDriver& driver, const fw::Pixmap& shot, const TilePosition& at) const {
    const std::vector<int> stack = LocalMap::standard().tileAt(at.getX(), at.getY());
    // The starting count is one more than a tile has pixels, so even a tile that is wrong
    // throughout beats the 1 by 1 placeholder and the result has tile size. Of the nine shifts
    // tried, the first with the lowest count wins.
    std::pair<fw::Pixmap, int> best{fw::Pixmap(1, 1), kTile * kTile + 1};
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        fw::Pixmap drawn = tile(driver, shot, at, dx, dy);
        int wrong = 0;
        for (int py = 0; py < kTile; ++py) {
          // Each comparison adds 0 or 1, so `wrong` counts pixels and not how far off they are.
          for (int px = 0; px < kTile; ++px) wrong += channelDelta(drawn.getPixel(px, py), content_.pixel(stack, px, py)) > kChannelTolerance;
        }
        if (wrong < best.second) best = {std::move(drawn), wrong};
      }
    }
    return best;
  }

  // Pixels of a tile that its own sprites do not explain: what stands on it.
  std::vector<bool> figureOn(WindowDriver& driver, const fw::Pixmap& shot, const TilePosition& at) const {
    const std::vector<int> stack = LocalMap::standard().tileAt(at.getX(), at.getY());
    // The best shift is found from the ground the figure leaves uncovered. A wrong shift would
    // make the edges in the ground look like parts of the figure.
    const fw::Pixmap drawn = aligned(driver, shot, at).first;
    std::vector<bool> mask(static_cast<size_t>(kTile * kTile));
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) {
        // The limit of 40 is wider than kChannelTolerance, so a pixel that is merely blended a
        // little differently doesn't join the figure.
        mask[static_cast<size_t>(y * kTile + x)] = channelDelta(drawn.getPixel(x, y), content_.pixel(stack, x, y)) > 40;
      }
    }
    return mask;
  }
  static int count(const std::vector<bool>& mask) { return static_cast<int>(std::count(mask.begin(), mask.end(), true)); }
  // Column x moves to kTile - 1 - x within its row, so the first column becomes the last.
  static std::vector<bool> mirrored(const std::vector<bool>& mask) {
    std::vector<bool> out(mask.size());
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) out[static_cast<size_t>(y * kTile + kTile - 1 - x)] = mask[static_cast<size_t>(y * kTile + x)];
    }
    return out;
  }
  // Shared pixels over pixels of either, 0..1.
  static float overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    // Both masks must have the same size, as the index runs over the first. With 80 shared pixels
    // and 100 set in either, the overlap is 0.8; two empty masks count as equal.
    int both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      both += a[i] && b[i];
      either += a[i] || b[i];
    }
    return either == 0 ? 1.0f : static_cast<float>(both) / static_cast<float>(either);
  }

  // Every tile near the player that only its own sprites cover, compared with
  // the generated sheets: no creature, figure, bar, label or light near it.
  ::testing::AssertionResult showsTheContentAround(WindowDriver& driver, const std::string& checkpoint) {
    driver.waitFrames(20);
    const fw::Pixmap shot = window(driver, checkpoint);
    const TilePosition me = player(driver);
    const std::optional<SDL_Point> a = driver.tileOnScreen(me), b = driver.tileOnScreen(TilePosition(me.getX() + 1, me.getY(), me.getFloor()));
    // Neighbouring tiles must have centres one tile width apart, give or take a pixel of rounding.
    // At another scale a screen pixel would not match a sheet pixel, and each comparison below
    // would be meaningless.
    if (!a || !b || std::abs(b->x - a->x - kTile) > 1) return ::testing::AssertionFailure() << "the world is not drawn at one pixel a pixel";
    std::vector<TilePosition> busy{me, TilePosition(97, 98, kFloor), TilePosition(104, 103, kFloor),
                                   TilePosition(localworld::LocalNpc::kX, localworld::LocalNpc::kY, kFloor),
                                   TilePosition(localworld::LocalTradePartner::kX, localworld::LocalTradePartner::kY, kFloor)};
    // The whole map is searched for restless sprites, not just the part compared below, because
    // one just outside that part can still affect tiles inside it.
    const LocalMap map = LocalMap::standard();
    for (int y = map.originY(); y < map.originY() + map.height(); ++y) {
      for (int x = map.originX(); x < map.originX() + map.width(); ++x) {
        for (int sprite : map.tileAt(x, y)) {
          if (content_.isRestless(sprite)) busy.emplace_back(x, y, kFloor);
        }
      }
    }
    int compared = 0;
    std::string failures;
    // Looks at 11 by 9 tiles with the player in the middle, at most 99 before the busy ones drop
    // out.
    for (int y = me.getY() - 4; y <= me.getY() + 4; ++y) {
      for (int x = me.getX() - 5; x <= me.getX() + 5; ++x) {
        bool quiet = true;
        // A busy spot rules out the 5 by 5 block around it. With one at (100, 100), the tile (102,
        // 102) is skipped, but (103, 100) is compared because it is 3 away on one axis.
        for (const TilePosition& p : busy) quiet = quiet && (std::abs(p.getX() - x) > 2 || std::abs(p.getY() - y) > 2);
        if (!quiet) continue;
        const std::vector<int> stack = map.tileAt(x, y);
        if (stack.empty()) continue;
        const int wrong = aligned(driver, shot, TilePosition(x, y, kFloor)).second;
        ++compared;
        // Up to two per cent of the pixels may differ. If kTile is 32, that is 1024 / 50 = 20
        // pixels, and 21 is a failure.
        if (wrong > kTile * kTile / 50) {
          failures.append(" ").append(std::to_string(x)).append(",").append(std::to_string(y));
          failures.append(":").append(std::to_string(wrong));
        }
      }
    }
    // Without a minimum, a view in which nearly everything was skipped would pass after comparing
    // almost nothing.
    if (compared < 10) return ::testing::AssertionFailure() << checkpoint << ": only " << compared << " quiet tiles to compare";
    if (!failures.empty()) return ::testing::AssertionFailure() << checkpoint << ": tiles unlike the content:" << failures;
    return ::testing::AssertionSuccess() << compared << " tiles";
  }

  ContentTiles content_;
};

TEST_F(WorldArtFlow, TheWorldShowsTheGeneratedGroundAtTheStartAndInsideEveryHut) {
  // A failed ASSERT inside the lambda leaves the lambda only. It still stops the walk there, so
  // later checkpoints aren't compared from the wrong place.
  play("world", [&](WindowDriver& driver) {
    EXPECT_TRUE(showsTheContentAround(driver, "start"));
    // West along the path and in at the western hut's door.
    ASSERT_TRUE(walkTo(driver, TilePosition(92, 100, kFloor)));
    ASSERT_TRUE(walkTo(driver, TilePosition(87, 98, kFloor)));
    EXPECT_TRUE(showsTheContentAround(driver, "western-hut"));
    // Out again and in at the southern hut's door.
    ASSERT_TRUE(walkTo(driver, TilePosition(88, 101, kFloor)));
    ASSERT_TRUE(walkTo(driver, TilePosition(88, 105, kFloor)));
    EXPECT_TRUE(showsTheContentAround(driver, "southern-hut"));
    // Back to the path, past the signpost and into the eastern hut.
    ASSERT_TRUE(walkTo(driver, TilePosition(88, 101, kFloor)));
    ASSERT_TRUE(walkTo(driver, TilePosition(96, 101, kFloor)));
    ASSERT_TRUE(walkTo(driver, TilePosition(104, 101, kFloor)));
    ASSERT_TRUE(walkTo(driver, TilePosition(112, 100, kFloor)));
    ASSERT_TRUE(walkTo(driver, TilePosition(112, 103, kFloor)));
    EXPECT_TRUE(showsTheContentAround(driver, "eastern-hut"));
  });
}

TEST_F(WorldArtFlow, ThePlayersFigureStandsOnItsTileAndFacesTheWayItLastWalked) {
  play("figure", [&](WindowDriver& driver) {
    auto figure = [&](const std::string& name) {
      driver.waitFrames(20);
      const fw::Pixmap shot = window(driver, name);
      return figureOn(driver, shot, player(driver));
    };
    const std::vector<bool> down = figure("facing-down");
    EXPECT_GT(count(down), kTile * kTile / 10) << "the figure covers its tile";
    // Each step ends on another tile than the one before, yet the views stay comparable:
    // figureOn() takes away the sprites of the tile the player is on at that moment.
    ASSERT_TRUE(step(driver, SDLK_a, TilePosition(kStartX - 1, kStartY, kFloor)));
    const std::vector<bool> left = figure("facing-left");
    ASSERT_TRUE(step(driver, SDLK_d, TilePosition(kStartX, kStartY, kFloor)));
    const std::vector<bool> right = figure("facing-right");
    ASSERT_TRUE(step(driver, SDLK_w, TilePosition(kStartX, kStartY - 1, kFloor)));
    const std::vector<bool> up = figure("facing-up");

    EXPECT_GT(count(left), kTile * kTile / 10);
    EXPECT_GT(count(up), kTile * kTile / 10);
    // Left is right mirrored, and neither is the front view.
    EXPECT_GT(overlap(mirrored(left), right), 0.85f);
    // This guards the mirror check above: a symmetric figure would pass that one even if it never
    // turned.
    EXPECT_LT(overlap(left, right), 0.85f) << "a side view is not symmetric";
    EXPECT_LT(overlap(down, right), 0.85f);
    EXPECT_TRUE(game(driver)->avatar().getLookType() == worldart::outfit::kLayeredLook);
  });
}

// What the tailor sells is what the figure then wears: the same view of the
// figure before and after a pick differs.
TEST_F(WorldArtFlow, APickAtTheTailorChangesThePlayersFigure) {
  play("dressing", [&](WindowDriver& driver) {
    const TilePosition below(kStartX, kStartY - 4, kFloor);
    // Unlike the figure in the test above, this returns the drawn pixels and not a mask, so a
    // change of colour within the same outline is seen too. It looks at one fixed tile, which
    // keeps the ground the same in both shots.
    auto figure = [&](const std::string& name) {
      driver.waitFrames(20);
      const fw::Pixmap shot = window(driver, name);
      return aligned(driver, shot, below).first;
    };
    // Four single steps, each confirmed before the next key, leave the player on `below` facing
    // up.
    for (int y = kStartY - 1; y >= kStartY - 4; --y) ASSERT_TRUE(step(driver, SDLK_w, TilePosition(kStartX, y, kFloor)));
    const fw::Pixmap before = figure("before");
    // Here the shop's title is the sign of success, so the key is pressed directly and not through
    // step(), which expects an arrival on a given tile.
    driver.pressKey(SDLK_w);  // onto the mark
    ASSERT_TRUE(driver.waitUntil([&] { return driver.findByText("Tailor") != nullptr; })) << "the shop opens";
    driver.waitFrames(30);
    ASSERT_TRUE(driver.click(driver.findByText("Body")));
    driver.waitFrames(20);
    // The offers are recognised by their kind of click listener, so the body tab has to be open
    // before they are collected.
    const std::vector<fw::Actor*> offers = actorsListeningWith<DragTolerantClickListener>(driver);
    ASSERT_FALSE(offers.empty()) << "the body tab's offers";
    ASSERT_TRUE(driver.click(offers.back()));
    driver.waitFrames(20);
    ASSERT_TRUE(driver.click(driver.findByText("Save")));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.findByText("Tailor") == nullptr; })) << "leaving closes the shop";
    // Leaving puts the player back before the mark; away and back, arriving
    // the same way as before.
    ASSERT_TRUE(driver.waitUntil([&] { return player(driver) == below && !game(driver)->isGliding(); }));
    // One step down and one up make the figure face up again. Without them a mere change of
    // direction could be taken for new clothes.
    ASSERT_TRUE(step(driver, SDLK_s, TilePosition(kStartX, kStartY - 3, kFloor)));
    ASSERT_TRUE(step(driver, SDLK_w, below));
    const fw::Pixmap after = figure("after");
    int changed = 0;
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) changed += channelDelta(before.getPixel(x, y), after.getPixel(x, y)) > 40;
    }
    EXPECT_GT(changed, kTile * kTile / 50) << "the new body shows";
  });
}

}  // namespace
}  // namespace velmar::e2e

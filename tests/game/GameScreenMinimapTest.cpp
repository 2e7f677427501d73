/*
 * Sends a position map from the fake server to the real HUD, reads the painted minimap back by
 * pixel, then enters the world again to see that the cells were saved. The tile loader and the HUD
 * factory must be in place before enterWorld(), since the colours come from the generated sprites
 * and the HUD is built with the screen. The screen owns that HUD; shown merely points to it.
 */
#include <filesystem>
#include <memory>

#include "GameScreenLoopback.h"
#include "assets/Assets.h"
#include "assets/TileLoader.h"
#include "framework/graphics/AssetManager.h"
#include "hud/frame/GameUI.h"
#include "hud/frame/HudHost.h"
#include "hud/map/MinimapPalette.h"
#include "hud/map/MinimapPanel.h"
#include "packgen/PackGenerator.h"

namespace velmar::gametest {
namespace {

class QuietHudHost : public HudHost {
 public:
  void showMainMenu() override {}
  void resizeCurrentScreen() override {}
};

// The real HUD over loopback, with a tile catalogue whose sprite 2560 + n
// has minimap colour n (n below 12).
class GameScreenMinimap : public GameScreenLoopback {
 protected:
  GameScreenMinimap() {
    packgen::PackGenOptions options;
    options.packs = {10};
    options.auras = 0;
    options.spritesPerSection = 12;
    packgen::PackGenerator(options).write(app.localRoot() / "VELMAR");
    tiles = std::make_shared<TileLoader>(manager, (app.localRoot() / "VELMAR").string());
    tiles->load();
    Assets::setTileLoader(tiles);
    realHud = [this](GameHudContext& c) -> std::unique_ptr<GameUiPort> {
      auto built = std::make_unique<GameUI>(c.stage, hudHost, &c.client, c.settings, c.world, c.avatar);
      shown = built.get();
      return built;
    };
  }
  // The loader is set for the whole process, so it is taken out again before the next test.
  ~GameScreenMinimap() override { Assets::setTileLoader(nullptr); }

  uint32_t minimapCell(int x, int y) const {
    // Tiles are 2 pixels apart and the view starts 20 tiles left of and above (100, 100): tile
    // (105, 100) is read at pixel (50, 40).
    return shown->minimap()->pixmap().getPixel(2 * (x - 100 + 20), 2 * (y - 100 + 20));
  }

  fw::AssetManager manager{[](const std::string& key) { return fw::Application::current().getFiles().absolute(key); }};
  std::shared_ptr<TileLoader> tiles;
  QuietHudHost hudHost;
  GameUI* shown = nullptr;
};

TEST_F(GameScreenMinimap, ServerPositionMapsArePaintedAndComeBackFromTheFile) {
  auto connection = enterWorld();
  ASSERT_NE(connection, nullptr);
  ASSERT_NE(shown, nullptr);
  const std::vector<mapgen::PositionEntry> entries{
      {105, 100, 7, 2560 + 2}, {95, 110, 7, 2560 + 7}, {110, 90, 7, 2560 + 10}, {101, 101, 6, 2560 + 3}, {90, 90, 7, 0}};
  ::testing::internal::CaptureStdout();
  for (const Bytes& chunk : mapgen::positionMapChunks(mapgen::positionMap(entries), 16)) {
    connection->send(mapgen::payloadOf({chunk}));
  }
  const bool merged = waitFor([&] { return shown->minimap()->explorationMap().size() == 5u; });
  for (int i = 0; i < 3; ++i) app.frame();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // Asserted only now: a failure before GetCapturedStdout() would end the test with the output
  // still captured.
  ASSERT_TRUE(merged);
  EXPECT_NE(printed.find("[Minimap] server sent 5 tile(s), 5 new to this device"), std::string::npos) << printed;
  EXPECT_EQ(minimapCell(105, 100), MinimapPalette::colour(2));
  EXPECT_EQ(minimapCell(95, 110), MinimapPalette::colour(7));
  EXPECT_EQ(minimapCell(110, 90), MinimapPalette::colour(10));
  // This entry is on floor 6, so it counts among the five but isn't painted on floor 7.
  EXPECT_EQ(minimapCell(101, 101), MinimapPalette::colour(0)) << "another floor";
  EXPECT_EQ(shown->minimap()->explorationMap().indexAt(90, 90, 7), 0) << "sprite 0 is explored, black";

  // Leaving and entering again: the new HUD reads what the old one saved.
  connection->close();
  ASSERT_TRUE(waitFor([&] { return game.mainMenus == 1; }));
  shown = nullptr;
  auto again = enterWorld();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(shown, nullptr);
  // The server sends no position map on this visit, so the five cells come from the file.
  EXPECT_EQ(shown->minimap()->explorationMap().size(), 5u);
  EXPECT_EQ(minimapCell(105, 100), MinimapPalette::colour(2));
  EXPECT_EQ(minimapCell(110, 90), MinimapPalette::colour(10));
}

}  // namespace
}  // namespace velmar::gametest

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestApplication.h"
#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Stage.h"
#include "game/TileMenu.h"
#include "gl/GlTestContext.h"
#include "world/Creature.h"

namespace velmar {
namespace {

using velmar::test::GlTestContext;

constexpr int kTolerance = 8;
constexpr float kTileSize = 64;

struct Screen {
  const char* name;
  fw::ApplicationType type;
  int width, height;
};

// The menu of a tile near the right edge offering all four buttons (take,
// go, look, talk to the player standing there), faded in; the generated
// internal files give the button faces and the tile's frame.
fw::Pixmap openMenuNearRightEdge(const Screen& screen) {
  GlTestContext::shared();
  velmar::test::TestApplication app(screen.type, screen.width, screen.height);
  std::filesystem::copy(VELMAR_GAME_ASSETS_DIR, app.internalRoot(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  ClientSettings settings{ClientConfig()};
  Assets::resetForTesting();
  Assets::queueUiTextures(settings);
  Assets::completeLoad(settings);

  auto viewport = std::make_shared<fw::ScreenViewport>();
  viewport->update(screen.width, screen.height, true);
  fw::Stage stage(viewport);
  TileMenu menu(stage, TileMenu::Actions{});
  const TilePosition tile(120, 100, 7);
  Creature player(9, 1, "Ann", 1, 2, tile, static_cast<int>(kTileSize), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
  // The tile's centre half a tile in from the right edge, a third of the way up.
  const float centreX = static_cast<float>(screen.width) - kTileSize / 2;
  const float centreY = static_cast<float>(screen.height) / 3;
  menu.open(tile, true, true, true, &player, centreX, centreY, kTileSize);
  for (int i = 0; i < 20; ++i) stage.act(1.0f / 60);

  fw::GlContext::clear(0.2f, 0.25f, 0.3f, 1);
  stage.draw();
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, screen.width, screen.height);
  stage.dispose();
  Assets::disposeAll();
  Assets::resetForTesting();
  return pixels;
}

TEST(TileMenuGolden, FourButtonsShiftedInFromTheRightEdge) {
  const Screen screens[] = {
      {"desktop", fw::ApplicationType::Desktop, 800, 500},
      {"phone_portrait", fw::ApplicationType::iOS, 450, 800},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(velmar::test::matchesGolden(openMenuNearRightEdge(s),
                                            std::string(VELMAR_GAME_GOLDEN_DIR) + "/tile_menu_" + s.name + ".png",
                                            kTolerance));
  }
}

}  // namespace
}  // namespace velmar

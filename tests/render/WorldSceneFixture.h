#pragma once

#include <memory>

#include "RenderFixture.h"
#include "framework/core/Clock.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ScalingViewport.h"
#include "render/CreaturePass.h"
#include "render/FloatingTextLayer.h"
#include "render/PlayerAvatar.h"
#include "render/ScreenOverlays.h"
#include "render/WorldPass.h"
#include "world/CreaturePassPools.h"
#include "world/NavigationState.h"
#include "world/WalkState.h"
#include "world/WorldState.h"

namespace velmar::test {

// The world pass over the figure and world packs with the generated UI
// textures (arrow, path dot, status icons) in the catalogue: the player on
// (100, 100, 7) under a y-down camera on its tile, a viewport of the given
// size, a manual clock.
class WorldSceneFixture : public RenderFixture {
 protected:
  // A world size (touch layout: the screen is filled, scaled) or none: the
  // window's size at scale 1.
  explicit WorldSceneFixture(bool mobile = false, int width = 640, int height = 448, float worldWidth = 0,
                             float worldHeight = 0);
  ~WorldSceneFixture() override;

  static constexpr int kTile = 64;
  // The tile's ground and any more sprite ids on it.
  void setTile(int x, int y, std::initializer_list<int> ids);
  // The camera centre on the player's tile (tile units), as the screen puts it.
  void centreOnPlayer(float offsetX = 0, float offsetY = 0);
  Creature& addCreature(int id, int x, int y, int lookType);
  // One pass into the batch at the clock.
  void drawPass(fw::Batch& batch, float delta, float clockSeconds, bool inputBlocked = false);

  fw::ManualClock clock{1'000'000, 5'000'000'000};
  fw::ScopedClockOverride clockOverride{clock};
  WorldState world;
  NavigationState navigation;
  WalkState walk;
  PlayerAvatar avatar{settings()};
  std::shared_ptr<fw::OrthographicCamera> camera = std::make_shared<fw::OrthographicCamera>();
  std::unique_ptr<fw::ScalingViewport> viewport;
  fw::OrthographicCamera screenCamera;
  CreaturePassPools pools;
  CreaturePass creatures{world, pools, avatar, settings()};
  ScreenOverlays overlays{7};
  // With the catalogue's UI font, when it has one.
  std::unique_ptr<FloatingTextLayer> texts;
  std::unique_ptr<WorldPass> pass;
  int width_, height_;
};

}  // namespace velmar::test

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/GameHudContext.h"

namespace fw {
class Batch;
class Stage;
}  // namespace fw

namespace velmar {

class CreatureAnimationLookup;
class GameMenuPresenter;
class GameScreenRequests;
class SpriteFlagLookup;

using GameMenuFactory = std::function<std::unique_ptr<GameMenuPresenter>(fw::Stage&)>;

// What a game screen is built with besides the client and the settings.
struct GameScreenOptions {
  // Null: requests go through the game client.
  GameScreenRequests* requests = nullptr;
  // The HUD, built once the stage exists; none until the HUD is built.
  GameHudFactory hud;
  // The menus on the screen's stage; none: the game menu overlay on it.
  GameMenuFactory menus;
  // The batch of the world and the stage; null: a new sprite batch.
  std::shared_ptr<fw::Batch> batch;
  // Clip lengths of the figures; null: the asset catalogue.
  const CreatureAnimationLookup* animations = nullptr;
  // Tile-sprite flags of the walking rules; null: the tile catalogue.
  const SpriteFlagLookup* spriteFlags = nullptr;
  // Seeds the weather particles; 0: a random seed.
  uint32_t weatherSeed = 0;
};

}  // namespace velmar

#pragma once

#include "core/TilePosition.h"
#include "framework/core/InputProcessor.h"

namespace velmar {

class ClientSettings;
class GameScreen;

// Pointer input on the map, behind the HUD stage in the screen's input
// multiplexer: a primary press becomes a tap (decided on the release tile:
// a creature is targeted, else the player walks there) or, moved past a
// threshold, a held direction that follows the finger; the secondary button
// opens the tile menu; any other button walks at once.
class MapTouchInput : public fw::InputAdapter {
 public:
  static constexpr float kMinDragPixels = 12.0f;
  static constexpr float kDragTileFraction = 0.35f;

  MapTouchInput(ClientSettings& settings, GameScreen& screen) : settings_(settings), screen_(screen) {}

  bool touchDown(int screenX, int screenY, int pointer, int button) override;
  bool touchDragged(int screenX, int screenY, int pointer) override;
  bool touchUp(int screenX, int screenY, int pointer, int button) override;

  // The map tile under a screen point, on the player's floor.
  TilePosition tileUnder(int screenX, int screenY) const;

 private:
  ClientSettings& settings_;
  GameScreen& screen_;
};

}  // namespace velmar

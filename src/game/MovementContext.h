#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/TilePosition.h"

namespace fw {
class Input;
class OrthographicCamera;
}  // namespace fw

namespace velmar {

class ClientSettings;
class GameScreenRequests;
class GameUiPort;
class PlayerAvatar;
class SpriteFlagLookup;
class WorldState;

// What the player's movement works on: the screen's world state, settings,
// figure, requests, world camera and key state, and a few hooks into the
// screen (the HUD appears after construction; the camera offsets change on
// resize). Every hook may be left empty: it then reports nothing, or its
// default.
struct MovementContext {
  WorldState& world;
  ClientSettings& settings;
  PlayerAvatar& avatar;
  GameScreenRequests& requests;
  fw::OrthographicCamera& camera;
  fw::Input& input;

  std::function<GameUiPort*()> hud{};
  std::function<bool()> outfitShopOpen{};
  // A game menu is on screen: no hotkey fires and the walk keys read as up.
  std::function<bool()> menuOpen{};
  std::function<float()> cameraOffsetX{};  // tiles; -2 unless given
  std::function<float()> cameraOffsetY{};  // tiles; 0 unless given
  std::function<void(const TilePosition&)> fillMissingCellsAround{};
  std::function<float()> clockSeconds{};
  std::function<void(const std::string&)> showTopMessage{};
  // Shows the NPC frame over a tile (whole tile in world pixels), or hides it.
  std::function<void(bool visible, float worldX, float worldY)> placeNpcTalkFrame{};
  // Monotonic milliseconds; fw::Time's nanosecond clock unless given.
  std::function<int64_t()> nowMillis{};
  // The tile catalogue's flags unless given.
  const SpriteFlagLookup* spriteFlags = nullptr;
};

}  // namespace velmar

#pragma once

#include <functional>
#include <memory>

namespace fw {
class Stage;
}

namespace velmar {

class ClientSettings;
class GameClient;
class GameScreenRequests;
class GameUiPort;
class HudWindowFactory;
class PlayerAvatar;
class WorldState;

// What the HUD is built from: the screen's stage, the connection, the world
// state it shows (ground items, creatures) and the player's figure.
struct GameHudContext {
  fw::Stage& stage;
  GameClient& client;
  GameScreenRequests& requests;
  ClientSettings& settings;
  WorldState& world;
  PlayerAvatar& avatar;
  // The touch layout of phones and tablets.
  bool mobile;
  // Makes the trade and crafting windows the HUD hosts.
  HudWindowFactory* windows = nullptr;
};

using GameHudFactory = std::function<std::unique_ptr<GameUiPort>(GameHudContext&)>;

}  // namespace velmar

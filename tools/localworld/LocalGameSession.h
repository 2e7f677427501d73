#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "AccountBook.h"
#include "LocalCraftingBench.h"
#include "LocalDepot.h"
#include "LocalFlock.h"
#include "LocalMap.h"
#include "LocalNpc.h"
#include "LocalOutfitShop.h"
#include "LocalPlayerKit.h"
#include "LocalTradePartner.h"
#include "mapgen/DictionaryGenerator.h"
#include "worldmap/StepResponder.h"

#include <memory>

namespace velmar::test {
class FakeGameConnection;
}

namespace velmar::localworld {

// One client's game connection to the local world: it signs the character
// in (or creates it), sends the world around the player and answers chat.
// Runs on the connection's reader thread, one frame at a time.
class LocalGameSession {
 public:
  LocalGameSession(const LocalMap& map, const mapgen::GeneratedDictionary& dictionary, AccountBook& accounts);

  void onFrame(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload);

  bool signedIn() const { return signedIn_; }

  // Where every character starts: the crossing of the paths.
  static constexpr int kStartX = 100;
  static constexpr int kStartY = 100;
  // The id the local world knows the player's own creature by.
  static constexpr int kPlayerCreatureId = 1;
  // The signpost's menu.
  static constexpr int kSignpostMenuId = 900;
  // The character sheet's menu.
  static constexpr int kCharacterMenuId = 901;
  // Footer choices of menu 0: the HUD's buttons, hotkeys and game menu rows.
  static constexpr int kHudMarketChoice = 12;
  static constexpr int kPremiumChoice = 13;
  static constexpr int kCharacterInfoChoice = 14;
  static constexpr int kSupportChoice = 15;
  static constexpr int kQuestsChoice = 18;
  static constexpr int kShopMarketChoice = 111;
  static constexpr int kInventoryChoice = 118;

 private:
  struct Credentials {
    std::string name;
    std::string password;
  };
  static Credentials readCredentials(const std::vector<uint8_t>& payload, size_t& offset);

  void onClientInformation(const std::vector<uint8_t>& payload);
  void onLogin(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload);
  void onLogout(test::FakeGameConnection& connection);
  void onCreate(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload);
  void onChat(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload);
  void enterWorld(test::FakeGameConnection& connection);
  void onLookTile(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload);
  void onLookCreature(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload);
  // The in-game windows' messages; false when none of them takes it.
  bool onWindowMessage(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload);
  void onMenuAnswer(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload);
  void onGameMenuChoice(test::FakeGameConnection& connection, int choice);
  static void showTopMessage(test::FakeGameConnection& connection, const std::string& text);
  void sendSignpostMenu(test::FakeGameConnection& connection);
  void lookAt(test::FakeGameConnection& connection, int creatureId);
  // Speech of a creature in view (170), which the client adds to the local chat.
  static void say(test::FakeGameConnection& connection, int creatureId, const std::string& text);
  // The id of whoever stands on a world position, 0 for nobody.
  int creatureAt(int x, int y) const;
  static int townsfolkAt(int x, int y);
  // Walkable and nobody standing there: where the player may step.
  bool isFree(int x, int y) const;
  void placeWanderers(test::FakeGameConnection& connection);
  void moveWanderers(test::FakeGameConnection& connection);

  const LocalMap& map_;
  const mapgen::GeneratedDictionary& dictionary_;
  AccountBook& accounts_;
  int viewWidth_ = 29;
  int viewHeight_ = 21;
  bool signedIn_ = false;
  std::string name_;
  // Walks the player over the map; its encoder codes every map part of the
  // connection, so the coded ranking stays the client's.
  std::unique_ptr<test::StepResponder> steps_;
  LocalFlock flock_;

  LocalPlayerKit kit_;
  LocalDepot depot_{kit_};
  LocalNpc npc_;
  LocalOutfitShop shop_;
  LocalCraftingBench bench_;
  LocalTradePartner trader_;
};

}  // namespace velmar::localworld

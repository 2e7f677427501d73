#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OfflineClientFixture.h"
#include "framework/graphics/AssetManager.h"
#include "framework/scene/Stage.h"
#include "hud/frame/GameUI.h"
#include "hud/frame/HudHost.h"
#include "hud/touch/MobileGameUI.h"
#include "render/PlayerAvatar.h"
#include "world/WorldState.h"

namespace velmar::test {

// Where the HUD sent the player.
class RecordingHudHost : public HudHost {
 public:
  void showMainMenu() override { ++mainMenus; }
  void resizeCurrentScreen() override { ++resizes; }
  int mainMenus = 0;
  int resizes = 0;
};

// An actor's place on the stage (y up).
struct ActorBounds {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ActorBounds&) const = default;
};

// The HUD on a headless application of a chosen type and size: the
// generated internal files loaded into the catalogue, a stage drawing into
// the recording batch and receiving the application's input, a recording
// host; tests may connect the client to the fake game server.
class HudFixture : public OfflineClientFixture {
 public:
  // drawingBatch, when given, is what the stage draws with (a GL batch for
  // pixel tests; a GL context must be current before the fixture is made);
  // else the recording batch.
  HudFixture(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1468, int height = 918,
             std::shared_ptr<fw::Batch> drawingBatch = nullptr);
  ~HudFixture();
  HudFixture(const HudFixture&) = delete;
  HudFixture& operator=(const HudFixture&) = delete;

  // Writes the generated graphics pack 10 (items and icons with si 0 to 3,
  // 32-pixel frames) and puts its item and icon loaders into the catalogue.
  void loadGeneratedPack();
  static int generatedSprite(int si) { return 10 * 256 + si; }

  // Gives the catalogue a generated 256 x 128 direction-pad atlas (the face
  // on the left half, the second face on the right) through its icon file
  // finder; without it the catalogue has no pad.
  void givePadAtlas();

  // Builds the HUD (once); the client is left out when withClient is false.
  GameUI& makeHud(bool withClient = true);
  // The touch HUD instead (once); it is laid out by relayout.
  MobileGameUI& makeTouchHud(bool withClient = true);
  GameUI& hud() { return *hud_; }
  fw::Stage& stage() { return *stage_; }

  // The status the HUD pictures show: health 150/200, mana 60/200, level 42
  // two fifths on, the three counters at 12.5k, 2.5M and 640.
  static void fillStatusForPicture(GameUI& hud);

  static ActorBounds bounds(const fw::Actor& actor);
  // Every named or top-level actor with its bounds, one a line, for a
  // failure message.
  std::string dumpBounds() const;

  // Input at stage coordinates (y up), through the application's input.
  void tap(float x, float y);
  void tapCentreOf(const fw::Actor& actor);
  void drag(float x0, float y0, float x1, float y1, int steps = 5);
  void key(int keycode);
  void type(const std::u32string& text);
  // Runs the stage's act for that many seconds in frames of 1/60 s,
  // advancing the manual clock with them.
  void act(float seconds);
  // One application frame: posted tasks run.
  void frame() { app.frame(); }

  WorldState world;
  PlayerAvatar avatar{settings};
  RecordingHudHost host;

 private:
  int screenY(float y) const;

  std::unique_ptr<fw::Stage> stage_;
  std::unique_ptr<GameUI> hud_;
  std::unique_ptr<fw::AssetManager> packManager_;
};

}  // namespace velmar::test

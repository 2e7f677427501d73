#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ClientSettings.h"
#include "core/TilePosition.h"
#include "e2e/LocalWorldSession.h"
#include "framework/scene/Actor.h"
#include "framework/scene/Group.h"
#include "framework/scene/Stage.h"
#include "game/GameScreen.h"
#include "gl/GlTestContext.h"
#include "hud/frame/GameUI.h"

namespace velmar::e2e {

// Every visible actor under root that matches, in drawing order.
inline void collect(const fw::Actor* root, const std::function<bool(const fw::Actor&)>& matches, std::vector<fw::Actor*>& out) {
  if (!root || !root->isVisible()) return;
  if (matches(*root)) out.push_back(const_cast<fw::Actor*>(root));
  if (const auto* group = dynamic_cast<const fw::Group*>(root)) {
    for (const auto& child : group->getChildren()) collect(child.get(), matches, out);
  }
}

// Matches an actor that one of its listeners makes a Listener.
template <class Listener>
bool listensWith(const fw::Actor& actor) {
  for (const auto& listener : actor.getListeners()) {
    if (std::dynamic_pointer_cast<Listener>(listener)) return true;
  }
  return false;
}

template <class Listener>
std::vector<fw::Actor*> actorsListeningWith(WindowDriver& driver) {
  std::vector<fw::Actor*> out;
  if (fw::Stage* stage = driver.currentStage()) collect(stage->getRoot(), listensWith<Listener>, out);
  return out;
}

// One flow of the real client against the local world: logged in with the
// demo account at the start of the path, screenshots named after the flow.
class LocalWorldFlow : public ::testing::Test {
 public:
  static constexpr int kStartX = 100;
  static constexpr int kStartY = 100;
  static constexpr int kFloor = 7;
  // Windows are compared loosely: fonts and the world behind a panel's
  // edge may shift a little between drivers.
  static constexpr int kGoldenTolerance = 24;

  static GameScreen* game(WindowDriver& driver) { return driver.currentScreenAs<GameScreen>(); }
  static GameUI* hud(WindowDriver& driver) {
    GameScreen* screen = game(driver);
    return screen ? dynamic_cast<GameUI*>(screen->getGameUI()) : nullptr;
  }
  static TilePosition player(WindowDriver& driver) {
    GameScreen* screen = game(driver);
    return screen ? screen->settings().getPlayerPosition() : TilePosition(-1, -1, -1);
  }

 protected:
  // Logs in, then runs the flow on the game screen.
  void play(const std::string& flow, const std::function<void(WindowDriver&)>& steps) {
    flow_ = flow;
    WindowDriver::run(session.options(), [&](WindowDriver& driver) {
      ASSERT_TRUE(session.logInDemo(driver, flow));
      ASSERT_TRUE(driver.waitUntil([&] { return player(driver) == TilePosition(kStartX, kStartY, kFloor); }))
          << "the player stands at the start";
      driver.waitFrames(30);
      steps(driver);
    });
  }

  // One walk key press, then frames until the player stands on `to`.
  static ::testing::AssertionResult step(WindowDriver& driver, SDL_Keycode key, const TilePosition& to) {
    driver.pressKey(key);
    if (driver.waitUntil([&] { return player(driver) == to && !game(driver)->isGliding(); }, 300)) {
      return ::testing::AssertionSuccess();
    }
    const TilePosition at = player(driver);
    return ::testing::AssertionFailure() << "the player is at " << at.getX() << "," << at.getY() << ", not "
                                         << to.getX() << "," << to.getY();
  }

  // A click on the tile, then frames until the player has walked there.
  static ::testing::AssertionResult walkTo(WindowDriver& driver, const TilePosition& tile) {
    if (!driver.clickTile(tile)) return ::testing::AssertionFailure() << "tile " << tile.getX() << "," << tile.getY() << " is not in view";
    if (driver.waitUntil([&] { return player(driver) == tile && !game(driver)->isGliding(); }, 1200)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the player stopped at " << player(driver).getX() << "," << player(driver).getY();
  }

  void shot(WindowDriver& driver, const std::string& checkpoint) { driver.screenshot(flow_ + "-" + checkpoint); }

  // The panel around the actor: its largest ancestor that still leaves
  // some of the stage around it, so the world behind stays out.
  static const fw::Actor* panelAround(const fw::Actor* actor) {
    if (!actor || !actor->getStage()) return actor;
    const float width = actor->getStage()->getWidth();
    const float height = actor->getStage()->getHeight();
    const fw::Actor* panel = actor;
    for (const fw::Actor* a = actor->getParent(); a && a->getParent(); a = a->getParent()) {
      if (a->getWidth() >= 0.95f * width && a->getHeight() >= 0.95f * height) break;
      if (a->getWidth() >= panel->getWidth() && a->getHeight() >= panel->getHeight()) panel = a;
    }
    return panel;
  }

  // The actor's area against a golden: channels within the tolerance, but
  // for a few pixels where the moving world shows through rounded corners.
  ::testing::AssertionResult looksLike(WindowDriver& driver, const fw::Actor* actor, const std::string& golden) {
    const fw::Pixmap picture = driver.capture(actor);
    if (picture.getWidth() <= 1) return ::testing::AssertionFailure() << "nothing to capture for " << golden;
    const std::string path = std::string(VELMAR_LOCALWORLD_GOLDEN_DIR) + "/" + golden + ".png";
    const char* update = std::getenv("VELMAR_UPDATE_GOLDEN");
    if ((update && std::string(update) == "1") || !std::filesystem::exists(path)) {
      return test::matchesGolden(picture, path, kGoldenTolerance);
    }
    const test::ImageDiff diff = test::compareImages(picture, test::loadPng(path), kGoldenTolerance);
    const long budget = static_cast<long>(picture.getWidth()) * picture.getHeight() / 100;
    if (diff.sameSize && diff.differingPixels <= budget) return ::testing::AssertionSuccess();
    const std::filesystem::path actual = WindowDriver::shotsFolder() / (golden + ".actual.png");
    picture.writePng(actual.string());
    return ::testing::AssertionFailure() << golden << ": " << (diff.sameSize ? "" : "another size, ")
                                         << diff.differingPixels << " pixels differ by more than " << kGoldenTolerance
                                         << " (budget " << budget << "); actual saved as " << actual;
  }

  bool received(std::initializer_list<int> opcodes, size_t since = 0) const {
    return session.receivedInOrder(since, opcodes);
  }
  int count(int opcode, size_t since = 0) const {
    const std::vector<int> log = session.receivedSince(since);
    return static_cast<int>(std::count(log.begin(), log.end(), opcode));
  }

  LocalWorldSession session;
  std::string flow_;
};

}  // namespace velmar::e2e

#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "app/ClientGame.h"
#include "core/ClientConfig.h"
#include "core/ClientSettings.h"
#include "core/MemoryCredentialStore.h"
#include "core/SavedPasswords.h"
#include "core/SavedCharacter.h"
#include "net/game/GameClient.h"
#include "net/login/LoginClient.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/core/Keys.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/Group.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/TextButton.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/StageScreen.h"

namespace velmar::test {

// Actors of a type under an actor, depth first.
template <class T>
void collect(fw::Actor* actor, std::vector<T*>& found) {
  if (!actor) return;
  if (auto* t = dynamic_cast<T*>(actor)) found.push_back(t);
  if (auto* group = dynamic_cast<fw::Group*>(actor)) {
    for (const auto& child : group->getChildren()) collect(child.get(), found);
  }
}

template <class T = fw::Actor>
T* findNamed(fw::Stage& stage, const std::string& name) {
  std::vector<T*> all;
  collect(stage.getRoot(), all);
  for (T* actor : all) {
    if (actor->getName() == name) return actor;
  }
  return nullptr;
}

// A client game on a headless application whose screens record their
// drawing; texts are the translation keys (no language is loaded), the
// saved passwords go to a store in memory.
class ScreensTest : public testing::Test {
 public:
  static ClientConfig config9() {
    ClientConfig config = ClientConfig::defaults();
    config.loginHost = "127.0.0.1";
    return config;
  }

 protected:
  explicit ScreensTest(int width = 1280, int height = 720, ClientConfig config = config9())
      : game(steps(), config), app(game, fw::ApplicationType::Desktop, width, height) {
    store = std::make_shared<MemoryCredentialStore>();
    game.getSettings().setCredentialStore(store);
  }

  static ClientGame::StartupSteps steps() {
    ClientGame::StartupSteps s;
    s.makeScreenBatch = [] { return std::make_shared<fw::RecordingBatch>(); };
    return s;
  }

  ClientSettings& settings() { return game.getSettings(); }
  // The credential store answered every call asked of it so far.
  void settleStore() { ASSERT_TRUE(settings().getSavedPasswords()->waitIdle(std::chrono::seconds(5))); }

  template <class T>
  T* current() {
    return dynamic_cast<T*>(game.getScreen());
  }
  fw::Stage& stage() { return dynamic_cast<StageScreen&>(*game.getScreen()).getStage(); }

  // Frames of the application: posted tasks, then the current screen.
  void frames(int n = 1, float delta = 0.05f) {
    for (int i = 0; i < n; ++i) app.frame(delta);
  }
  // Frames until every posted task ran: a frame runs them only within its
  // budget.
  void framesUntilIdle(float delta = 0.05f) {
    for (int i = 0; i < 10'000; ++i) {
      app.frame(delta);
      if (app->tasks().pending() == 0) break;
    }
  }
  // Long enough for every slide and fade to end.
  void settle() { frames(20); }

  // A tap in the middle of the actor through the application's input.
  void tap(fw::Actor& actor) { tapAt(actor, actor.getWidth() / 2, actor.getHeight() / 2); }
  void tapAt(fw::Actor& actor, float x, float y) {
    fw::Stage& s = *actor.getStage();
    const fw::Vector2 screen = s.stageToScreenCoordinates(actor.localToStageCoordinates({x, y}));
    app->getInput().touchDown(static_cast<int>(screen.x), static_cast<int>(screen.y), 0, 0);
    app->getInput().touchUp(static_cast<int>(screen.x), static_cast<int>(screen.y), 0, 0);
  }
  bool key(int keycode) {
    const bool handled = app->getInput().keyDown(keycode);
    app->getInput().keyUp(keycode);
    return handled;
  }
  void typeText(const std::u32string& text) {
    for (char32_t c : text) app->getInput().keyTyped(c);
  }
  // The text of the centred popup, empty when none is shown.
  static std::string popupText() {
    if (!PopupMessageOverlay::currentPopup) return {};
    std::vector<fw::Label*> labels;
    collect(PopupMessageOverlay::currentPopup.get(), labels);
    std::string text;
    for (fw::Label* label : labels) text += label->getText();
    return text;
  }
  static void dropPopup() {
    if (PopupMessageOverlay::currentPopup) PopupMessageOverlay::currentPopup->remove();
    PopupMessageOverlay::currentPopup.reset();
  }

  static SavedCharacter saved(const std::string& name, int world, const std::string& stored = "",
                              const std::string& savePassword = "never", const std::string& vocation = "none",
                              const std::string& gender = "none", int level = 1) {
    return SavedCharacter("1.6", name, stored, world, level, "0", vocation, gender, savePassword);
  }

  ClientGame game;
  TestApplication app;
  ToolkitAssets assets;
  std::shared_ptr<MemoryCredentialStore> store;
};

}  // namespace velmar::test

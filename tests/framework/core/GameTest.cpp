/*
 * Checks the order of screen callbacks when a game switches screens. Two screens append their
 * calls to one log, which is compared with the whole expected sequence, so an extra or missing
 * call fails too.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "framework/core/Game.h"

namespace {

class RecordingScreen : public fw::ScreenAdapter {
 public:
  RecordingScreen(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void show() override { log_.push_back(name_ + ".show"); }
  void hide() override { log_.push_back(name_ + ".hide"); }
  void resize(int w, int h) override { log_.push_back(name_ + ".resize " + std::to_string(w) + "x" + std::to_string(h)); }
  void render(float) override { log_.push_back(name_ + ".render"); }
  void dispose() override { log_.push_back(name_ + ".dispose"); }

 private:
  std::string name_;
  // Held by reference so that both screens write to the same log and their relative order can be
  // seen.
  std::vector<std::string>& log_;
};

class TestGame : public fw::Game {
 public:
  void create() override {}
};

TEST(Game, SetScreenHidesTheOldShowsAndSizesTheNewAndDisposesNothing) {
  TestGame game;
  velmar::test::TestApplication app(game, fw::ApplicationType::Desktop, 800, 600);
  std::vector<std::string> log;
  auto first = std::make_shared<RecordingScreen>("first", log);
  auto second = std::make_shared<RecordingScreen>("second", log);
  game.setScreen(first);
  app.frame();
  game.setScreen(second);
  // No frame runs after the second setScreen(), so "second" is never rendered. Disposing the game
  // hides the current screen but does not dispose either one.
  game.dispose();
  EXPECT_EQ(log, (std::vector<std::string>{"first.show", "first.resize 800x600", "first.render", "first.hide",
                                           "second.show", "second.resize 800x600", "second.hide"}));
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "RecordingGameUi.h"
#include "framework/scene/InputEvent.h"
#include "hud/touch/DirectionPadCode.h"
#include "hud/touch/DirectionPadListener.h"

namespace velmar {
namespace {

TEST(DirectionPad, CodesAroundTheCentre) {
  // A 200 x 100 pad: centre (100, 50), dead zone 0.28 x 50 = 14 on both axes.
  struct Case {
    float x, y;
    int code;
  } cases[] = {
      {100, 50, 0},  {113, 50, 0},   {100, 63, 0},  {113, 63, 0},  // inside the dead zone
      {114, 50, 101}, {86, 50, 103}, {100, 64, 100}, {100, 36, 102},  // just outside, y grows upward
      {130, 80, 101}, {70, 20, 103},  // |dx| = |dy|: horizontal
      {101, 99, 100}, {0, 0, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(DirectionPadCode::codeAt(c.x, c.y, 200, 100), c.code);
  }
}

// The touch HUD's side of the pad, as the listener reaches it.
class PadHud : public test::RecordingGameUi {
 public:
  PadHud() : pad_([this](int code) { sent.push_back(code); }) {}
  void resetDirectionPadCode() override { pad_.reset(); }
  void updateDirectionPad(float x, float y) override { pad_.update(x, y, 200, 200); }
  std::function<void()> getStopWalkingAction() override {
    return [this] { ++stops; };
  }
  std::vector<int> sent;
  int stops = 0;

 private:
  DirectionPadCode pad_;
};

TEST(DirectionPad, TheListenerSendsChangedCodesAndStopsOnRelease) {
  PadHud hud;
  DirectionPadListener listener(hud);
  fw::InputEvent event(fw::InputEvent::Type::touchDown);
  EXPECT_TRUE(listener.touchDown(event, 190, 100, 0, 0));  // right
  listener.touchDragged(event, 195, 110, 0);                // still right: nothing new
  listener.touchDragged(event, 100, 190, 0);                // up
  listener.touchDragged(event, 100, 100, 0);                // back into the dead zone
  listener.touchDragged(event, 100, 195, 0);                // up again: not sent twice
  listener.touchUp(event, 100, 195, 0, 0);
  EXPECT_EQ(hud.sent, (std::vector<int>{101, 100}));
  EXPECT_EQ(hud.stops, 1);
  // The next press starts from no code.
  listener.touchDown(event, 100, 195, 0, 0);
  EXPECT_EQ(hud.sent, (std::vector<int>{101, 100, 100}));
}

}  // namespace
}  // namespace velmar

#pragma once

#include <memory>
#include <vector>

#include "../scene/SceneTestSupport.h"
#include "TestApplication.h"
#include "framework/core/Keys.h"
#include "framework/graphics/BaseDrawable.h"
#include "framework/graphics/Rectangle.h"

namespace fw::widget_test {

// A drawable with fixed measures that records where it was drawn.
class ProbeDrawable : public BaseDrawable {
 public:
  void draw(Batch& batch, float x, float y, float width, float height) override {
    rects.emplace_back(x, y, width, height);
  }
  std::vector<Rectangle> rects;
};

inline std::shared_ptr<ProbeDrawable> probe(float minWidth = 0, float minHeight = 0, float pad = 0) {
  auto d = std::make_shared<ProbeDrawable>();
  d->setMinSize(minWidth, minHeight);
  d->setPadding(pad, pad, pad, pad);
  return d;
}

// A headless application whose input feeds a stage over a window of
// width x height pixels drawing into a recording batch. Points are given
// in stage coordinates (y up).
struct StageApp {
  explicit StageApp(int width = 200, int height = 100, ApplicationType type = ApplicationType::Desktop)
      : app(type, width, height), fixture(width, height) {
    app->getInput().setInputProcessor(fixture.stage.get());
  }
  Stage& stage() { return *fixture.stage; }
  fw::Input& input() { return app->getInput(); }

  bool down(float x, float y, int pointer = 0, int button = 0) {
    return input().touchDown(sx(x), sy(y), pointer, button);
  }
  bool drag(float x, float y, int pointer = 0) { return input().touchDragged(sx(x), sy(y), pointer); }
  bool up(float x, float y, int pointer = 0, int button = 0) { return input().touchUp(sx(x), sy(y), pointer, button); }
  void tap(float x, float y) {
    down(x, y);
    up(x, y);
  }
  // A press, a drag in steps to the end point and a release.
  void swipe(float x0, float y0, float x1, float y1, int steps = 5) {
    down(x0, y0);
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      drag(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    }
    up(x1, y1);
  }
  // A key as the desktop back-end sends it: key-down, then the typed
  // character where the key has one, then key-up.
  void key(int keycode, char32_t typed = 0) {
    input().keyDown(keycode);
    if (typed) input().keyTyped(typed);
    input().keyUp(keycode);
  }
  void type(std::u32string_view text) {
    for (char32_t c : text) input().keyTyped(c);
  }
  void withCtrl(int keycode) {
    input().keyDown(Keys::CONTROL_LEFT);
    input().keyDown(keycode);
    input().keyUp(keycode);
    input().keyUp(Keys::CONTROL_LEFT);
  }

  static int sx(float x) { return static_cast<int>(x); }
  int sy(float y) const { return static_cast<int>(fixture.stage->getHeight() - y); }

  velmar::test::TestApplication app;
  scene_test::StageFixture fixture;
};

}  // namespace fw::widget_test

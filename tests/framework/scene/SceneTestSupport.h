/*
 * Supplies the scene tests with a widget whose layout sizes are plain numbers and a stage whose
 * output can be inspected. Tests send input to the stage through the fixture's coordinate helpers,
 * draw, and then read the batch and the scissor list.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Widget.h"
#include "glyphs/BoxGlyphSource.h"

namespace fw::scene_test {

using fw::test::BoxGlyphSource;
using fw::test::boxFont;

// A widget with fixed layout sizes.
class FixedWidget : public Widget {
 public:
  // The minimum starts equal to the preferred size; a test that needs a smaller one calls min().
  FixedWidget(float prefWidth, float prefHeight) : prefWidth_(prefWidth), prefHeight_(prefHeight) {
    minWidth_ = prefWidth;
    minHeight_ = prefHeight;
  }
  FixedWidget& min(float width, float height) {
    minWidth_ = width;
    minHeight_ = height;
    // Tells the layouts above that the sizes changed, so the setters also work on a widget that
    // was already added.
    invalidateHierarchy();
    return *this;
  }
  FixedWidget& max(float width, float height) {
    maxWidth_ = width;
    maxHeight_ = height;
    invalidateHierarchy();
    return *this;
  }
  float getPrefWidth() override { return prefWidth_; }
  float getPrefHeight() override { return prefHeight_; }
  float getMinWidth() override { return minWidth_; }
  float getMinHeight() override { return minHeight_; }
  float getMaxWidth() override { return maxWidth_; }
  float getMaxHeight() override { return maxHeight_; }

 private:
  float prefWidth_, prefHeight_, minWidth_, minHeight_, maxWidth_ = 0, maxHeight_ = 0;
};

inline std::shared_ptr<FixedWidget> fixed(float width, float height) {
  return std::make_shared<FixedWidget>(width, height);
}

// A stage over a window of width x height pixels (one stage unit per pixel)
// that draws into a recording batch and records scissor changes.
struct StageFixture {
  explicit StageFixture(int width = 200, int height = 100) {
    // The viewport needs its size before the stage is built on it.
    viewport->update(width, height, true);
    stage = std::make_unique<Stage>(viewport, batch);
    // The callback keeps a pointer to this fixture, so the fixture must stay where it was
    // constructed.
    stage->setScissorStack(ScissorStack([this](const Rectangle* scissor) {
      // A null scissor means clipping is off and is stored as an empty optional.
      scissors.push_back(scissor ? std::optional<Rectangle>(*scissor) : std::nullopt);
    }));
  }

  // Window pixel (y down) of a stage point.
  static int sx(float x) { return static_cast<int>(x); }
  // With a height of 100, stage y 25 becomes window y 75. Fractions are cut off.
  int sy(float y) const { return static_cast<int>(stage->getHeight() - y); }

  std::shared_ptr<ScreenViewport> viewport = std::make_shared<ScreenViewport>();
  std::shared_ptr<RecordingBatch> batch = std::make_shared<RecordingBatch>();
  std::vector<std::optional<Rectangle>> scissors;
  // Declared last so that it is destroyed first, while the scissor list its callback writes to
  // still exists.
  std::unique_ptr<Stage> stage;
};

}  // namespace fw::scene_test

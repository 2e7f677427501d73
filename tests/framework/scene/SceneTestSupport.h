#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Widget.h"

namespace fw::scene_test {

// A font whose glyphs are solid boxes of fixed size: 5 x 8 pixels with an
// advance of 6, spaces advance 4. Line height 12, cap height 8, descent -2.
class BoxGlyphSource : public GlyphSource {
 public:
  FontMetrics metrics() const override {
    FontMetrics m;
    m.ascent = 8;
    m.descent = -2;
    m.lineHeight = 12;
    m.capHeight = 8;
    m.xHeight = 5;
    m.spaceAdvance = 4;
    return m;
  }
  bool loadGlyph(uint32_t codePoint, GlyphBitmap& out) override {
    if (codePoint == ' ') {
      out = GlyphBitmap{};
      out.advance = 4;
      return true;
    }
    out.width = 5;
    out.height = 8;
    out.left = 0;
    out.top = 8;
    out.advance = 6;
    out.coverage.assign(static_cast<size_t>(out.width * out.height), 255);
    return true;
  }
};

inline std::shared_ptr<BitmapFont> boxFont() { return std::make_shared<BitmapFont>(std::make_shared<BoxGlyphSource>()); }

// A widget with fixed layout sizes.
class FixedWidget : public Widget {
 public:
  FixedWidget(float prefWidth, float prefHeight) : prefWidth_(prefWidth), prefHeight_(prefHeight) {
    minWidth_ = prefWidth;
    minHeight_ = prefHeight;
  }
  FixedWidget& min(float width, float height) {
    minWidth_ = width;
    minHeight_ = height;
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
    viewport->update(width, height, true);
    stage = std::make_unique<Stage>(viewport, batch);
    stage->setScissorStack(ScissorStack([this](const Rectangle* scissor) {
      scissors.push_back(scissor ? std::optional<Rectangle>(*scissor) : std::nullopt);
    }));
  }

  // Window pixel (y down) of a stage point.
  static int sx(float x) { return static_cast<int>(x); }
  int sy(float y) const { return static_cast<int>(stage->getHeight() - y); }

  std::shared_ptr<ScreenViewport> viewport = std::make_shared<ScreenViewport>();
  std::shared_ptr<RecordingBatch> batch = std::make_shared<RecordingBatch>();
  std::vector<std::optional<Rectangle>> scissors;
  std::unique_ptr<Stage> stage;
};

}  // namespace fw::scene_test

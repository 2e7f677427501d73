#pragma once

#include <functional>
#include <memory>

namespace fw {
class Actor;
class Group;
class Image;
class ScrollPane;
class Table;
}  // namespace fw

namespace velmar {

// The frame every window over the game shares: a backdrop that fades to
// black at alpha 0.55 in 0.12 s and takes every touch, a panel that slides
// in from the right in 0.18 s and out to the left in 0.2 s.
class WindowFrame {
 public:
  static constexpr float kBackdropAlpha = 0.55f;
  static constexpr float kFadeSeconds = 0.12f;
  static constexpr float kSlideInSeconds = 0.18f;
  static constexpr float kSlideOutSeconds = 0.2f;

  WindowFrame() = delete;

  // Added to the root as its first child.
  static std::shared_ptr<fw::Image> addBackdrop(fw::Group& root, float width, float height);
  // From the right edge to the centre, vertically centred.
  static void slideIn(fw::Table& panel, float stageWidth, float stageHeight);
  // Off the left edge, then the step. A slide already running is replaced.
  static void slideOut(fw::Table& panel, std::function<void()> then);
  // Closing a window: the panel slides out and then the finishing step
  // runs; without a panel, or with the root off every stage, it runs at
  // once; nothing without a root or while closing already. Failures are dropped, the scene graph stays whole.
  static void close(const fw::Group* root, fw::Table* panel, bool& closing, const std::function<void()>& finish);
  // Vertical scrolling (both ways when asked), bars always shown; the touch
  // stays with the widget under the finger.
  static std::shared_ptr<fw::ScrollPane> scrollPane(std::shared_ptr<fw::Actor> content, bool bothAxes);
};

}  // namespace velmar

#pragma once

#include <memory>

namespace fw {
struct ScrollPaneStyle;
class Texture;
}  // namespace fw

namespace velmar {

// GL objects every touch HUD shares, made once per process on the render
// thread: the 1 x 1 white texture and the chat history's scroll style (a
// faint track and a brighter knob, no background). Kept in statics that
// are never destroyed: the client frees them with its other GL statics
// while the context still lives, so nothing is freed after it at exit.
class TouchHudStatics {
 public:
  static constexpr int kScrollBarWidth = 10;
  static constexpr int kScrollBarHeight = 64;
  static constexpr float kTrackAlpha = 0.18f;
  static constexpr float kKnobAlpha = 0.7f;

  static std::shared_ptr<fw::Texture> whiteTexture();
  static const fw::ScrollPaneStyle& chatScrollStyle();
  // Safe to call again; the next use makes them anew.
  static void disposeAll();
};

}  // namespace velmar

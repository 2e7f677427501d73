#pragma once

#include <functional>
#include <memory>

#include "framework/graphics/Interpolation.h"

namespace fw {
class Actor;
class Batch;
class Image;
class Stage;
}  // namespace fw

namespace velmar {

struct PanelSize {
  float width = 0;
  float height = 0;
  bool operator==(const PanelSize&) const = default;
};

// The skeleton every screen before the world shares: a dim backdrop over
// the whole viewport, a centred panel that slides in from the right once
// and out again on close, the orientation (portrait when taller than wide)
// and the background drawing. Each screen gives its own panel-size rule.
// Render thread only.
class FrontEndPanelFrame {
 public:
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kBackdropAlpha = 0.6f;
  static constexpr float kBackdropFadeInSeconds = 0.15f;
  static constexpr float kBackdropFadeOutSeconds = 0.2f;
  static constexpr int kSoundClose = 2;

  // Viewport world width and height, and the orientation, to panel size.
  using SizeRule = std::function<PanelSize(float width, float height, bool portrait)>;

  struct Options {
    SizeRule size;
    fw::Interpolation slide = fw::Interpolation::smooth;
    // Form screens take taps on the backdrop (they hide the keyboard).
    bool backdropTouchable = false;
  };

  FrontEndPanelFrame(fw::Stage& stage, Options options);

  static bool isPortrait(float width, float height) { return height > width; }
  void setSizeRule(SizeRule rule) { options_.size = std::move(rule); }
  // Recomputes the orientation from the viewport; true when it changed.
  bool updateOrientation();
  bool isPortrait() const { return portrait_; }

  // The dimmer behind the panel, fading in; sent to the back of the stage.
  void addBackdrop();
  fw::Image* getBackdrop() const { return backdrop_.get(); }
  void setPanel(std::shared_ptr<fw::Actor> panel);
  fw::Actor* getPanel() const { return panel_.get(); }

  // Sizes and centres the panel; the first animated layout slides it in
  // from the right edge, every other one places it at once.
  void layout(bool animate);
  PanelSize panelSize() const;
  bool isShown() const { return shown_; }

  // Backdrop out, close sound, panel out to the right, then `then`. Without
  // a panel `then` runs at once.
  void close(std::function<void()> then);

  // The background colour, then the background texture over the viewport.
  void drawBackground(fw::Batch& batch);

  // The front-end panel: a share of the viewport within fixed bounds.
  static PanelSize standardSize(float width, float height, bool portrait);
  // The account form's and the name proposals' panel: lower bounds of
  // 360 x 260 and no upper caps.
  static PanelSize formSize(float width, float height, bool portrait);
  // The connecting screen's panel: a little shorter and narrower.
  static PanelSize connectingSize(float width, float height, bool portrait);
  // The confirm dialog's panel: from its content's preferred size, never
  // taller than 0.85 of the viewport (a long message scrolls instead).
  static PanelSize dialogSize(float width, float height, bool portrait, float contentWidth, float contentHeight);

 private:
  fw::Stage& stage_;
  Options options_;
  std::shared_ptr<fw::Image> backdrop_;
  std::shared_ptr<fw::Actor> panel_;
  bool portrait_ = false;
  bool shown_ = false;
};

}  // namespace velmar

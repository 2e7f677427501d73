#pragma once

#include <memory>

namespace fw {

class Drawable;

// How a ScrollPane draws: its background and the tracks and knobs of the
// two scroll bars (each optional). The bars are as thick as the larger
// minimum size of track and knob. A plain value.
struct ScrollPaneStyle {
  ScrollPaneStyle() = default;
  ScrollPaneStyle(std::shared_ptr<Drawable> styleBackground, std::shared_ptr<Drawable> styleHScroll,
                  std::shared_ptr<Drawable> styleHScrollKnob, std::shared_ptr<Drawable> styleVScroll,
                  std::shared_ptr<Drawable> styleVScrollKnob)
      : background(std::move(styleBackground)),
        hScroll(std::move(styleHScroll)),
        hScrollKnob(std::move(styleHScrollKnob)),
        vScroll(std::move(styleVScroll)),
        vScrollKnob(std::move(styleVScrollKnob)) {}

  std::shared_ptr<Drawable> background;
  std::shared_ptr<Drawable> hScroll;
  std::shared_ptr<Drawable> hScrollKnob;
  std::shared_ptr<Drawable> vScroll;
  std::shared_ptr<Drawable> vScrollKnob;
};

}  // namespace fw

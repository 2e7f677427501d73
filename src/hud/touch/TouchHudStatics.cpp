/*
 * Supplies the touch HUD's shared textures and scroll style. The scroll style is built on first
 * request and kept in one process-wide slot until disposeAll() empties it; a request after that
 * builds a new set. The white texture is borrowed from the world drawing and is not disposed here.
 */
#include "hud/touch/TouchHudStatics.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/ScrollPaneStyle.h"
#include "render/WhitePixel.h"

namespace velmar {

namespace {

struct ScrollStyleTextures {
  std::shared_ptr<fw::Texture> track;
  std::shared_ptr<fw::Texture> knob;
  fw::ScrollPaneStyle style;
};

// Returns the pointer by reference so that callers can fill and clear the slot itself.
ScrollStyleTextures*& scrollSlot() {
  // Never destroyed: see the class comment.
  static ScrollStyleTextures* textures = nullptr;
  return textures;
}

std::shared_ptr<fw::Texture> filledBar(float alpha) {
  fw::Pixmap pixmap(TouchHudStatics::kScrollBarWidth, TouchHudStatics::kScrollBarHeight);
  pixmap.setColor(fw::Color(1, 1, 1, alpha));
  pixmap.fill();
  return std::make_shared<fw::Texture>(pixmap);
}

}  // namespace

// The world drawing's white pixel is the same texture: one per process.
std::shared_ptr<fw::Texture> TouchHudStatics::whiteTexture() { return WhitePixel::region().getTexture(); }

const fw::ScrollPaneStyle& TouchHudStatics::chatScrollStyle() {
  ScrollStyleTextures*& textures = scrollSlot();
  if (textures == nullptr) {
    textures = new ScrollStyleTextures;
    textures->track = filledBar(kTrackAlpha);
    textures->knob = filledBar(kKnobAlpha);
    textures->style.vScroll = std::make_shared<fw::TextureRegionDrawable>(textures->track);
    textures->style.vScrollKnob = std::make_shared<fw::TextureRegionDrawable>(textures->knob);
  }
  // The reference is valid only until disposeAll() deletes the object behind it.
  return textures->style;
}

void TouchHudStatics::disposeAll() {
  ScrollStyleTextures*& textures = scrollSlot();
  if (textures == nullptr) return;
  textures->track->dispose();
  textures->knob->dispose();
  delete textures;
  // Makes a second call return early and lets the next style request build again.
  textures = nullptr;
}

}  // namespace velmar

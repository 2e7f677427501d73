/*
 * Hands out one shared region over a white texture, built when first asked for and kept behind a
 * static pointer.
 */
#include "render/WhitePixel.h"

#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"

namespace velmar {

namespace {

fw::TextureRegion*& slot() {
  // Never destroyed: the texture must not outlive GL at exit.
  static fw::TextureRegion* region = nullptr;
  return region;
}

}  // namespace

const fw::TextureRegion& WhitePixel::region() {
  fw::TextureRegion*& region = slot();
  if (region == nullptr) {
    fw::Pixmap pixel(1, 1);
    pixel.setColor(1, 1, 1, 1);
    pixel.fill();
    region = new fw::TextureRegion(std::make_shared<fw::Texture>(pixel));
  }
  return *region;
}

void WhitePixel::dispose() {
  fw::TextureRegion*& region = slot();
  if (region == nullptr) return;
  if (region->getTexture()) region->getTexture()->dispose();
  delete region;
  // Clearing the shared pointer makes a later region() build a new texture instead of using the
  // freed one.
  region = nullptr;
}

}  // namespace velmar

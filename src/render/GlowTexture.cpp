/*
 * Computes a radial alpha falloff per pixel and uploads it once as a white texture.
 */
#include "render/GlowTexture.h"

#include <cmath>

#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"

namespace velmar {

float GlowTexture::alphaAt(int column, int row) {
  // 47.5 for 96 pixels, so columns 0 and 95 map to -1 and 1. The centre falls between pixels, and
  // the four middle ones reach about 0.97.
  const float half = (kSize - 1) / 2.0f;
  const float dx = (static_cast<float>(column) - half) / half;
  const float dy = (static_cast<float>(row) - half) / half;
  float a = 1.0f - std::sqrt(dx * dx + dy * dy);
  // Clamped before squaring: a corner gives 1 - 1.41 = -0.41, whose square would show as a faint
  // glow.
  if (a < 0) a = 0;
  return a * a;
}

std::shared_ptr<fw::Texture> GlowTexture::create() {
  fw::Pixmap pixmap(kSize, kSize);
  pixmap.setBlending(fw::Pixmap::Blending::None);
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      pixmap.setColor(1, 1, 1, alphaAt(column, row));
      pixmap.drawPixel(column, row);
    }
  }
  auto texture = std::make_shared<fw::Texture>(pixmap);
  texture->setFilter(fw::TextureFilter::Linear, fw::TextureFilter::Linear);
  return texture;
}

}  // namespace velmar

#pragma once

#include <memory>

namespace fw {
class Texture;
}

namespace velmar {

// The soft round glow under ground items of a high tier: white, its alpha
// falling from the centre as (1 - distance / radius)^2, filtered linearly
// so that it stays smooth when stretched past its size.
class GlowTexture {
 public:
  static constexpr int kSize = 96;

  // Alpha of one pixel (column, row of the kSize x kSize image).
  static float alphaAt(int column, int row);
  // Render thread (a GL context).
  static std::shared_ptr<fw::Texture> create();
};

}  // namespace velmar

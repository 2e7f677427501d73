#pragma once

#include <memory>

#include "framework/graphics/Texture.h"

namespace velmar {

// A texture's size as the layout uses it; 0 for a missing texture, so a
// panel whose picture failed to load still lays out.
struct TextureSize {
  static float width(const std::shared_ptr<fw::Texture>& texture) {
    return texture ? static_cast<float>(texture->getWidth()) : 0.0f;
  }
  static float height(const std::shared_ptr<fw::Texture>& texture) {
    return texture ? static_cast<float>(texture->getHeight()) : 0.0f;
  }
};

}  // namespace velmar

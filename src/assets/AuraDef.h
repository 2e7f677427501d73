#pragma once

#include <memory>
#include <string>

#include "assets/AuraFrameSet.h"
#include "framework/graphics/Texture.h"

namespace velmar {

// An aura: a back layer drawn behind the figure and a front layer in front
// of it, from one texture that is loaded on first use.
struct AuraDef {
  static constexpr int kDefaultFrameMillis = 83;

  int id = 0;
  std::string textureFile;
  float frameTime = kDefaultFrameMillis / 1000.0f;
  AuraFrameSet back;
  AuraFrameSet front;
  std::shared_ptr<fw::Texture> texture;
  // Loading the texture failed; it is not tried again.
  bool failed = false;
};

}  // namespace velmar

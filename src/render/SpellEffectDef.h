#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "framework/graphics/Texture.h"
#include "render/SpellEffectFrameSet.h"

namespace velmar {

// One spell effect of "47.xml": its texture file, seconds per frame and
// the frames drawn below ("g") and above ("m") the creatures.
struct SpellEffectDef {
  static constexpr int kDefaultFrameMillis = 62;

  int id = 0;
  std::string file;
  float frameTime = kDefaultFrameMillis / 1000.0f;
  SpellEffectFrameSet belowFrames;
  SpellEffectFrameSet aboveFrames;
  std::shared_ptr<fw::Texture> texture;
  // The texture failed to load: the effect is no longer started or drawn.
  bool failed = false;

  int getFrameCount() const { return std::max(belowFrames.getFrameCount(), aboveFrames.getFrameCount()); }
};

}  // namespace velmar

#pragma once

#include <functional>

namespace fw {
class TextureRegion;
}

namespace velmar {

// The frame of one catalogue animation at a time in seconds; null when it
// has none then. The region belongs to the catalogue entry.
using AnimationFrameSource = std::function<const fw::TextureRegion*(float seconds)>;

}  // namespace velmar

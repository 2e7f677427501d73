#include "assets/OutfitAnimation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/FrameSequence.h"

namespace velmar {

OutfitAnimation::OutfitAnimation(std::vector<Layer> layers, const std::vector<FrameLayers>& frames,
                                 std::vector<float> frameTimes)
    : layers_(std::move(layers)),
      slots_(frameTimes.size(), {0, 0}),
      frameTimes_(std::move(frameTimes)),
      totalDuration_(FrameSequence::sum(frameTimes_)) {
  for (const FrameLayers& frame : frames) {
    if (frame.index >= slots_.size() || frame.count == 0 || frame.begin + frame.count > layers_.size()) continue;
    slots_[frame.index] = {static_cast<uint32_t>(frame.begin), static_cast<uint32_t>(frame.count)};
  }
}

std::span<const OutfitAnimation::Layer> OutfitAnimation::frame(size_t index) const {
  if (index >= slots_.size() || slots_[index].second == 0) return {};
  auto [begin, count] = slots_[index];
  return std::span(layers_).subspan(begin, count);
}

size_t OutfitAnimation::frameIndexAt(float t) const {
  if (frameTimes_.size() <= 1) return 0;
  float clip = totalDuration_ > 0 ? std::fmod(t, totalDuration_) : 0.0f;
  return std::min(FrameSequence::chooseFrame(frameTimes_, clip), frameTimes_.size() - 1);
}

}  // namespace velmar

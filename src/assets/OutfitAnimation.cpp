#include "assets/OutfitAnimation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/FrameSequence.h"

namespace velmar {

void OutfitAnimation::Layers::reserve(size_t count) {
  regions.reserve(count);
  offsets.reserve(count);
  orders.reserve(count);
  moValues.reserve(count);
}

void OutfitAnimation::Layers::add(fw::TextureRegion region, fw::Vector2 offset, int order, int mo) {
  regions.push_back(std::move(region));
  offsets.push_back(offset);
  orders.push_back(order);
  moValues.push_back(mo);
}

OutfitAnimation::OutfitAnimation(Layers layers, const std::vector<FrameLayers>& frames,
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

OutfitAnimation::Frame OutfitAnimation::frame(size_t index) const {
  if (index >= slots_.size() || slots_[index].second == 0) return Frame{};
  auto [begin, count] = slots_[index];
  return Frame{std::span(layers_.regions).subspan(begin, count), std::span(layers_.offsets).subspan(begin, count),
               std::span(layers_.orders).subspan(begin, count), std::span(layers_.moValues).subspan(begin, count)};
}

size_t OutfitAnimation::frameIndexAt(float t) const {
  if (frameTimes_.size() <= 1) return 0;
  float clip = totalDuration_ > 0 ? std::fmod(t, totalDuration_) : 0.0f;
  return std::min(FrameSequence::chooseFrame(frameTimes_, clip), frameTimes_.size() - 1);
}

OutfitAnimation::Frame OutfitAnimation::frameAt(float t) const { return frame(frameIndexAt(t)); }

}  // namespace velmar

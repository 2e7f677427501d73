#pragma once

#include <cstdint>

namespace fw {
class Batch;
}

namespace velmar {

struct AuraFrameSet;

// Draws the back or front layer of an aura at a figure's top-left pixel
// (y-down world). All auras of one definition animate in step on the wall
// clock, which wraps every hour. Render thread only; stateless.
class AuraRenderer {
 public:
  static void drawBehind(fw::Batch& batch, int auraId, float x, float y);
  static void drawFront(fw::Batch& batch, int auraId, float x, float y);

  // Seconds of the wall clock modulo one hour.
  static double clockSeconds(int64_t wallMillis);
  // The frame shown at that clock; frame 0 for a frame time that is not
  // above 0 (or not a number) and for an empty set.
  static int frameIndex(double clock, float frameTime, int frameCount);

 private:
  static void drawLayer(fw::Batch& batch, int auraId, float x, float y, bool front);
  static void drawFrame(fw::Batch& batch, const AuraFrameSet& set, int frame, float x, float y);
};

}  // namespace velmar

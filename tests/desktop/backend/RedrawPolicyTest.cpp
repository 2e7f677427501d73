/*
 * Feeds the policy scripted events and frame signatures and compares its decisions, one letter per
 * frame, with an expected string. The run helper acts as the loop: it asks for a decision before
 * each frame, reports the outcome afterwards, and passes events on as invalidations. As the
 * decision comes before the signature is known, a change on a still screen is first met by a probe
 * and drawn one frame later.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/desktop/RedrawPolicy.h"

namespace fw {
namespace {

// One step of the loop: an event before the frame, or a frame that signed
// this (0: nothing it could vouch for).
struct Step {
  // When set, the signature is ignored and the step adds no letter to the result.
  bool event;
  uint64_t signature;
};
constexpr Step frame(uint64_t signature) { return {false, signature}; }
constexpr Step event() { return {true, 0}; }

// Runs the steps as the desktop loop does and returns, for each frame,
// 'S' when it was submitted and 'p' when it was only probed.
std::string run(const std::vector<Step>& steps) {
  RedrawPolicy policy;
  std::string seen;
  for (const Step& step : steps) {
    if (step.event) {
      policy.invalidate();
      continue;
    }
    const bool submitted = policy.submitsNextFrame();
    seen += submitted ? 'S' : 'p';
    // Zero becomes an empty optional, so a case cannot use 0 as a real signature.
    policy.frameEnded(submitted, step.signature ? std::optional<uint64_t>(step.signature) : std::nullopt);
  }
  return seen;
}

TEST(RedrawPolicy, FramesAreProbedOnlyWhileTheScreenStaysTheSame) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string expected;
  };
  // In "SSppSppp" the second 7 matches the first, so the next two frames are probed. The second of
  // those sees 8, so the fifth frame is drawn; it matches what the probe saw, and probing resumes
  // at once. After an event the first 9 is itself drawn, so a second drawn 9 is needed before
  // probing.
  const Case cases[] = {
      {"a still screen is drawn twice, then probed", {frame(7), frame(7), frame(7), frame(7)}, "SSpp"},
      {"an animation is drawn every frame", {frame(1), frame(2), frame(3), frame(4)}, "SSSS"},
      {"a change seen by a probe is drawn in the next frame, once",
       {frame(7), frame(7), frame(7), frame(8), frame(8), frame(8), frame(8), frame(8)},
       "SSppSppp"},
      {"each step of a slow animation is drawn once",
       {frame(7), frame(7), frame(7), frame(8), frame(8), frame(8), frame(9), frame(9), frame(9)},
       "SSppSppSp"},
      {"a motion that starts after a still stretch is drawn every frame",
       {frame(7), frame(7), frame(7), frame(8), frame(9), frame(10), frame(11)},
       "SSppSSS"},
      {"a drawn frame with nothing to vouch for after a probe with nothing either",
       {frame(7), frame(7), frame(0), frame(0), frame(0)},
       "SSpSS"},
      {"a probe that changes back before being drawn",
       {frame(7), frame(7), frame(8), frame(7), frame(7), frame(7)},
       "SSpSpp"},
      {"an event draws the next frame, which may change nothing",
       {frame(7), frame(7), frame(7), event(), frame(7), frame(7)},
       "SSpSp"},
      {"an event draws the next frame even when it changes",
       {frame(7), frame(7), event(), frame(9), frame(9), frame(9)},
       "SSSSp"},
      {"events every frame draw every frame", {event(), frame(7), event(), frame(7), event(), frame(7)}, "SSS"},
      {"frames with nothing to vouch for are always drawn", {frame(0), frame(0), frame(0), frame(0)}, "SSSS"},
      {"a probe with nothing to vouch for draws the next frame",
       {frame(7), frame(7), frame(0), frame(7), frame(7), frame(7)},
       "SSpSpp"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.steps), c.expected) << c.name;
}

}  // namespace
}  // namespace fw

#pragma once

#include <cstdint>
#include <optional>

namespace fw {

// Which frames the desktop loop hands to GL. Once two frames in a row have
// signed the same, the later one drawn, the next ones are only probed:
// drawn into a signature, not submitted, their buffers not swapped. The
// first probe that signs differently hands the following frame to GL
// again, so a change made by the game's clocks or the network shows one
// frame late; when that frame signs as the probe did (a step of an
// animation, not a motion), probing resumes at once. Any event (input,
// the window shown or resized) makes the next frame a submitted one, so
// what input changes shows at once.
class RedrawPolicy {
 public:
  bool submitsNextFrame() const { return invalidated_ || !steady_; }

  // The frame just ended: whether it was submitted, and its signature
  // (none when it drew nothing a signature can vouch for).
  void frameEnded(bool submitted, std::optional<uint64_t> signature);

  // The next frame is submitted whatever it draws.
  void invalidate() { invalidated_ = true; }

 private:
  std::optional<uint64_t> shown_;   // what the last submitted frame signed
  std::optional<uint64_t> probed_;  // what the probe just before it signed
  bool steady_ = false;
  bool invalidated_ = true;
};

}  // namespace fw

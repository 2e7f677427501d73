#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace fw {

// What one frame draws into the window, folded into one number: every draw
// call, clear and state that changes its pixels, with the content version
// of each texture it samples. Two frames with the same signature put the
// same pixels on screen, so the loop need not hand the second one to GL.
//
// A frame is either submitted (its draws reach GL as usual) or probed (its
// draws into the window are only folded). Draws into an off-screen target
// always reach GL: what they make outlives the frame.
class FrameSignature {
 public:
  // What a folded piece is: each goes in ahead of its values, so that two
  // kinds of piece with the same bytes sign differently.
  enum class Part : uint32_t { Sprites = 1, Shapes, Blending, Clear, Scissor, Viewport };

  void beginFrame(bool submitted);
  // The frame's signature; none when it folded nothing, as with a listener
  // that draws with GL directly, which no signature can vouch for.
  std::optional<uint64_t> endFrame();
  bool isProbing() const { return inFrame_ && !submitted_; }

  // Whether a draw made now should reach GL.
  bool reachesGl() const { return !isProbing() || offscreenDepth_ > 0; }
  void enterOffscreen() { ++offscreenDepth_; }
  void leaveOffscreen() {
    if (offscreenDepth_ > 0) --offscreenDepth_;
  }

  void fold(const void* data, size_t size);
  template <class T>
  void fold(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    fold(&value, sizeof value);
  }
  template <class T>
  void fold(Part part, const T& value) {
    fold(part);
    fold(value);
  }

  // A number no texture content had before: uploads take one, so a texture
  // made again under a GL name an old one had still signs differently.
  uint64_t nextContentSerial() { return ++contentSerial_; }

 private:
  uint64_t lanes_[4] = {};
  uint64_t folded_ = 0;
  uint64_t contentSerial_ = 0;
  int offscreenDepth_ = 0;
  bool inFrame_ = false;
  bool submitted_ = true;
};

}  // namespace fw

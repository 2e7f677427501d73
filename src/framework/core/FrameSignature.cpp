#include "framework/core/FrameSignature.h"

#include <cstring>

namespace fw {

namespace {

// Four independent multiply-rotate lanes, eight bytes each: fast enough to
// fold a busy frame's vertices in well under a tenth of a millisecond.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ULL;

constexpr uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

constexpr uint64_t mixIn(uint64_t lane, uint64_t word) { return rotl(lane + word * kPrime2, 31) * kPrime1; }

uint64_t load64(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

constexpr uint64_t avalanche(uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}

}  // namespace

void FrameSignature::beginFrame(bool submitted) {
  lanes_[0] = kPrime1 + kPrime2;
  lanes_[1] = kPrime2;
  lanes_[2] = 0;
  lanes_[3] = 0 - kPrime1;
  folded_ = 0;
  offscreenDepth_ = 0;
  inFrame_ = true;
  submitted_ = submitted;
}

std::optional<uint64_t> FrameSignature::endFrame() {
  inFrame_ = false;
  submitted_ = true;
  if (folded_ == 0) return std::nullopt;
  uint64_t h = rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
  h = (h ^ mixIn(0, folded_)) * kPrime1;
  return avalanche(h);
}

void FrameSignature::fold(const void* data, size_t size) {
  if (!inFrame_) return;
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
  // The length goes in first, so that where one piece ends and the next
  // begins is part of what is signed.
  a = mixIn(a, size);
  for (; size >= 32; size -= 32, p += 32) {
    a = mixIn(a, load64(p));
    b = mixIn(b, load64(p + 8));
    c = mixIn(c, load64(p + 16));
    d = mixIn(d, load64(p + 24));
  }
  for (; size >= 8; size -= 8, p += 8) b = mixIn(b, load64(p));
  if (size > 0) {
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    c = mixIn(c, tail);
  }
  lanes_[0] = a;
  lanes_[1] = b;
  lanes_[2] = c;
  lanes_[3] = d;
  ++folded_;
}

}  // namespace fw

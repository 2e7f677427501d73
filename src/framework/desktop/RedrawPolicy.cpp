/*
 * Compares each frame's signature with those before it to settle whether the next frame is
 * submitted.
 */
#include "framework/desktop/RedrawPolicy.h"

namespace fw {

namespace {

// A missing signature matches nothing, not even another missing one, so such frames keep being
// submitted.
bool sameSignature(const std::optional<uint64_t>& a, const std::optional<uint64_t>& b) { return a && b && *a == *b; }

}  // namespace

void RedrawPolicy::frameEnded(bool submitted, std::optional<uint64_t> signature) {
  const bool same = sameSignature(signature, shown_);
  if (submitted) {
    steady_ = same || sameSignature(signature, probed_);
    shown_ = signature;
    probed_.reset();
    invalidated_ = false;
  } else {
    if (!same) steady_ = false;
    probed_ = signature;
  }
}

}  // namespace fw

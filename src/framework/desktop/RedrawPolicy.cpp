#include "framework/desktop/RedrawPolicy.h"

namespace fw {

void RedrawPolicy::frameEnded(bool submitted, std::optional<uint64_t> signature) {
  const bool same = signature && shown_ && *signature == *shown_;
  if (submitted) {
    steady_ = same;
    shown_ = signature;
    invalidated_ = false;
  } else if (!same) {
    steady_ = false;
  }
}

}  // namespace fw

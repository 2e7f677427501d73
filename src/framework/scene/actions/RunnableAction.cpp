#include "framework/scene/actions/RunnableAction.h"

namespace fw {

bool RunnableAction::act(float delta) {
  if (!ran_) {
    ran_ = true;
    // Copy: the function may drop this action (and itself with it).
    std::function<void()> runnable = runnable_;
    if (runnable) runnable();
  }
  return true;
}

}  // namespace fw

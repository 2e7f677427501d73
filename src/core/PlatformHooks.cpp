/*
 * Keeps one process-wide hook in a function-local static, reached only through atomic loads and
 * stores, and turns its exceptions into a false result.
 */
#include "core/PlatformHooks.h"

#include <atomic>

namespace velmar {

namespace {
std::shared_ptr<GuideLinkHook>& hookSlot() {
  static std::shared_ptr<GuideLinkHook> hook;
  return hook;
}
}  // namespace

void PlatformHooks::setGuideLinkHook(std::shared_ptr<GuideLinkHook> hook) {
  std::atomic_store(&hookSlot(), std::move(hook));
}

std::shared_ptr<GuideLinkHook> PlatformHooks::getGuideLinkHook() { return std::atomic_load(&hookSlot()); }

bool PlatformHooks::openGuideLink(const std::string& first, const std::string& second) {
  // This copy keeps the hook alive during the call even if another thread replaces it.
  auto hook = getGuideLinkHook();
  if (!hook) return false;
  try {
    hook->openGuideLink(first, second);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace velmar

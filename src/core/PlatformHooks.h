#pragma once

#include <memory>
#include <string>

#include "core/GuideLinkHook.h"

namespace velmar {

// The platform's hooks that shared code calls. The hook slot is atomic, so
// any thread may read it.
class PlatformHooks {
 public:
  static void setGuideLinkHook(std::shared_ptr<GuideLinkHook> hook);
  static std::shared_ptr<GuideLinkHook> getGuideLinkHook();
  // False when no hook is set or the hook failed.
  static bool openGuideLink(const std::string& first, const std::string& second);
};

}  // namespace velmar

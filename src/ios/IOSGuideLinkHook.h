#pragma once

#include "core/GuideLinkHook.h"

namespace velmar::ios {

class IOSLauncher;

// Opens the guide page from any thread by posting the opener to the render
// thread; the two texts are not used on iOS.
class IOSGuideLinkHook : public GuideLinkHook {
 public:
  explicit IOSGuideLinkHook(IOSLauncher& launcher) : launcher_(launcher) {}
  void openGuideLink(const std::string& first, const std::string& second) override;
  IOSLauncher& launcher() const { return launcher_; }

 private:
  IOSLauncher& launcher_;
};

}  // namespace velmar::ios

#pragma once

namespace velmar::ios {

class IOSGuideLinkHook;

// The task that opens the iPhone guide page in the system browser.
class IOSGuideLinkOpener {
 public:
  explicit IOSGuideLinkOpener(IOSGuideLinkHook& hook) : hook_(&hook) {}
  void operator()() const;

 private:
  IOSGuideLinkHook* hook_;
};

}  // namespace velmar::ios

#pragma once

#include <string>

namespace velmar {

// Asks the platform to open its guide page.
class GuideLinkHook {
 public:
  virtual ~GuideLinkHook() = default;
  virtual void openGuideLink(const std::string& first, const std::string& second) = 0;
};

}  // namespace velmar

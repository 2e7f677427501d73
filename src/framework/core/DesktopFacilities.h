#pragma once

#include <string>

namespace fw {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
};

// Window and dialog operations that exist only on a desktop. An application
// without them returns none from Application::desktop().
class DesktopFacilities {
 public:
  virtual ~DesktopFacilities() = default;
  virtual void setWindowVisible(bool visible) = 0;
  virtual bool setWindowedMode(int width, int height) = 0;
  // -1 leaves a bound open.
  virtual void setWindowSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) = 0;
  // Back-ends whose windows cannot change this keep it as it is.
  virtual void setWindowResizable(bool resizable) {}
  virtual DisplayMode getDisplayMode() const = 0;
  // Blocks until the player closes it.
  virtual void showErrorDialog(const std::string& title, const std::string& message) = 0;
  virtual std::string osName() const = 0;
};

}  // namespace fw

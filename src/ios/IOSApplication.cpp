/*
 * Sets up the application with a fixed screen size, the safe inset and, for a known machine, its
 * density, then passes links to UIKitStandIn.
 */
#include "ios/IOSApplication.h"

#include "ios/UIKitStandIn.h"

namespace velmar::ios {

IOSApplication::IOSApplication(std::unique_ptr<fw::ApplicationListener> listener, IOSApplicationConfiguration config,
                               fw::Files files)
    : fw::Application(*listener, fw::ApplicationType::iOS, std::move(files)),
      ownedListener_(std::move(listener)),
      config_(std::move(config)) {
  getInput().setHasOnscreenKeyboard(true);
  setSize(1170, 2532);
  // The notch and the density the HUD reads, as the device reports them.
  setSafeInsetTop(UIKitStandIn::safeAreaInsetTop());
  if (std::optional<int> ppi = densityOf(config_, UIKitStandIn::machineString())) {
    const float density = static_cast<float>(*ppi);
    setPixelsPerInch(PixelsPerInch{density, density});
  }
}

std::optional<int> IOSApplication::densityOf(const IOSApplicationConfiguration& config, const std::string& machine) {
  if (machine.empty()) return std::nullopt;
  for (const IOSDevice& device : config.knownDevices()) {
    // The first match wins, so a later duplicate entry has no effect.
    if (device.machineString == machine) return device.ppi;
  }
  return std::nullopt;
}

bool IOSApplication::openUri(const std::string& uri) {
  UIKitStandIn::recordOpenedUrl(uri);
  return true;
}

}  // namespace velmar::ios

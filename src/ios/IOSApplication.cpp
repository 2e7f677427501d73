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
}

bool IOSApplication::openUri(const std::string& uri) {
  UIKitStandIn::recordOpenedUrl(uri);
  return true;
}

}  // namespace velmar::ios

#pragma once

#include <memory>
#include <string>

#include "ios/IOSApplication.h"
#include "ios/IOSApplicationConfiguration.h"

namespace velmar::ios {

// The iOS entry point: configures the iOS application, stores the device
// identifier, registers the guide-link hook and starts the game.
class IOSLauncher {
 public:
  // The iPhone guide page on the maker's web host.
  static const std::string IPHONE_GUIDE_URL;

  // Opens an autorelease pool, runs the application main loop with this
  // launcher as its delegate, then closes the pool.
  static int main(int argc, char** argv);

  std::unique_ptr<IOSApplication> createApplication();

  // Screen density of a simulator model.
  static int simulatorPpi(const std::string& model);
  // The four newer iPhones, then, when a simulator model is given, the three
  // simulator entries.
  static void registerDevices(IOSApplicationConfiguration& config, const std::string& simulatorModel);

  fw::ApplicationListener* game() const { return game_; }
  void openGuidePage();

 private:
  fw::ApplicationListener* game_ = nullptr;
};

}  // namespace velmar::ios

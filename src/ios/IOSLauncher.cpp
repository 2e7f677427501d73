/*
 * Assembles the iOS application from its configuration, the game client and the platform hooks,
 * then runs it inside an autorelease pool. main drives createApplication, start and stop in that
 * order, and guide links come back later through the registered hook to openGuidePage.
 */
#include "ios/IOSLauncher.h"

#include "core/ClientLauncher.h"
#include "core/ClientSettings.h"
#include "core/PlatformHooks.h"
#include "framework/core/TextUtil.h"
#include "ios/IOSGuideLinkHook.h"
#include "ios/IOSKeychainCredentialStore.h"
#include "ios/UIKitStandIn.h"

namespace velmar::ios {

const std::string IOSLauncher::IPHONE_GUIDE_URL = "https://www.velmar-game.example/guia/iphone";

int IOSLauncher::main(int argc, char** argv) {
  // Declared first so that it closes last, after the launcher and application in the delegate are
  // gone.
  AutoreleasePool pool;
  return UIKitStandIn::applicationMain(argc, argv, [] {
    IOSLauncher launcher;
    auto application = launcher.createApplication();
    application->start();
    // The loop is over: the client ends its connections while the
    // application they post to still exists.
    application->stop();
  });
}

int IOSLauncher::simulatorPpi(const std::string& model) {
  // These are prefix tests, so any model starting with "iPad" gets 264 and an unmatched one gets
  // 460.
  if (model.starts_with("iPhone14,6")) return 326;
  if (model.starts_with("iPhone16,1")) return 461;
  if (model.starts_with("iPad")) return 264;
  return 460;
}

void IOSLauncher::registerDevices(IOSApplicationConfiguration& config, const std::string& simulatorModel) {
  config.addIosDevice("IPHONE_15", "iPhone15,4", 460);
  config.addIosDevice("IPHONE_15_PLUS", "iPhone15,5", 460);
  config.addIosDevice("IPHONE_15_PRO", "iPhone16,1", 461);
  config.addIosDevice("IPHONE_15_PRO_MAX", "iPhone16,2", 460);
  if (simulatorModel.empty()) return;
  int ppi = simulatorPpi(simulatorModel);
  config.addIosDevice("SIMULATOR", simulatorModel, ppi);
  // A simulator may report its processor as the machine string, so both names carry the chosen
  // model's density: an iPad model puts 264 in all three entries.
  config.addIosDevice("SIMULATOR_ARM64", "arm64", ppi);
  config.addIosDevice("SIMULATOR_X86_64", "x86_64", ppi);
}

std::unique_ptr<IOSApplication> IOSLauncher::createApplication() {
  IOSApplicationConfiguration config;
  config.useAccelerometer = false;
  config.useCompass = false;
  config.hdpiMode = HdpiMode::Pixels;
  registerDevices(config, UIKitStandIn::environmentVariable("SIMULATOR_MODEL_IDENTIFIER"));

  ClientLauncher::Platform platform;
  platform.credentialStore = [] { return std::make_shared<IOSKeychainCredentialStore>(); };
  std::unique_ptr<fw::ApplicationListener> game = ClientLauncher::newClient(std::move(platform));
  try {
    if (auto vendor = UIKitStandIn::identifierForVendor()) {
      // A vendor identifier "AB-1" becomes "ios-ab-1"; without one, or when the lookup throws, no
      // override is set here and startup goes on.
      ClientSettings::setDeviceIdOverride("ios-" + fw::TextUtil::toLowerAscii(*vendor));
    }
  } catch (...) {
    // Other identifier sources take over.
  }
  PlatformHooks::setGuideLinkHook(std::make_shared<IOSGuideLinkHook>(*this));
  // Taken before the move below; the pointer does not own the game and is valid only while the
  // application keeps it.
  game_ = game.get();
  fw::Files files(UIKitStandIn::bundlePath(), UIKitStandIn::documentsPath());
  return std::make_unique<IOSApplication>(std::move(game), std::move(config), std::move(files));
}

void IOSLauncher::openGuidePage() {
  // Does nothing when no application is current.
  if (fw::Application::hasCurrent()) fw::Application::current().openUri(IPHONE_GUIDE_URL);
}

}  // namespace velmar::ios

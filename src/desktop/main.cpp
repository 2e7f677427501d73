/*
 * Starts the desktop client: the command line is parsed first and laid over the configuration from
 * the environment, and the results fill the platform and the SDL configuration that the launcher
 * runs with. Bad options or a bad host end the program with status 2 before anything is launched,
 * and a request for help ends it with 0.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ClientLauncher.h"
#include "core/SecretServiceCredentialStore.h"
#include "desktop/CrashTrigger.h"
#include "desktop/DesktopOptions.h"
#include "desktop/FrameCapture.h"
#include "framework/core/Log.h"
#include "framework/desktop/SdlApplication.h"

namespace {

// Going by the executable's own folder lets the assets be found from whatever directory the
// program is started in. If the link cannot be read, the working directory stands in.
std::filesystem::path programFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  // Whole lines, at once, even into a pipe: the log on standard error then
  // keeps its place among the lines printed here.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  using velmar::desktop::DesktopOptions;
  DesktopOptions options = DesktopOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::fprintf(stderr, "velmar: %s\n\n%s", options.error.c_str(), DesktopOptions::usage().c_str());
    return 2;
  }
  if (options.showHelp) {
    std::printf("%s", DesktopOptions::usage().c_str());
    return 0;
  }

  velmar::ClientConfig clientConfig = velmar::ClientConfig::fromEnvironment();
  if (!options.host.empty()) {
    if (!velmar::ClientConfig::isValidHost(options.host)) {
      std::fprintf(stderr, "velmar: not a host name or address: %s\n", options.host.c_str());
      return 2;
    }
    clientConfig.loginHost = options.host;
  }
  if (options.port != 0) clientConfig.loginPort = options.port;
  velmar::ClientLauncher::Platform platform;
  platform.credentialStore = [] { return std::make_shared<velmar::SecretServiceCredentialStore>(); };
  platform.config = clientConfig;
#ifdef VELMAR_TEST_HOOKS
  platform = velmar::desktop::CrashTrigger::apply(std::move(platform));
#endif

  fw::SdlConfig config;
  config.internalRoot = options.assetsDir.empty() ? programFolder() / "assets" : std::filesystem::path(options.assetsDir);
  config.localRoot = options.dataDir.empty() ? fw::SdlApplication::defaultLocalRoot() : std::filesystem::path(options.dataDir);
  config.visible = !options.hidden;
  config.maxFrames = options.frames;
  // The callback below is made before the application exists, so it captures this pointer by
  // reference; the launcher's lambda fills it in before app.run starts.
  fw::SdlApplication* running = nullptr;
  // Without a frame limit there is no known last frame, so a screenshot request alone installs no
  // callback.
  if (!options.screenshot.empty() && options.frames > 0) {
    config.afterFrame = [&](int frame) {
      if (frame != options.frames || !running) return;
      // A failed capture is logged here and does not reach the frame loop as an exception.
      try {
        velmar::desktop::FrameCapture::writePng(running->getWidth(), running->getHeight(), options.screenshot);
      } catch (const std::exception& e) {
        fw::Log::error("Velmar", "Cannot write the screenshot", e);
      }
    };
  }
  return velmar::ClientLauncher::run(std::move(platform), [&](fw::ApplicationListener& client) {
    fw::SdlApplication app(client, config);
    running = &app;
    return app.run();
  });
}

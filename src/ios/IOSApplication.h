#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/Application.h"
#include "ios/IOSApplicationConfiguration.h"

namespace velmar::ios {

// The iOS back-end as far as this machine can have it: the application type
// is iOS, the on-screen keyboard exists, links go to the system browser, and
// frames are driven by the caller (the device's display link on a phone).
class IOSApplication : public fw::Application {
 public:
  IOSApplication(std::unique_ptr<fw::ApplicationListener> listener, IOSApplicationConfiguration config,
                 fw::Files files);

  const IOSApplicationConfiguration& configuration() const { return config_; }
  // The screen density of the device table's entry for this machine; none
  // for a machine the table does not know.
  static std::optional<int> densityOf(const IOSApplicationConfiguration& config, const std::string& machine);
  bool openUri(const std::string& uri) override;

  void start() {
    prepareListener();
    startListener();
  }
  // The system ends the application: pause, then dispose.
  void stop() { stopListener(); }
  void frame(float deltaSeconds = 1.0f / 60.0f) { runFrame(deltaSeconds); }

 private:
  std::unique_ptr<fw::ApplicationListener> ownedListener_;
  IOSApplicationConfiguration config_;
};

}  // namespace velmar::ios

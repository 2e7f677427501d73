#pragma once

#include <memory>

#include "TempDir.h"
#include "framework/core/HeadlessApplication.h"

namespace velmar::test {

// A headless application with throw-away internal and local roots, current
// for the life of the object. Frames are driven by the test.
class TestApplication {
 public:
  explicit TestApplication(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1280,
                           int height = 720);
  TestApplication(fw::ApplicationListener& listener, fw::ApplicationType type = fw::ApplicationType::Desktop,
                  int width = 1280, int height = 720);

  fw::HeadlessApplication& app() { return *app_; }
  fw::HeadlessApplication* operator->() { return app_.get(); }
  const std::filesystem::path& internalRoot() const { return internal_.path(); }
  const std::filesystem::path& localRoot() const { return local_.path(); }
  void frame(float delta = 1.0f / 60.0f) { app_->frame(delta); }

 private:
  TempDir internal_{"velmar-internal"};
  TempDir local_{"velmar-local"};
  fw::NullApplicationListener nullListener_;
  std::unique_ptr<fw::HeadlessApplication> app_;
};

}  // namespace velmar::test

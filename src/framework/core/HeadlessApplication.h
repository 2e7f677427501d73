#pragma once

#include <filesystem>

#include "framework/core/Application.h"

namespace fw {

struct HeadlessConfig {
  ApplicationType type = ApplicationType::Headless;
  std::filesystem::path internalRoot;
  std::filesystem::path localRoot;
  int width = 1280;
  int height = 720;
};

// An application without a window, whose frames the caller drives. Tests
// and tools use it; a GL context, when needed, is made separately.
class HeadlessApplication : public Application {
 public:
  HeadlessApplication(ApplicationListener& listener, HeadlessConfig config = {});

  // prepare, create and resize.
  void start() {
    prepareListener();
    startListener();
  }
  // pause and dispose.
  void stop() { stopListener(); }
  void frame(float deltaSeconds = 1.0f / 60.0f) { runFrame(deltaSeconds); }
  void resize(int width, int height) { resizeTo(width, height); }
  DesktopFacilities* desktop() override { return desktop_; }
  void setDesktop(DesktopFacilities* facilities) { desktop_ = facilities; }

 private:
  DesktopFacilities* desktop_ = nullptr;
};

// A listener that does nothing; for tests that only need an application.
class NullApplicationListener : public ApplicationListener {
 public:
  void create() override {}
  void resize(int, int) override {}
  void render() override {}
  void pause() override {}
  void resume() override {}
  void dispose() override {}
};

}  // namespace fw

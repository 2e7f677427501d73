#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "framework/core/ApplicationListener.h"
#include "framework/core/ApplicationType.h"
#include "framework/core/Clipboard.h"
#include "framework/core/DesktopFacilities.h"
#include "framework/core/FileHandle.h"
#include "framework/core/FrameSignature.h"
#include "framework/core/Input.h"
#include "framework/core/Preferences.h"
#include "framework/core/TaskQueue.h"

namespace fw {

// The running application: what the platform offers the game. One is
// current per process; back-ends (desktop, headless, the iOS stand-in)
// derive from it and drive the frame loop through runFrame.
class Application {
 public:
  Application(ApplicationListener& listener, ApplicationType type, Files files);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& current();
  static bool hasCurrent();

  ApplicationListener& getListener() { return listener_; }
  ApplicationType getType() const { return type_.load(); }
  // Tests force a platform: many behaviours differ between mobile and desktop.
  void setType(ApplicationType type) { type_.store(type); }
  bool isMobile() const { return fw::isMobile(getType()); }

  // Posted tasks run for at most this long at the start of a frame; the
  // rest wait for the next one, so a flood of them never stops the window
  // from drawing or from quitting.
  static const int64_t kTaskBudgetNanos;

  // Runs the task on the render thread at the start of a coming frame, in
  // posting order. Any thread.
  void postRunnable(Task task) { tasks_.post(std::move(task)); }
  TaskQueue& tasks() { return tasks_; }
  bool isRenderThread() const;

  void log(const std::string& tag, const std::string& text);
  void error(const std::string& tag, const std::string& text);
  void debug(const std::string& tag, const std::string& text);

  // Asks the loop to end after the current frame.
  virtual void exit() { exitRequested_.store(true); }
  bool exitRequested() const { return exitRequested_.load(); }

  float getDeltaTime() const { return deltaTime_; }
  int getFramesPerSecond() const { return framesPerSecond_; }
  int64_t getFrameId() const { return frameId_; }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  // Size of the drawable surface in pixels (the same as the window on desktop).
  int getBackBufferWidth() const { return width_; }
  int getBackBufferHeight() const { return height_; }
  // Screen density: physical pixels per density-independent unit (1 on a
  // standard desktop screen). The platform back-end sets it.
  float getDensity() const { return density_.load(); }
  void setDensity(float density) { density_.store(density); }
  struct PixelsPerInch {
    float x = 0;
    float y = 0;
  };
  // The screen's pixels per inch, none when the platform cannot tell (no
  // screen, or a display that reports no size). Any thread.
  std::optional<PixelsPerInch> getPixelsPerInch() const;
  void setPixelsPerInch(std::optional<PixelsPerInch> ppi);
  // Height in pixels of the screen's top edge that hardware covers (a
  // notch); 0 where nothing does. The platform back-end sets it.
  float getSafeInsetTop() const { return safeInsetTop_.load(); }
  void setSafeInsetTop(float pixels) { safeInsetTop_.store(pixels); }

  Input& getInput() { return input_; }
  const Files& getFiles() const { return files_; }
  Clipboard& getClipboard() { return *clipboard_; }
  void setClipboard(std::unique_ptr<Clipboard> clipboard) { clipboard_ = std::move(clipboard); }
  // The same store object for the same name, for the life of the application.
  Preferences& getPreferences(const std::string& name);

  // Opens a link in the system browser; false when it could not.
  virtual bool openUri(const std::string& uri);
  void setUriOpener(std::function<bool(const std::string&)> opener) { uriOpener_ = std::move(opener); }

  // Window operations, or none on platforms without windows.
  virtual DesktopFacilities* desktop() { return nullptr; }

  // What the frame being rendered draws into the window; the back-end
  // starts and ends it around each frame. Render thread only.
  FrameSignature& frameSignature() { return frameSignature_; }
  // The current application's, or null when none runs (plain tests).
  static FrameSignature* currentFrameSignature();

  // One frame: posted tasks (within the budget, on the clock of Time), then
  // the listener renders; delta in seconds.
  void runFrame(float deltaSeconds);
  // Calls prepare; before the GL context is made.
  void prepareListener();
  // Calls create then resize with the current size.
  void startListener();
  void resizeTo(int width, int height);
  void stopListener();

 protected:
  void setSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  ApplicationListener& listener_;
  std::atomic<ApplicationType> type_;
  Files files_;
  TaskQueue tasks_;
  Input input_;
  FrameSignature frameSignature_;
  std::unique_ptr<Clipboard> clipboard_;
  std::mutex preferencesMutex_;
  std::map<std::string, std::unique_ptr<Preferences>> preferences_;
  std::function<bool(const std::string&)> uriOpener_;
  std::atomic<bool> exitRequested_{false};
  std::atomic<float> density_{1.0f};
  std::atomic<float> safeInsetTop_{0.0f};
  mutable std::mutex displayMutex_;
  std::optional<PixelsPerInch> pixelsPerInch_;
  float deltaTime_ = 0;
  int framesPerSecond_ = 0;
  int64_t frameId_ = 0;
  int framesThisSecond_ = 0;
  double secondAccumulator_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::thread::id renderThread_;
  Application* previous_;
};

}  // namespace fw

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/core/Application.h"
#include "framework/desktop/FramePacer.h"
#include "framework/desktop/RedrawPolicy.h"

struct SDL_Window;

namespace fw {

class OffscreenDrawable;

struct SdlConfig {
  std::string title = "VELMAR";
  int width = 1280;
  int height = 720;
  bool visible = true;
  std::filesystem::path internalRoot;
  std::filesystem::path localRoot;
  // Stop after this many frames (0: run until closed). Used by tests.
  int maxFrames = 0;
  // Called after each frame is rendered, before the buffers swap. A frame
  // that was only probed (below) left the back buffer as it was; the last
  // frame of a run bounded by maxFrames is always drawn.
  std::function<void(int frame)> afterFrame;
  // Frames that would show what the window shows already are not drawn
  // again (RedrawPolicy). Off for callers that read any frame back.
  bool skipUnchangedFrames = true;
  // Frames per second where the swap does not wait for the display itself:
  // 0 takes the display's refresh rate (60 when it reports none).
  int frameRate = 0;
  // The rate while the window is minimised or hidden after being shown.
  int backgroundFrameRate = 10;
};

// The desktop back-end: an SDL2 window with an OpenGL ES 2.0 context, the
// event pump feeding Input, the clipboard and the desktop facilities.
class SdlApplication : public Application {
 public:
  SdlApplication(ApplicationListener& listener, SdlConfig config);
  ~SdlApplication() override;

  // Creates the window, runs the loop until exit or the window closes, then
  // disposes the listener. Returns the process exit status.
  int run();

  DesktopFacilities* desktop() override { return facilities_.get(); }
  bool openUri(const std::string& uri) override;
  // Frames handed to GL and swapped so far, of all the frames run.
  int framesSubmitted() const { return framesSubmitted_; }

  // The local data root on this machine: $XDG_DATA_HOME/velmar, or
  // ~/.local/share/velmar.
  static std::filesystem::path defaultLocalRoot();

 private:
  void pumpEvents(bool& quit);
  // Sleeps until the next frame is due or an event arrives.
  void waitForNextFrame(int64_t nanos);
  int displayRefreshRate() const;
  void readPixelsPerInch();
  // The drawable's size after a change of the window; the drawable and the
  // GL viewport follow the window on every video driver.
  std::pair<int, int> followWindowSize();

  SdlConfig config_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<DesktopFacilities> facilities_;
  std::unique_ptr<OffscreenDrawable> offscreen_;
  FramePacer pacer_;
  RedrawPolicy redraw_;
  int framesSubmitted_ = 0;
};

}  // namespace fw

#pragma once

#include <SDL.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ClientConfig.h"
#include "framework/graphics/Pixmap.h"
#include "core/TilePosition.h"

namespace fw {
class Actor;
class Screen;
class Stage;
}  // namespace fw

namespace velmar {
class ClientGame;
class CredentialStore;
}  // namespace velmar

namespace velmar::e2e {

// Runs the real client start-up in an SDL window and lets a test script
// drive it. The window's loop runs on the calling thread; the script runs on
// its own thread, taking turns with the loop: while the script holds the turn
// the loop is paused after a rendered frame, so the script may read the
// screens and actors freely. Waits hand the turn back for a bounded number of
// frames.
class WindowDriver {
 public:
  struct Options {
    ClientConfig config;
    std::filesystem::path internalRoot;
    std::filesystem::path localRoot;
    std::shared_ptr<CredentialStore> credentials;
    int width = 1280;
    int height = 720;
    // The loop stops after this many frames even if the script never ends.
    int maxFrames = 6000;
    // Frames that would look the same as the one shown are not drawn, as
    // in the program. Off by default: screenshots read back any frame.
    bool skipUnchangedFrames = false;
    // Set in the process environment while the client runs (as a launcher
    // would hand them over), the earlier values put back afterwards.
    std::vector<std::pair<std::string, std::string>> environment;

    // The client's defaults pointed at a login server on 127.0.0.1, the
    // program's own internal files, this data folder and a credential
    // store in memory.
    static Options loopback(int loginPort, const std::filesystem::path& localRoot);
  };

  using Script = std::function<void(WindowDriver&)>;

  // Returns once the script has ended and the window has closed.
  static void run(Options options, const Script& script);

  fw::Screen* currentScreen() const;
  template <class T>
  T* currentScreenAs() const {
    return dynamic_cast<T*>(currentScreen());
  }
  // The current screen's stage, or null if it has none.
  fw::Stage* currentStage() const;

  // A visible actor on the current stage with this name, or whose label,
  // button or field text equals this text.
  fw::Actor* findByName(const std::string& name) const;
  fw::Actor* findByText(const std::string& text) const;
  // The first visible actor on the current stage, in drawing order, that
  // matches.
  fw::Actor* findFirst(const std::function<bool(const fw::Actor&)>& matches) const;
  // Every visible label, button and field text on the current stage, in
  // drawing order: what a failure message shows of the screen.
  std::vector<std::string> visibleTexts() const;

  // Gives the loop frames until the condition holds after one, at most
  // maxFrames. The condition is checked while the loop is paused.
  bool waitUntil(const std::function<bool()>& condition, int maxFrames = 600);
  void waitFrames(int frames);
  // Gives the loop frames until nothing on the current stage has an action
  // left (slides and fades done, at most maxFrames), with text cursors held
  // steady, so that a screenshot shows a fixed state.
  bool holdStill(int maxFrames = 600);

  // A left click at the actor's centre; false if it is null or off screen.
  bool click(const fw::Actor* actor);
  void clickAt(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
  // The window point at the centre of a world tile while the game screen
  // shows it; none off the world view or on another screen.
  std::optional<SDL_Point> tileOnScreen(const TilePosition& tile) const;
  bool clickTile(const TilePosition& tile, Uint8 button = SDL_BUTTON_LEFT);
  void typeText(const std::string& utf8);
  void pressKey(SDL_Keycode key);

  // Writes the last rendered frame to e2e-shots/<name>.png and returns the
  // path.
  std::filesystem::path screenshot(const std::string& name);
  static std::filesystem::path shotsFolder();
  // The last rendered frame inside the actor's bounds (clipped to the
  // window), for a comparison with a golden; empty if the actor is null or
  // not on a stage.
  fw::Pixmap capture(const fw::Actor* actor);

  int frame() const { return frame_; }

 private:
  explicit WindowDriver(ClientGame& game) : game_(game) {}
  void afterFrame(int frame);
  // Hands the turn to the loop for one frame and takes it back.
  bool yieldFrame();
  void finishScript();

  ClientGame& game_;
  std::mutex mutex_;
  std::condition_variable turn_;
  bool scriptTurn_ = false;
  bool loopEnded_ = false;
  bool scriptEnded_ = false;
  int frame_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::string pendingShot_;
  std::optional<SDL_Rect> pendingCapture_;  // window coordinates, from the top
  fw::Pixmap captured_{1, 1};
};

}  // namespace velmar::e2e

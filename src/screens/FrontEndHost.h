#pragma once

#include <memory>

namespace fw {
class Batch;
class Screen;
}  // namespace fw

namespace velmar {

class ClientSettings;
class ConnectingScreen;
class GameClient;
class LoginClient;
class LoginProgressListener;
class LoginWorkers;

// What the screens before the world need of the application: the settings,
// the two connections, screen switching, the remembered connecting screen
// and the login workers. Render thread, unless noted.
class FrontEndHost {
 public:
  virtual ~FrontEndHost() = default;

  virtual ClientSettings& getSettings() = 0;
  // Any thread; made on first use.
  virtual LoginClient& getLoginClient() = 0;
  virtual GameClient& getGameClient() = 0;

  // The screen left is not disposed; it is released after the frame.
  virtual void showScreen(std::shared_ptr<fw::Screen> screen) = 0;
  virtual fw::Screen* currentScreen() const = 0;

  // Remembers the connecting screen the connections report to. One that it
  // replaces is disposed, after both connections have been pointed at the
  // new one, and kept alive since a connection may still be calling it.
  virtual void setLoadingScreen(std::shared_ptr<ConnectingScreen> screen) = 0;
  virtual std::shared_ptr<ConnectingScreen> getLoadingScreen() const = 0;

  // The game connection reports to `listener` until a connecting screen
  // takes over (setLoadingScreen); it is kept alive after that, since the
  // connection may still be calling it.
  virtual void setGameAttemptListener(std::shared_ptr<LoginProgressListener> listener) = 0;
  // Loads the interface textures, fonts and the rest of the interface
  // assets again (after the tile size changed).
  virtual void reloadUiAssets() = 0;
  // Runs the task the application holds for later, if any.
  virtual void runPendingTask() = 0;

  virtual LoginWorkers& getLoginWorkers() = 0;
  // The batch a new screen draws its background with.
  virtual std::shared_ptr<fw::Batch> newScreenBatch() = 0;
};

}  // namespace velmar

#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/ClientConfig.h"
#include "framework/core/Game.h"
#include "game/GameLeaveHost.h"
#include "game/GameScreenOptions.h"
#include "hud/frame/HudHost.h"
#include "screens/FrontEndHost.h"
#include "screens/LoginWorkers.h"

namespace velmar {

class ClientSettings;
class ClientServices;
class ConnectingScreen;
class SaveFailurePopup;
class LoginProgressListener;

// The application listener: owns the settings and the service holder, runs
// the start-up sequence, renders the current screen inside the crash guard
// and at the end ends the connections and releases the assets. It is where the game screen goes when
// the player leaves the world, and what the screens before it work with.
class ClientGame : public fw::Game, public GameLeaveHost, public FrontEndHost, public HudHost {
 public:
  // Receives a failure caught by the render guard.
  using CrashHandler = std::function<void(ClientGame& game, const std::string& threadName, std::exception_ptr failure)>;
  // The steps of start-up that need later layers (crash reporter, assets,
  // the first screen); the desktop program and the iOS launcher install the
  // real ones, tests their own.
  struct StartupSteps {
    std::function<void(ClientGame&)> installCrashReporter;
    std::function<void(ClientSettings&)> loadSettings;
    std::function<void()> logGlLimits;
    // Begins reading the UI's files while the window opens; loadUiAssets
    // collects what it read.
    std::function<void()> prepareUiAssets;
    std::function<void(ClientSettings&)> loadUiAssets;
    std::function<std::shared_ptr<fw::Screen>(ClientGame&)> makeFirstScreen;
    // The batch each front-end screen draws its background with; a GL
    // sprite batch unless replaced (tests without GL record instead).
    std::function<std::shared_ptr<fw::Batch>()> makeScreenBatch;
    std::function<void()> disposeAssets;
    CrashHandler handleCrash;
  };

  ClientGame();
  explicit ClientGame(StartupSteps steps);
  ClientGame(StartupSteps steps, ClientConfig config);
  ~ClientGame() override;

  void prepare() override;
  void create() override;
  void render() override;
  void dispose() override;

  ClientServices& getServices() { return *services_; }
  ClientSettings& getSettings() override { return *settings_; }
  LoginClient& getLoginClient() override;
  GameClient& getGameClient() override;
  void showScreen(std::shared_ptr<fw::Screen> screen) override { setScreen(std::move(screen)); }
  fw::Screen* currentScreen() const override { return getScreen(); }
  std::shared_ptr<ConnectingScreen> getLoadingScreen() const override { return loadingScreen_; }
  void setLoadingScreen(std::shared_ptr<ConnectingScreen> screen) override;
  void setGameAttemptListener(std::shared_ptr<LoginProgressListener> listener) override;
  LoginWorkers& getLoginWorkers() override { return loginWorkers_; }
  std::shared_ptr<fw::Batch> newScreenBatch() override;
  // The game screen's batch: as many quads as one draw call takes, so the
  // world frame's longest run of one sheet goes out at once.
  std::shared_ptr<fw::Batch> newGameScreenBatch();

  // Until the front-end screens exist the main menu is the blank screen,
  // and no connecting screen is remembered.
  void showMainMenu() override;
  bool reportOnConnectingScreen(const std::string& text) override;
  void resizeCurrentScreen() override;
  // What each new game screen is built with (its HUD and menus).
  GameScreenOptions& gameScreenOptions() { return gameScreenOptions_; }

  void setPendingTask(std::function<void()> task) { pendingTask_ = std::move(task); }
  void runPendingTask() override;
  void reloadUiAssets() override;
  StartupSteps& steps() { return steps_; }

  // Makes the desktop window visible and sets its minimum size; nothing
  // where there is no desktop window.
  static void setUpDesktopWindow();

 private:
  void applyWindowSize();

  StartupSteps steps_;
  std::unique_ptr<ClientSettings> settings_;
  std::unique_ptr<ClientServices> services_;
  std::unique_ptr<SaveFailurePopup> saveFailurePopup_;
  std::shared_ptr<ConnectingScreen> loadingScreen_;
  // The listener of the game connection attempt made before any connecting
  // screen, while the connection reports to it.
  std::shared_ptr<LoginProgressListener> gameAttemptListener_;
  std::function<void()> pendingTask_;
  GameScreenOptions gameScreenOptions_;
  // Last: the workers end before the connections they use go.
  LoginWorkers loginWorkers_;
};

}  // namespace velmar

#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/ClientConfig.h"
#include "framework/core/Game.h"
#include "game/GameLeaveHost.h"
#include "game/GameScreenOptions.h"

namespace velmar {

class ClientSettings;
class ClientServices;
class ConnectingScreen;

// The application listener: owns the settings and the service holder, runs
// the start-up sequence, renders the current screen inside the crash guard
// and releases the assets at the end. It is where the game screen goes when
// the player leaves the world.
class ClientGame : public fw::Game, public GameLeaveHost {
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
    std::function<void(ClientSettings&)> loadUiAssets;
    std::function<std::shared_ptr<fw::Screen>(ClientGame&)> makeFirstScreen;
    std::function<void()> disposeAssets;
    CrashHandler handleCrash;
  };

  ClientGame();
  explicit ClientGame(StartupSteps steps);
  ClientGame(StartupSteps steps, ClientConfig config);
  ~ClientGame() override;

  void create() override;
  void render() override;
  void dispose() override;

  ClientServices& getServices() { return *services_; }
  ClientSettings& getSettings() { return *settings_; }
  ConnectingScreen* getLoadingScreen() const { return loadingScreen_; }
  void setLoadingScreen(ConnectingScreen* screen) { loadingScreen_ = screen; }

  // Until the front-end screens exist the main menu is the blank screen,
  // and no connecting screen is remembered.
  void showMainMenu() override;
  bool reportOnConnectingScreen(const std::string& text) override;
  // What each new game screen is built with (its HUD and menus).
  GameScreenOptions& gameScreenOptions() { return gameScreenOptions_; }

  void setPendingTask(std::function<void()> task) { pendingTask_ = std::move(task); }
  void runPendingTask();
  StartupSteps& steps() { return steps_; }

  // Makes the desktop window visible and sets its minimum size; nothing
  // where there is no desktop window.
  static void setUpDesktopWindow();

 private:
  void applyWindowSize();

  StartupSteps steps_;
  std::unique_ptr<ClientSettings> settings_;
  std::unique_ptr<ClientServices> services_;
  ConnectingScreen* loadingScreen_ = nullptr;
  std::function<void()> pendingTask_;
  GameScreenOptions gameScreenOptions_;
};

}  // namespace velmar

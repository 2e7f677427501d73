#include "app/ClientGame.h"

#include "app/BlankScreen.h"
#include "app/ClientServices.h"
#include "app/SaveFailurePopup.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/core/Thread.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/SpriteBatch.h"
#include "hud/frame/GameUI.h"
#include "hud/touch/MobileGameUI.h"
#include "net/game/GameClient.h"
#include "net/login/LoginClient.h"
#include "screens/ConnectingScreen.h"
#include "screens/MainMenuScreen.h"
#include <GLES2/gl2.h>

namespace velmar {

ClientGame::ClientGame() : ClientGame(StartupSteps{}) {}

ClientGame::ClientGame(StartupSteps steps) : ClientGame(std::move(steps), ClientConfig::fromEnvironment()) {}

ClientGame::ClientGame(StartupSteps steps, ClientConfig config)
    : steps_(std::move(steps)),
      settings_(std::make_unique<ClientSettings>(std::move(config))),
      services_(std::make_unique<ClientServices>(*settings_, *this)),
      saveFailurePopup_(std::make_unique<SaveFailurePopup>(*this)) {
  // Phones and tablets get the touch HUD, desktops the plain one.
  gameScreenOptions_.hud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
    std::unique_ptr<GameUI> hud;
    if (fw::Application::hasCurrent() && fw::Application::current().isMobile()) {
      hud = std::make_unique<MobileGameUI>(context.stage, *this, &context.client, context.settings, context.world,
                                           context.avatar);
    } else {
      hud = std::make_unique<GameUI>(context.stage, *this, &context.client, context.settings, context.world,
                                     context.avatar);
    }
    hud->setWindowFactory(context.windows);
    return hud;
  };
}

ClientGame::~ClientGame() {
  loginWorkers_.joinAll();
  // The connections outlive the screens and listeners held here: they stop
  // calling them first.
  if (LoginClient* login = services_->loginClientIfMade()) login->setProgressListener(nullptr);
  if (GameClient* client = services_->gameClientIfMade()) client->setLoadingListener(nullptr);
  // The game screen refers to the game connection: it goes before the services.
  setScreen(nullptr);
  fw::Game::dispose();
}

LoginClient& ClientGame::getLoginClient() { return services_->getLoginClient(); }
GameClient& ClientGame::getGameClient() { return services_->getGameClient(); }

std::shared_ptr<fw::Batch> ClientGame::newScreenBatch() {
  if (steps_.makeScreenBatch) return steps_.makeScreenBatch();
  // A host without a GL context (the iOS stand-in, headless tools) runs the
  // screens without drawing them.
  if (!fw::GlContext::isCurrent()) return std::make_shared<fw::RecordingBatch>();
  return std::make_shared<fw::SpriteBatch>();
}

std::shared_ptr<fw::Batch> ClientGame::newGameScreenBatch() {
  if (steps_.makeScreenBatch || !fw::GlContext::isCurrent()) return newScreenBatch();
  return std::make_shared<fw::SpriteBatch>(fw::SpriteBatch::kMaxSprites);
}

void ClientGame::reloadUiAssets() {
  if (steps_.loadUiAssets) steps_.loadUiAssets(*settings_);
}

void ClientGame::setGameAttemptListener(std::shared_ptr<LoginProgressListener> listener) {
  // Once the setter returns the connection never calls the old attempt's
  // listener again (a late failure of that attempt is dropped): it goes.
  getGameClient().setLoadingListener(listener.get());
  gameAttemptListener_ = std::move(listener);
}

void ClientGame::setLoadingScreen(std::shared_ptr<ConnectingScreen> screen) {
  if (screen == loadingScreen_) return;
  if (gameAttemptListener_) {
    // The connecting screen takes over from a form's attempt, whose
    // listener the connection then calls no more.
    if (GameClient* client = services_->gameClientIfMade(); client && client->loadingListener() == gameAttemptListener_.get()) {
      client->setLoadingListener(screen.get());
      gameAttemptListener_.reset();
    }
  }
  if (loadingScreen_) {
    // The login first: its hand-over may still pass the old screen on to
    // the game connection, which is looked at after it.
    LoginProgressListener* old = loadingScreen_.get();
    if (LoginClient* login = services_->loginClientIfMade(); login && login->progressListener() == old) {
      login->setProgressListener(screen.get());
    }
    if (GameClient* client = services_->gameClientIfMade(); client && client->loadingListener() == old) {
      client->setLoadingListener(screen.get());
    }
    // The setters waited for any call in flight; nothing calls the old
    // screen any more, so it goes now.
    loadingScreen_->dispose();
  }
  loadingScreen_ = std::move(screen);
}

void ClientGame::prepare() {
  if (!steps_.prepareUiAssets) return;
  try {
    steps_.prepareUiAssets();
  } catch (const std::exception& e) {
    // Only a head start: the load in create reads whatever is not read yet
    // and reports what fails.
    fw::Log::error("Velmar", "Cannot start reading the UI files early", e);
  }
}

void ClientGame::create() {
  if (steps_.installCrashReporter) steps_.installCrashReporter(*this);
  // Before the settings load, whose saves may already fail.
  saveFailurePopup_->install();
  if (steps_.loadSettings) steps_.loadSettings(*settings_);
  applyWindowSize();
  if (steps_.logGlLimits) steps_.logGlLimits();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (steps_.loadUiAssets) steps_.loadUiAssets(*settings_);
  std::shared_ptr<fw::Screen> first = steps_.makeFirstScreen ? steps_.makeFirstScreen(*this) : nullptr;
  setScreen(first ? first : std::make_shared<BlankScreen>());
  runPendingTask();
  if (fw::Application::hasCurrent()) fw::Application::current().postRunnable(&ClientGame::setUpDesktopWindow);
}

void ClientGame::applyWindowSize() {
  try {
    if (!fw::Application::hasCurrent()) return;
    auto* desktop = fw::Application::current().desktop();
    int width = settings_->getWindowWidth();
    int height = settings_->getWindowHeight();
    if (desktop) desktop->setWindowedMode(width, height);
    ClientUtils::applyWindowLimits(width, height);
  } catch (const std::exception& e) {
    fw::Log::error("Velmar", "Falha ao aplicar resolução", e);
  }
}

void ClientGame::render() {
  try {
    fw::Game::render();
  } catch (...) {
    auto failure = std::current_exception();
    if (steps_.handleCrash) {
      try {
        steps_.handleCrash(*this, fw::Thread::currentName(), failure);
      } catch (...) {
        fw::Log::error("Velmar", "Crash handler failed", std::current_exception());
      }
    } else {
      fw::Log::error("Velmar", "Falha ao renderizar", failure);
    }
  }
}

void ClientGame::dispose() {
  // The application goes soon after this call, and its task queue with it:
  // no login worker or connection thread may post to it any more.
  loginWorkers_.joinAll();
  services_->shutdown();
  fw::Game::dispose();
  if (steps_.disposeAssets) steps_.disposeAssets();
}

void ClientGame::resizeCurrentScreen() {
  if (fw::Screen* screen = getScreen(); screen != nullptr && fw::Application::hasCurrent()) {
    screen->resize(fw::Application::current().getWidth(), fw::Application::current().getHeight());
  }
}

void ClientGame::showMainMenu() { setScreen(MainMenuScreen::create(*this)); }

bool ClientGame::reportOnConnectingScreen(const std::string& text) {
  if (!loadingScreen_) return false;
  setScreen(loadingScreen_);
  loadingScreen_->onError(1, text);
  return true;
}

void ClientGame::runPendingTask() {
  if (pendingTask_) pendingTask_();
}

void ClientGame::setUpDesktopWindow() {
  try {
    if (!fw::Application::hasCurrent()) return;
    auto* desktop = fw::Application::current().desktop();
    if (!desktop) return;
    desktop->setWindowVisible(true);
    desktop->setWindowSizeLimits(640, 360, -1, -1);
  } catch (...) {
    // The window keeps whatever it had.
  }
}

}  // namespace velmar

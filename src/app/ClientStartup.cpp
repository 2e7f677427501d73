#include "app/ClientStartup.h"

#include "assets/Assets.h"
#include "core/AudioManager.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "framework/core/Application.h"
#include "app/CrashReporter.h"
#include "app/CrashScreenStyle.h"
#include "app/WorldDrawingHooks.h"
#include "hud/touch/TouchHudStatics.h"
#include "render/RenderStatics.h"
#include "screens/MainMenuScreen.h"
#include "ui/UiToolkit.h"

namespace velmar {

ClientGame::StartupSteps ClientStartup::standardSteps(CredentialStoreFactory credentialStore) {
  ClientGame::StartupSteps steps;
  steps.installCrashReporter = [](ClientGame& game) {
    CrashReporter::install(game);
    CrashReporter::setGlSummarySource([] { return Assets::getGlSummary(); });
    // The client's skin once the catalogue holds the UI font; before that
    // (a crash during start-up) plain colours with the shipped font file.
    CrashReporter::setScreenStyleSource([] {
      try {
        return CrashScreenStyle::fromUiStyles();
      } catch (...) {
      }
      std::shared_ptr<fw::BitmapFont> font = Assets::getUiFont();
      return font ? CrashScreenStyle::codeBuilt(font) : CrashScreenStyle::codeBuilt();
    });
  };
  steps.handleCrash = [](ClientGame& game, const std::string& threadName, std::exception_ptr failure) {
    CrashReporter::handleCrash(&game, threadName, failure);
  };
  steps.loadSettings = [credentialStore](ClientSettings& settings) {
    // Saved passwords live in the platform's store; it must be known
    // before the document is read so that older documents migrate.
    if (credentialStore) settings.setCredentialStore(credentialStore());
    settings.setLanguageFontHook([](const std::string& code) { Assets::applyLanguageFont(code); });
    // A first start's document (the defaults) is stored after the first
    // frame, off the path to it: a task posted while the queue drains runs
    // in the next frame. A setter's save before then stores it anyway.
    if (ConfigManager::load(settings, ConfigManager::FirstStartSave::HeldBack)) {
      // Loading read the application's store, so there is an application.
      ClientSettings* held = &settings;
      fw::Application::current().postRunnable([held] {
        fw::Application::current().postRunnable([held] { ConfigManager::save(*held); });
      });
    }
  };
  steps.logGlLimits = [] { Assets::logGlLimits(); };
  steps.prepareUiAssets = [] { Assets::startUiTextureReading(); };
  steps.loadUiAssets = [](ClientSettings& settings) {
    // Tiled backgrounds and the style font switch come from the toolkit.
    UiToolkit::installAssetHooks();
    WorldDrawingHooks::install(settings);
    Assets::queueUiTextures(settings);
    Assets::completeLoad(settings);
  };
  steps.makeFirstScreen = [](ClientGame& game) -> std::shared_ptr<fw::Screen> { return MainMenuScreen::create(game); };
  steps.disposeAssets = [] {
    RenderStatics::disposeAll();
    TouchHudStatics::disposeAll();
    Assets::disposeAll();
    AudioManager::disposeAll();
  };
  return steps;
}

}  // namespace velmar

// Ending a game menu: the animated closes, the close callback, the
// immediate teardown and the BACK and ESCAPE keys.
#include <exception>

#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/graphics/Interpolation.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "net/menus/GameMenuSpec.h"
#include "ui/GameMenuOverlay.h"
#include "ui/MenuKeyListener.h"
#include "ui/UiAssets.h"

namespace velmar {

namespace {

// Takes a shown menu off the stage, either with a 0.2 second slide or at once. An animated close
// passes the guard that sets closing, starts the panel's move and hands over to finishClose, which
// queues the callback on root behind a delay. When the delay ends, the callback runs and clear()
// drops the widgets, unless showCount has changed meanwhile. closing stays set until clear()
// resets it, so a second close during the slide does nothing.
float closeTargetHeight() {
  if (GameMenuOverlay::root && GameMenuOverlay::root->getStage()) return GameMenuOverlay::root->getStage()->getHeight();
  return fw::Application::hasCurrent() ? static_cast<float>(fw::Application::current().getHeight()) : 0.0f;
}

// Starts a close: false when none may start.
bool beginClose() {
  if (!GameMenuOverlay::root || GameMenuOverlay::closing) return false;
  // Also read by runThenClose, so clicks and keys during the slide start no action.
  GameMenuOverlay::closing = true;
  UiAssets::playUiSound(2);
  return true;
}

}  // namespace

GameMenuOverlay::TextureDisposer& GameMenuOverlay::textureDisposer() {
  static TextureDisposer disposer = [](fw::Texture& texture) { texture.dispose(); };
  return disposer;
}

void GameMenuOverlay::setTextureDisposer(TextureDisposer disposer) {
  // An empty function selects the default, since clear() would swallow the exception of an empty
  // std::function and leave the textures undisposed.
  textureDisposer() = disposer ? std::move(disposer) : [](fw::Texture& texture) { texture.dispose(); };
}

void GameMenuOverlay::close(std::function<void()> callback) {
  // A refused close drops its callback without running it.
  if (!beginClose()) return;
  if (panel) {
    panel->addAction(fw::Actions::moveTo(panel->getX(), closeTargetHeight(), 0.2f, fw::Interpolation::smooth));
  }
  finishClose(std::move(callback));
}

void GameMenuOverlay::closeBack(std::function<void()> callback) {
  if (!beginClose()) return;
  if (panel) {
    panel->addAction(fw::Actions::moveTo(-panel->getWidth(), panel->getY(), 0.2f, fw::Interpolation::smooth));
  }
  finishClose(std::move(callback));
}

void GameMenuOverlay::finishClose(std::function<void()> callback) {
  if (backdrop) {
    fw::Color faded = backdrop->getColor();
    faded.a = 0;
    backdrop->addAction(fw::Actions::color(faded, 0.2f, fw::Interpolation::smooth));
  }
  if (root) {
    const uint64_t shownMenu = showCount;
    // The delay matches the 0.2 seconds of the slide and the fade; change them together, or the
    // teardown cuts the motion short or lags behind it.
    root->addAction(fw::Actions::sequence(
        fw::Actions::delay(0.2f),
        fw::Actions::run([callback = std::move(callback), shownMenu] { runCloseCallback(callback, shownMenu); })));
  }
}

void GameMenuOverlay::runCloseCallback(const std::function<void()>& callback, uint64_t shownMenu) {
  // The menu description that owns the callback may go with a menu the callback shows.
  std::function<void()> run = callback;
  // A failing callback must not skip the teardown below, or closing would stay true and later
  // closes would be refused.
  try {
    if (run) run();
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "menu close callback failed", failure);
  } catch (...) {
    fw::Log::error(kTag, "menu close callback failed", std::current_exception());
  }
  // A callback that showed another menu keeps it.
  if (showCount == shownMenu) clear();
}

void GameMenuOverlay::clear() {
  if (backdrop) backdrop->clearActions();
  if (panel) panel->clearActions();
  // The stage comes from the menu itself: a remembered one may be gone.
  fw::Stage* menuStage = root ? root->getStage() : nullptr;
  // The stage had to be read before this, because root is detached here and released below.
  if (root) root->remove();
  inputField.reset();
  root.reset();
  panel.reset();
  backdrop.reset();
  backButton.reset();
  closing = false;
  compactLayout = false;
  fontScale = 1.0f;
  sidePadding = 8;

  std::vector<std::shared_ptr<fw::Texture>> textures;
  // Emptying the member first keeps the loop intact if a disposer tracks a texture or calls
  // clear() again.
  textures.swap(trackedTextures);
  const TextureDisposer& dispose = textureDisposer();
  for (const auto& texture : textures) {
    try {
      dispose(*texture);
    } catch (...) {
      // One texture that cannot be freed does not keep the others.
    }
  }

  if (menuStage) {
    menuStage->setKeyboardFocus(menuStage->getRoot());
    menuStage->setScrollFocus(nullptr);
  }
}

void GameMenuOverlay::installKeyHandler(fw::Stage* target, fw::Actor* actor, std::function<void()> action) {
  if (!target || !actor) return;
  // Takes the keyboard focus, so a caller that wants it elsewhere must set it afterwards.
  target->setKeyboardFocus(actor);
  actor->addCaptureListener(std::make_shared<MenuKeyListener>(std::move(action)));
}

std::function<void()> GameMenuOverlay::onBackKey(std::shared_ptr<const GameMenuSpec> spec, bool hasCancel) {
  return [spec = std::move(spec), hasCancel] {
    // onClose wins over cancelling and runs after the slide, while cancelInput runs onCancel first
    // and closes afterwards. With neither, the key does nothing.
    if (spec->onClose) {
      close(spec->onClose);
    } else if (hasCancel && spec->input) {
      cancelInput(*spec->input);
    }
  };
}

}  // namespace velmar

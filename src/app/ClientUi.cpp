/*
 * Lets code that knows only ClientUiPort reach whichever screen the game shows now. Each screen
 * call looks up the current screen afresh and tests its type, so an unsuitable screen gives null
 * or false instead of an error. The audio calls go straight to AudioManager.
 */
#include "app/ClientUi.h"

#include "app/ClientGame.h"
#include "core/AudioManager.h"
#include "game/GameScreen.h"
#include "screens/CreateCharacterScreen.h"
#include "screens/NameProposalScreen.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/StageScreen.h"

namespace velmar {

GameScreenPort* ClientUi::currentGameScreen() {
  auto* screen = dynamic_cast<GameScreen*>(game_.getScreen());
  // A screen that was left is on its way out: nothing more goes to it.
  return screen != nullptr && !screen->hasLeft() ? screen : nullptr;
}

bool ClientUi::showNoticeOnCurrentScreen(const std::string& text) {
  auto* screen = dynamic_cast<StageScreen*>(game_.getScreen());
  if (screen == nullptr) return false;
  PopupMessageOverlay::show(screen->getStage(), text);
  return true;
}

bool ClientUi::showNameProposals(const std::vector<std::string>& names) {
  // The cast also yields null when no screen is set, so the names are dropped and the caller gets
  // false.
  auto* waiting = dynamic_cast<CreateCharacterScreen*>(game_.getScreen());
  if (waiting == nullptr) return false;
  // Shared ownership keeps the creation screen alive across setScreen, since the proposal screen
  // receives it.
  auto held = std::static_pointer_cast<CreateCharacterScreen>(waiting->shared_from_this());
  held->answerArrived();
  game_.setScreen(NameProposalScreen::create(game_, held, names));
  return true;
}

void ClientUi::playMusic(int number) { AudioManager::playMusic(number); }
void ClientUi::playSound(int number) { AudioManager::playSound(number); }
void ClientUi::playEventStream(const std::string& name) { AudioManager::playEventStream(name); }

}  // namespace velmar

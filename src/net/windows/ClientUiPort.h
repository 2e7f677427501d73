#pragma once

#include <string>
#include <vector>

namespace velmar {

class GameScreenPort;

// The client's screens and audio as the game connection reaches them from
// its render-thread tasks.
class ClientUiPort {
 public:
  virtual ~ClientUiPort() = default;

  // The current screen when it is the game screen, else none.
  virtual GameScreenPort* currentGameScreen() = 0;
  // Shows a centred popup on the current screen's stage; false when the
  // current screen has no stage.
  virtual bool showNoticeOnCurrentScreen(const std::string& text) = 0;
  // Replaces the character-creation screen by the name proposals; false
  // (nothing done) when that screen is not current.
  virtual bool showNameProposals(const std::vector<std::string>& names) = 0;

  virtual void playMusic(int number) = 0;
  virtual void playSound(int number) = 0;
  virtual void playEventStream(const std::string& name) = 0;
};

}  // namespace velmar

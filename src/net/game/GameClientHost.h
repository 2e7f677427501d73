#pragma once

#include <string>

namespace velmar {

class GameClient;

// What the game connection asks of the rest of the client: translated
// texts, audio, screens, popups and the crash uploader. The defaults do
// nothing, so a tool or test overrides only what it uses.
class GameClientHost {
 public:
  virtual ~GameClientHost() = default;

  // A user-visible text; a missing entry gives the key.
  virtual std::string translate(const std::string& language, const std::string& key) { return key; }
  virtual void stopMusic() {}
  virtual void stopAllSounds() {}
  virtual void playSound(int soundId) {}
  // Whether the asset catalogue holds a client map cache.
  virtual bool hasClientMapCache() { return false; }

  // Render thread: removes the centred and the top popup from their stages.
  virtual void removePopups() {}
  // Render thread: builds the game screen for this client and makes it
  // current. Throws when the screen cannot be built.
  virtual void showGameScreen(GameClient& client) {}
  // Render thread: makes a new connecting screen the loading screen, the
  // login connection's progress listener and the current screen.
  virtual void showConnectingScreen() {}
  // Starts the upload of stored crash reports (once per process).
  virtual void startDeferredCrashUpload(GameClient& client) {}
};

}  // namespace velmar

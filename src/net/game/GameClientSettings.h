#pragma once

#include <string>

namespace velmar {

// A character just created, to be added to the saved characters.
struct CreatedCharacter {
  std::string version;
  std::string name;  // as the player typed it; the store capitalises it
  std::string password;
  int worldNumber = 0;
  int level = 0;
  std::string lastLogin;
  std::string vocation;
  std::string gender;
  std::string savePassword;
};

// What the game connection reads and changes of the client settings.
class GameClientSettings {
 public:
  virtual ~GameClientSettings() = default;

  virtual std::string getLanguage() const = 0;
  // May throw when no identifier can be made; the session request then
  // goes without one.
  virtual std::string getDeviceId() = 0;
  virtual std::string getCharacterName() const = 0;
  // The scrambled form that the game server expects.
  virtual std::string getPassword() const = 0;
  virtual int getVocationId() const = 0;
  virtual int getGenderId() const = 0;
  virtual int getClientRevision() const = 0;
  virtual int getProtocolVersion() const = 0;
  virtual std::string getClientName() const = 0;
  virtual int getCreateRequestPairCount() const = 0;
  virtual bool isLocalMapCacheEnabled() const = 0;
  virtual int getViewWidthTiles() const = 0;
  virtual int getViewHeightTiles() const = 0;
  virtual void setViewSizeLocked(bool locked) = 0;
  virtual void computeViewSize(int width, int height, int margin) = 0;
  virtual bool isCreatingCharacter() const = 0;
  virtual void setCreatingCharacter(bool creating) = 0;
  virtual bool isTlsEnabled() const = 0;
  virtual int getGameTlsPort() const = 0;
  virtual int getWorldNumber() const = 0;
  virtual int getTileSize() const = 0;
  // Adds the character to the saved characters and saves the settings.
  virtual void addSavedCharacterAndSave(const CreatedCharacter& character) = 0;
};

}  // namespace velmar

#pragma once

#include <string>

namespace velmar {

// What the game connection needs of the login connection: logging in again
// after a character was created.
class LoginLink {
 public:
  virtual ~LoginLink() = default;
  virtual void sendLogin(int protocolVersion, const std::string& language, const std::string& clientName,
                         int clientRevision) = 0;
  virtual void sendWorldChoice(int tileSize, int choice) = 0;
  virtual void disconnect() = 0;
};

}  // namespace velmar

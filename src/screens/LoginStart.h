#pragma once

#include <memory>

#include "screens/LoginWorkers.h"

namespace velmar {

class ConnectingScreen;
class FrontEndHost;
class FrontEndScreen;

// The start of a login from a form: an unnamed worker connects the login
// connection (5000 ms), then the render thread sends the login request and
// the follow-up request, or reports the failure to the connecting screen.
// The worker and its posted task keep the form they came from alive; a
// login the player has left in the meantime is closed quietly instead, and
// one a newer attempt superseded touches the connection no more.
class LoginStart {
 public:
  static constexpr int kConnectTimeoutMs = 5000;
  static constexpr int kWorldChoiceFlag = 1;

  LoginStart() = delete;

  static void begin(FrontEndHost& host, std::shared_ptr<FrontEndScreen> form,
                    std::shared_ptr<ConnectingScreen> connecting);

  // Render thread: the two requests; a send failure closes the connection
  // (error 1 on the connecting screen).
  static void sendLogin(FrontEndHost& host, LoginWorkers::Attempt attempt, const ConnectingScreen& connecting);
  static void connectionFailed(FrontEndHost& host, LoginWorkers::Attempt attempt, const ConnectingScreen& connecting);

 private:
  static bool wasLeft(FrontEndHost& host, const ConnectingScreen& connecting);
};

}  // namespace velmar

#pragma once

#include <string>

namespace velmar {

// Told once each time the disconnect sequence runs, whoever began it: the
// server closing, a read failure, a frame left unfinished, or the client's
// own disconnect. Within two seconds of a server notice it is told through
// onDisconnectedAfterNotice instead, with the notice's text (the notice is
// the report). Not told when a new connect replaces the connection.
class DisconnectListener {
 public:
  virtual ~DisconnectListener() = default;
  virtual void onDisconnected() = 0;
  virtual void onDisconnectedAfterNotice(const std::string& notice) {}
};

}  // namespace velmar

#pragma once

namespace velmar {

// Told once each time the disconnect sequence runs, whoever began it: the
// server closing, a read failure, a frame left unfinished, or the client's
// own disconnect. Not told within two seconds of a server notice (the
// notice is shown instead), nor when a new connect replaces the connection.
class DisconnectListener {
 public:
  virtual ~DisconnectListener() = default;
  virtual void onDisconnected() = 0;
};

}  // namespace velmar

#pragma once

namespace velmar {

// Told once when the game connection is lost (not when the client closed it
// itself, nor within two seconds of a server notice).
class DisconnectListener {
 public:
  virtual ~DisconnectListener() = default;
  virtual void onDisconnected() = 0;
};

}  // namespace velmar

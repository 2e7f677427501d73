#pragma once

#include <string>

namespace velmar {

class AssetReloadTask;

// What the login connection asks of the rest of the client. The defaults
// do nothing, so a tool or test overrides only what it uses.
class LoginClientHost {
 public:
  virtual ~LoginClientHost() = default;

  // A user-visible text; a missing entry gives the key.
  virtual std::string translate(const std::string& language, const std::string& key) { return key; }
  // Render thread: rebuilds the asset kinds after a pack transfer.
  virtual void reloadAssets(const AssetReloadTask& task) {}
};

}  // namespace velmar

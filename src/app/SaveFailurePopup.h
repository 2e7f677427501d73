#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace velmar {

class ClientGame;
class SaveFailureNotice;

// Shows the once-a-run notice of a failed settings or key-bindings save as
// a popup on whatever screen is up (the game screen included), on the
// render thread, whichever thread saved.
class SaveFailurePopup {
 public:
  explicit SaveFailurePopup(ClientGame& game);
  ~SaveFailurePopup();
  SaveFailurePopup(const SaveFailurePopup&) = delete;
  SaveFailurePopup& operator=(const SaveFailurePopup&) = delete;

  // Watches the settings and key-binding stores of the current application.
  void install();

 private:
  void show(const std::string& key, const std::filesystem::path& folder);

  ClientGame& game_;
  std::shared_ptr<SaveFailureNotice> notice_;
};

}  // namespace velmar

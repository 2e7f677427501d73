#pragma once

#include <vector>

#include "assets/AssetKind.h"

namespace velmar {

// Posted to the render thread when a pack transfer has run out of
// downloads: marks the kinds for reload when anything was downloaded, then
// reloads the kinds not loaded yet (Assets::runReloadTask).
class AssetReloadTask {
 public:
  AssetReloadTask(bool downloaded, std::vector<AssetKind> kinds) : downloaded_(downloaded), kinds_(std::move(kinds)) {}

  // The kinds that depend on downloaded packs, in reload order.
  static std::vector<AssetKind> packKinds() {
    return {AssetKind::GRAPHICS, AssetKind::DICTIONARY, AssetKind::SOUND, AssetKind::MAP};
  }

  bool downloaded() const { return downloaded_; }
  const std::vector<AssetKind>& kinds() const { return kinds_; }

 private:
  bool downloaded_;
  std::vector<AssetKind> kinds_;
};

}  // namespace velmar

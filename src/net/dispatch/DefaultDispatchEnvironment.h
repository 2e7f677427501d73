#pragma once

#include <mutex>

#include "net/dispatch/DispatchEnvironment.h"

namespace velmar {

// The environment of a dispatcher that nothing wired: it keeps the player
// position itself, knows no catalogue dictionary and plays no effect; the
// sprite, password and link rules are the client's own.
class DefaultDispatchEnvironment : public DispatchEnvironment {
 public:
  TilePosition getPlayerPosition() const override;
  void setPlayerPosition(const TilePosition& position) override;
  bool isEnlargedSprite(int lookType) const override;
  std::string scramble(const std::string& text) const override;
  std::optional<std::string> normalizeUrl(const std::string& link) const override;
  std::shared_ptr<TileDictionary> catalogueDictionary() override { return nullptr; }
  void playSpellEffect(int, int, int) override {}

 private:
  mutable std::mutex mutex_;
  TilePosition position_{0, 0, 0};
};

}  // namespace velmar

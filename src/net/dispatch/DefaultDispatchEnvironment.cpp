/*
 * Provides a dispatch environment that keeps the player position itself instead of in the client
 * settings, guarded by a mutex; the text and sprite helpers go to ClientUtils without taking that
 * lock.
 */
#include "net/dispatch/DefaultDispatchEnvironment.h"

#include "core/ClientUtils.h"

namespace velmar {

// Returns a copy made under the lock, so a reader can't see a half-written position.
TilePosition DefaultDispatchEnvironment::getPlayerPosition() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return position_;
}

void DefaultDispatchEnvironment::setPlayerPosition(const TilePosition& position) {
  std::lock_guard<std::mutex> lock(mutex_);
  position_ = position;
}

bool DefaultDispatchEnvironment::isEnlargedSprite(int lookType) const {
  return ClientUtils::isEnlargedSprite(lookType);
}

std::string DefaultDispatchEnvironment::scramble(const std::string& text) const { return ClientUtils::scramble(text); }

std::optional<std::string> DefaultDispatchEnvironment::normalizeUrl(const std::string& link) const {
  return ClientUtils::normalizeUrl(link);
}

}  // namespace velmar

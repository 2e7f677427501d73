#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/TilePosition.h"

namespace velmar {

class TileDictionary;

// What the message dispatcher needs of the rest of the client on the reader
// thread: the player position of the settings, the client's sprite and
// password rules, the link check, the dictionary of the asset catalogue and
// the spell-effect registry. Every operation may be called from any thread.
class DispatchEnvironment {
 public:
  virtual ~DispatchEnvironment() = default;

  virtual TilePosition getPlayerPosition() const = 0;
  virtual void setPlayerPosition(const TilePosition& position) = 0;
  // Whether the look type is drawn as one sprite (no outfit block follows).
  virtual bool isEnlargedSprite(int lookType) const = 0;
  // The scrambled form of a password typed into a server menu.
  virtual std::string scramble(const std::string& text) const = 0;
  // The normalised link, or none for an empty one or one that is not HTTP(S).
  virtual std::optional<std::string> normalizeUrl(const std::string& link) const = 0;
  // The map dictionary of the asset catalogue, or none.
  virtual std::shared_ptr<TileDictionary> catalogueDictionary() = 0;
  virtual void playSpellEffect(int effectId, int x, int y) = 0;
};

}  // namespace velmar

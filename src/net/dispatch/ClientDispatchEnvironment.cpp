/*
 * Connects the dispatcher's environment to the live client: the player position goes to the shared
 * settings, text and sprite questions go to ClientUtils, and the dictionary and spell effects go
 * through supplied functions. Nothing is cached, so each call reaches its source anew.
 */
#include "net/dispatch/ClientDispatchEnvironment.h"

#include <utility>

#include "core/ClientSettings.h"
#include "core/ClientUtils.h"

namespace velmar {

// The settings are held by reference and must outlive this object, as must whatever the two
// functions capture.
ClientDispatchEnvironment::ClientDispatchEnvironment(ClientSettings& settings, DictionarySource dictionary,
                                                     SpellEffectPlayer spellEffects)
    : settings_(settings), dictionary_(std::move(dictionary)), spellEffects_(std::move(spellEffects)) {}

TilePosition ClientDispatchEnvironment::getPlayerPosition() const { return settings_.getPlayerPosition(); }

void ClientDispatchEnvironment::setPlayerPosition(const TilePosition& position) {
  settings_.setPlayerPosition(position.getX(), position.getY(), position.getFloor());
}

bool ClientDispatchEnvironment::isEnlargedSprite(int lookType) const { return ClientUtils::isEnlargedSprite(lookType); }

std::string ClientDispatchEnvironment::scramble(const std::string& text) const { return ClientUtils::scramble(text); }

std::optional<std::string> ClientDispatchEnvironment::normalizeUrl(const std::string& link) const {
  return ClientUtils::normalizeUrl(link);
}

// The source is asked on every call, so a dictionary replaced later is picked up; without a source
// the result is null.
std::shared_ptr<TileDictionary> ClientDispatchEnvironment::catalogueDictionary() {
  return dictionary_ ? dictionary_() : nullptr;
}

// Tests for an empty function first, since calling one would throw std::bad_function_call.
void ClientDispatchEnvironment::playSpellEffect(int effectId, int x, int y) {
  if (spellEffects_) spellEffects_(effectId, x, y);
}

}  // namespace velmar

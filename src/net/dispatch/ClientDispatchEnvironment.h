#pragma once

#include <functional>
#include <memory>

#include "net/dispatch/DispatchEnvironment.h"

namespace velmar {

class ClientSettings;

// The dispatcher's environment over the client settings and the client's
// utilities. The catalogue's dictionary and the spell-effect registry are
// reached through the given functions (none: no dictionary, no effect).
class ClientDispatchEnvironment : public DispatchEnvironment {
 public:
  using DictionarySource = std::function<std::shared_ptr<TileDictionary>()>;
  using SpellEffectPlayer = std::function<void(int effectId, int x, int y)>;

  explicit ClientDispatchEnvironment(ClientSettings& settings, DictionarySource dictionary = {},
                                     SpellEffectPlayer spellEffects = {});

  TilePosition getPlayerPosition() const override;
  void setPlayerPosition(const TilePosition& position) override;
  bool isEnlargedSprite(int lookType) const override;
  std::string scramble(const std::string& text) const override;
  std::optional<std::string> normalizeUrl(const std::string& link) const override;
  std::shared_ptr<TileDictionary> catalogueDictionary() override;
  void playSpellEffect(int effectId, int x, int y) override;

 private:
  ClientSettings& settings_;
  DictionarySource dictionary_;
  SpellEffectPlayer spellEffects_;
};

}  // namespace velmar

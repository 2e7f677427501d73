/*
 * Copies three flags of a tile sprite into a value of its own; nullopt for a missing loader or
 * sprite differs from a sprite with no flag set.
 */
#include "world/CatalogueSpriteFlags.h"

#include "assets/Assets.h"
#include "assets/TileLoader.h"

namespace velmar {

std::optional<SpriteFlags> CatalogueSpriteFlags::flagsOf(int32_t spriteId) const {
  std::shared_ptr<TileLoader> loader = Assets::getTileLoader();
  if (!loader) return std::nullopt;
  const TileSprite* sprite = loader->getTileSprite(spriteId);
  if (!sprite) return std::nullopt;
  return SpriteFlags{sprite->hasUpFlag(), sprite->hasShFlag(), sprite->hasFoFlag()};
}

// Whoever holds the result keeps that loader alive, so a new one cannot appear at the same
// address.
std::shared_ptr<const void> CatalogueSpriteFlags::source() const { return Assets::getTileLoader(); }

const CatalogueSpriteFlags& CatalogueSpriteFlags::instance() {
  static const CatalogueSpriteFlags catalogue;
  return catalogue;
}

}  // namespace velmar

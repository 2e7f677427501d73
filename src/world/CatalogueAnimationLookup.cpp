/*
 * Finds a clip's length link by link, from the loader through the look or outfit to the clip, and
 * answers nullopt at the first link that is missing. No result is kept between calls.
 */
#include "world/CatalogueAnimationLookup.h"

#include "assets/Assets.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"

namespace velmar {

std::optional<float> CatalogueAnimationLookup::spriteClipSeconds(int lookType, int key) const {
  // Held for the whole call, so the loader stays alive while the raw pointers below are in use.
  std::shared_ptr<MobLoader> mobs = Assets::getMobLoader();
  if (!mobs) return std::nullopt;
  const OutfitAnimationSet* set = mobs->getAnimationSet(lookType);
  if (set == nullptr) return std::nullopt;
  const SpriteAnimation* clip = set->animation(key);
  if (clip == nullptr) return std::nullopt;
  return clip->getTotalDuration();
}

std::optional<float> CatalogueAnimationLookup::outfitClipSeconds(int outfitId, int key) const {
  std::shared_ptr<OutfitLoader> outfits = Assets::getOutfitLoader();
  if (!outfits) return std::nullopt;
  const OutfitDefinition* outfit = outfits->getOutfit(outfitId);
  if (outfit == nullptr) return std::nullopt;
  const OutfitAnimation* animation = outfit->getAnimation(key);
  if (animation == nullptr) return std::nullopt;
  return animation->getTotalDuration();
}

// Built on the first call and kept until the program exits, so a Creature can store its address.
const CreatureAnimationLookup& CreatureAnimationLookup::catalogue() {
  static const CatalogueAnimationLookup lookup;
  return lookup;
}

}  // namespace velmar

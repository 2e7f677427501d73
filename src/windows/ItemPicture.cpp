/*
 * Looks up an item's first frame and returns a copy of it, or nothing when the loader, the item,
 * the frame or its texture is missing.
 */
#include "windows/ItemPicture.h"

#include "assets/Assets.h"
#include "assets/ItemAnimation.h"
#include "assets/ItemLoader.h"

namespace velmar {

std::optional<fw::TextureRegion> ItemPicture::of(int itemId) {
  auto loader = Assets::getItemLoader();
  if (!loader) return std::nullopt;
  const ItemAnimation* item = loader->getItem(itemId);
  if (item == nullptr) return std::nullopt;
  const fw::TextureRegion* frame = item->getFrameAt(0);
  if (frame == nullptr || !frame->getTexture()) return std::nullopt;
  return *frame;
}

}  // namespace velmar

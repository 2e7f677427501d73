#pragma once

#include <array>
#include <vector>

#include "framework/graphics/Batch.h"
#include "framework/graphics/Color.h"
#include "render/Outfit.h"
#include "render/OutfitLayer.h"

namespace velmar {

class OutfitLoader;
class OutfitLayerPool;

// How a layered outfit is put together, for the creatures, the player's
// figure and the portraits alike: the layer order of each animation key,
// the rank of a layer kind in it, the part order (body, skin, hair), and
// the colour slots.
class OutfitLayerModel {
 public:
  using LayerOrder = std::array<int, 8>;
  static constexpr int kPartCount = 3;

  // Kinds from farthest back to front for an animation key.
  static const LayerOrder& layerOrderForAnimation(int key);
  // The index of kind in order; kinds outside it rank after all (length + 1).
  static int rankOf(int kind, const LayerOrder& order);
  // By rank, then part index.
  static bool compare(const OutfitLayer& a, const OutfitLayer& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.partIndex < b.partIndex;
  }
  // Slot 1 skin, 2 hair, 3 body 1, 4 body 2; anything else white. Opaque.
  static fw::Color tintFor(int colorSlot, const Outfit& outfit);
  static fw::Color rgbColor(int rgb);
  // The part id of part index 0 (body), 1 (skin) or 2 (hair).
  static int partId(const Outfit& outfit, int partIndex);

  // Appends the layers of body, skin and hair for the key at time t, each
  // taken from the pool, and sorts the list stably (no allocation).
  static void collect(const OutfitLoader& loader, const Outfit& outfit, int key, float t, OutfitLayerPool& pool,
                      std::vector<OutfitLayer*>& layers);
  static void sort(std::vector<OutfitLayer*>& layers);
  // Each layer tinted at (x, y) with its offset in the world placement;
  // the batch colour is white afterwards.
  static void draw(fw::Batch& batch, const std::vector<OutfitLayer*>& layers, const Outfit& outfit, float x,
                   float y, bool snapToPixel);
};

}  // namespace velmar

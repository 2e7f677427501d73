/*
 * Turns an outfit into a back-to-front list of tinted layers. collect takes records from the
 * caller's pool, ranks each by the order of the animation key and sorts the list; draw then paints
 * it from first to last. The caller keeps the list and must hand its records back to the same
 * pool.
 */
#include "render/OutfitLayerModel.h"

#include "assets/OutfitLoader.h"
#include "render/OutfitLayerPool.h"
#include "render/WorldSprite.h"

namespace velmar {

namespace {

// The position in a list is the rank, and lower ranks are drawn first. The lists differ in where
// kinds 4 and 5 go: at opposite ends in the first two, both in front in the last.
constexpr OutfitLayerModel::LayerOrder kFacingRight{4, 3, 0, 6, 8, 9, 2, 5};
constexpr OutfitLayerModel::LayerOrder kFacingUpOrLeft{5, 3, 0, 6, 8, 9, 2, 4};
constexpr OutfitLayerModel::LayerOrder kOthers{3, 0, 6, 8, 9, 2, 4, 5};

}  // namespace

const OutfitLayerModel::LayerOrder& OutfitLayerModel::layerOrderForAnimation(int key) {
  switch (key) {
    case 5:
    case 9:
    case 13:
      return kFacingRight;
    case 2:
    case 4:
    case 6:
    case 8:
    case 12:
      return kFacingUpOrLeft;
    default:
      return kOthers;
  }
}

int OutfitLayerModel::rankOf(int kind, const LayerOrder& order) {
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == kind) return static_cast<int>(i);
  }
  // Known kinds rank 0 to 7 and unknown ones 9, so these are drawn over the rest, ordered among
  // themselves by part.
  return static_cast<int>(order.size()) + 1;
}

fw::Color OutfitLayerModel::rgbColor(int rgb) {
  // Example: 0xFF8000 gives red 1, green 128 / 255 = 0.502 and blue 0. Bits above the lower 24 are
  // ignored.
  return fw::Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}

fw::Color OutfitLayerModel::tintFor(int colorSlot, const Outfit& outfit) {
  switch (colorSlot) {
    case 1: return rgbColor(outfit.skinColor);
    case 2: return rgbColor(outfit.hairColor);
    case 3: return rgbColor(outfit.bodyColor1);
    case 4: return rgbColor(outfit.bodyColor2);
    default: return fw::Color(1, 1, 1, 1);
  }
}

int OutfitLayerModel::partId(const Outfit& outfit, int partIndex) {
  switch (partIndex) {
    case 0: return outfit.body;
    case 1: return outfit.skin;
    case 2: return outfit.hair;
    default: return 0;
  }
}

void OutfitLayerModel::collect(const OutfitLoader& loader, const Outfit& outfit, int key, float t,
                               OutfitLayerPool& pool, std::vector<OutfitLayer*>& layers) {
  const LayerOrder& order = layerOrderForAnimation(key);
  for (int part = 0; part < kPartCount; ++part) {
    int id = partId(outfit, part);
    if (id == 0) continue;
    const OutfitDefinition* definition = loader.getOutfit(id);
    const OutfitAnimation* animation = definition ? definition->getAnimation(key) : nullptr;
    // A part with an unknown id or without this animation is left out while the others still
    // appear.
    if (animation == nullptr) continue;
    for (const OutfitAnimation::Layer& drawn : animation->getLayersAt(t)) {
      // Checked before obtain, so a layer without a texture uses up no pool record.
      if (drawn.region.getTexture() == nullptr) continue;
      OutfitLayer* layer = pool.obtain();
      // Points into the loader's data instead of copying the region, so the list must not be kept
      // beyond the frame.
      layer->region = &drawn.region;
      layer->offset = drawn.offset;
      layer->kind = drawn.order;
      layer->colorSlot = drawn.mo;
      layer->partIndex = part;
      layer->rank = rankOf(layer->kind, order);
      layers.push_back(layer);
    }
  }
  // Sorts the whole list, including any layers it held before the call. For key 5, kind 3 gets
  // rank 1 and kind 5 rank 7, so a hair layer of kind 3 lies behind a body layer of kind 5.
  sort(layers);
}

void OutfitLayerModel::sort(std::vector<OutfitLayer*>& layers) {
  // Insertion sort: stable, in place, and the lists are a handful long.
  for (size_t i = 1; i < layers.size(); ++i) {
    OutfitLayer* moving = layers[i];
    size_t j = i;
    // compare is strict, so the shift stops at an equal layer and ties keep the order in which
    // they were collected.
    while (j > 0 && compare(*moving, *layers[j - 1])) {
      layers[j] = layers[j - 1];
      --j;
    }
    layers[j] = moving;
  }
}

void OutfitLayerModel::draw(fw::Batch& batch, const std::vector<OutfitLayer*>& layers, const Outfit& outfit, float x,
                            float y, bool snapToPixel) {
  for (const OutfitLayer* layer : layers) {
    batch.setColor(tintFor(layer->colorSlot, outfit));
    WorldSprite::draw(batch, *layer->region, x, y, layer->offset.x, layer->offset.y, snapToPixel);
  }
  batch.setColor(1, 1, 1, 1);
}

}  // namespace velmar

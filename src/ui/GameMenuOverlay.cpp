/*
 * Turns the texts, icon numbers and row styles of a menu into widgets. Text goes through RichText,
 * while icons come from the asset catalogues, the UiAssets tables or a replaceable outfit
 * renderer. These builders read static state of the current menu: fontScale, compactLayout,
 * sidePadding and currentSpec must hold its values before its widgets are built. An icon that
 * cannot be found comes back as null, so callers have to check before placing it in a row.
 */
#include "ui/GameMenuOverlay.h"

#include <algorithm>
#include <stdexcept>

#include "assets/Assets.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/MobLoader.h"
#include "assets/TileLoader.h"
#include "core/ClientUtils.h"
#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/scene/Table.h"
#include "ui/AnimatedIconImage.h"
#include "net/menus/CreatureIconSpec.h"
#include "net/menus/GameMenuSpec.h"
#include "ui/RichText.h"
#include "ui/UiAssets.h"

namespace velmar {

namespace {

std::u16string utf16(const std::optional<std::string>& text) {
  return text ? fw::TextUtil::toUtf16(*text) : std::u16string();
}

// Restores the font scale however the build ends.
class FontScaleScope {
 public:
  // The old scale is saved before it is overwritten, so nested scopes unwind to the right value.
  explicit FontScaleScope(float scale) : saved_(GameMenuOverlay::fontScale) { GameMenuOverlay::fontScale = scale; }
  ~FontScaleScope() { GameMenuOverlay::fontScale = saved_; }
  FontScaleScope(const FontScaleScope&) = delete;
  FontScaleScope& operator=(const FontScaleScope&) = delete;

 private:
  float saved_;
};

// A catalogue entry's frame source, keeping the catalogue alive.
template <class Loader, class Entry>
AnimationFrameSource sourceOf(std::shared_ptr<Loader> loader, const Entry* entry) {
  // The entry is a raw pointer, so the loader must stay in the capture although the body never
  // reads it.
  return [loader, entry](float t) { return entry->getFrameAt(t); };
}

std::shared_ptr<fw::Image> stillImage(const fw::TextureRegion& region) {
  // Scaling and touchability stay at the image's defaults here; addRowIcon sets both when the icon
  // goes into a row.
  return std::make_shared<fw::Image>(std::make_shared<fw::TextureRegionDrawable>(region));
}

std::shared_ptr<fw::Image> fittedImage(const fw::TextureRegion& region) {
  auto image = std::make_shared<fw::Image>(region, fw::Scaling::fit);
  image->setTouchable(fw::Touchable::disabled);
  return image;
}

std::string describe(int type, int id) { return std::to_string(type) + " id=" + std::to_string(id); }

const EffectAnimation* findEffect(const EffectLoader& loader, int id) {
  const EffectAnimation* effect = loader.getEffect(id);
  // An unknown id is tried again by its low byte: 300 becomes 44.
  return effect ? effect : loader.getEffect(id & 0xFF);
}

// Types 1, 2, 4 and 5: an animated image of the catalogue entry.
std::shared_ptr<fw::Image> animatedIcon(int type, int id) {
  switch (type) {
    case 1: {
      auto loader = Assets::getTileLoader();
      const TileSprite* sprite = loader ? loader->getTileSprite(id) : nullptr;
      if (!sprite) return nullptr;
      // The first frame may be null even though the sprite exists; the image then starts as a
      // white pixel and picks up a frame once the source has one.
      return std::make_shared<AnimatedIconImage>(sourceOf(loader, sprite), sprite->getFrameAt(0));
    }
    case 2: {
      auto loader = Assets::getItemLoader();
      const ItemAnimation* item = loader ? loader->getItem(id) : nullptr;
      if (!item) return nullptr;
      return std::make_shared<AnimatedIconImage>(sourceOf(loader, item), item->getFrameAt(0));
    }
    case 4: {
      auto loader = Assets::getIconLoader();
      const IconAnimation* icon = loader ? loader->getIcon(id) : nullptr;
      if (!icon) return nullptr;
      return std::make_shared<AnimatedIconImage>(sourceOf(loader, icon), icon->getFrameAt(0));
    }
    // Stands for type 5, since resolveIcon passes only 1, 2, 4 and 5.
    default: {
      auto loader = Assets::getEffectLoader();
      const EffectAnimation* effect = loader ? findEffect(*loader, id) : nullptr;
      if (!effect) return nullptr;
      return std::make_shared<AnimatedIconImage>(sourceOf(loader, effect), effect->getFrameAt(0));
    }
  }
}

// The still frame at time 0 of types 1, 2, 4 and 5.
const fw::TextureRegion* firstFrameOf(int type, int id) {
  switch (type) {
    case 1: {
      auto loader = Assets::getTileLoader();
      const TileSprite* sprite = loader ? loader->getTileSprite(id) : nullptr;
      return sprite ? sprite->getFrameAt(0) : nullptr;
    }
    case 2: {
      auto loader = Assets::getItemLoader();
      const ItemAnimation* item = loader ? loader->getItem(id) : nullptr;
      return item ? item->getFrameAt(0) : nullptr;
    }
    case 4: {
      auto loader = Assets::getIconLoader();
      const IconAnimation* icon = loader ? loader->getIcon(id) : nullptr;
      return icon ? icon->getFrameAt(0) : nullptr;
    }
    case 5: {
      auto loader = Assets::getEffectLoader();
      const EffectAnimation* effect = loader ? findEffect(*loader, id) : nullptr;
      return effect ? effect->getFrameAt(0) : nullptr;
    }
    // Reached when resolveIcon falls back after a failure with type 3, 6, 7 or 8, which have no
    // second way to a picture.
    default:
      return nullptr;
  }
}

template <class Table>
const fw::TextureRegion* at(const Table& table, int id) {
  // The id is used directly as an index, so a negative one or one equal to the table size yields
  // null.
  if (id < 0 || static_cast<size_t>(id) >= table.size()) return nullptr;
  return &table[static_cast<size_t>(id)];
}

}  // namespace

std::shared_ptr<fw::Actor> GameMenuOverlay::buildRichText(const std::optional<std::string>& text, int alignment,
                                                          bool wrap) {
  return RichText::build(text.value_or(""), alignment, wrap, fontScale);
}

std::shared_ptr<fw::Actor> GameMenuOverlay::buildRichText(const std::optional<std::string>& text, int alignment,
                                                          bool wrap, float scale) {
  // The three-argument overload reads the static fontScale, so the requested scale has to be in
  // place during that call, and the scope puts the old one back even if the build throws.
  FontScaleScope scope(scale);
  return buildRichText(text, alignment, wrap);
}

bool GameMenuOverlay::hasRichMarkup(const std::optional<std::string>& text) {
  return text && RichText::hasRichMarkup(utf16(text));
}

int GameMenuOverlay::iconIndexAt(const std::optional<std::string>& text, int i) {
  // Negative indexes are turned away before the cast to size_t, which would make -1 a huge
  // position.
  if (!text || i < 0) return -1;
  return RichText::iconIndexAt(utf16(text), static_cast<size_t>(i));
}

int GameMenuOverlay::numericCodeEnd(const std::optional<std::string>& text, int i) {
  if (!text || i < 0) return -1;
  return RichText::numericCodeEnd(utf16(text), static_cast<size_t>(i));
}

bool GameMenuOverlay::isLargeIcon(int n) { return RichText::isLargeIcon(n); }
float GameMenuOverlay::largeIconScale(int n) { return RichText::largeIconScale(n); }

std::string GameMenuOverlay::stripMarkup(const std::optional<std::string>& text) {
  if (!text || text->empty()) return {};
  return fw::TextUtil::fromUtf16(RichText::stripMarkup(utf16(text)));
}

GameMenuOverlay::CreatureIconRenderer& GameMenuOverlay::creatureIconRenderer() {
  // Created on first use, so a renderer can be set at any time, including during static
  // initialisation.
  static CreatureIconRenderer renderer;
  return renderer;
}

void GameMenuOverlay::setCreatureIconRenderer(CreatureIconRenderer renderer) {
  creatureIconRenderer() = std::move(renderer);
}

// Tries the live icon first. A missing type, id or catalogue entry returns null at once; only an
// exception leads on to the still frame, and a second exception ends in null, so a bad icon does
// not stop the menu from being built.
std::shared_ptr<fw::Image> GameMenuOverlay::resolveIcon(std::optional<int> iconType, std::optional<int> iconId) {
  if (!iconType || !iconId) return nullptr;
  const int type = *iconType;
  const int id = *iconId;
  try {
    switch (type) {
      case 1:
      case 2:
      case 4:
      case 5:
        return animatedIcon(type, id);
      case 3: {
        auto loader = Assets::getMobLoader();
        const fw::TextureRegion* frame = loader ? spriteFirstFrame(loader->getAnimationSet(id)) : nullptr;
        return frame ? stillImage(*frame) : nullptr;
      }
      case 6: {
        const fw::TextureRegion* region = at(UiAssets::skillIcons(), id);
        return region ? fittedImage(*region) : nullptr;
      }
      case 7: {
        // Type 7 looks the id up as a key, whereas types 6 and 8 use it as a position in a table.
        const auto& byId = UiAssets::skillIconsById();
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : fittedImage(it->second);
      }
      case 8: {
        const fw::TextureRegion* region = at(UiAssets::statusSymbolIcons(), id);
        return region ? fittedImage(*region) : nullptr;
      }
      default:
        return nullptr;
    }
  } catch (const std::exception& failure) {
    // Logged without returning, so control goes on to the still-frame attempt below.
    fw::Log::error(kTag, "resolveIcon animado falhou para type=" + describe(type, id), failure);
  }
  try {
    const fw::TextureRegion* frame = firstFrameOf(type, id);
    return frame ? stillImage(*frame) : nullptr;
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "resolveIcon fallback falhou para type=" + describe(type, id), failure);
    return nullptr;
  }
}

const fw::TextureRegion* GameMenuOverlay::spriteFirstFrame(const OutfitAnimationSet* set) {
  if (!set) return nullptr;
  // The order is a preference: 3 comes before 2, 7 before 6 and 11 before 10. The first key with a
  // frame wins.
  for (int key : {1, 3, 2, 4, 5, 7, 6, 8, 9, 11, 10, 12, 13}) {
    if (const fw::TextureRegion* frame = set->getFrameAt(key, 0)) return frame;
  }
  return set->getFrameAt(1, 0);
}

int GameMenuOverlay::opaqueRgb(int color) {
  const int rgb = color & 0xFFFFFF;
  // The top byte is dropped and black becomes white: 0xFF000000 gives 0xFFFFFF, while 0xFF102030
  // gives 0x102030. An outfit therefore cannot ask for pure black.
  return rgb == 0 ? 0xFFFFFF : rgb;
}

std::shared_ptr<fw::Image> GameMenuOverlay::buildCreatureIcon(const CreatureIconSpec* spec) {
  if (!spec) return nullptr;
  try {
    if (ClientUtils::isSingleSpriteLook(spec->lookType)) return nullptr;
    // With all four parts at zero no portrait is attempted.
    if (spec->hair == 0 && spec->skin == 0 && spec->body == 0 && spec->misc == 0) return nullptr;
    // The positions are the renderer's contract: sub-outfit, look type, four parts, then five
    // colours. Reordering them would mix up parts and colours without a compile error, since all
    // are ints.
    const std::array<int, 11> outfit{spec->subOutfit,           spec->lookType,
                                     spec->hair,                spec->skin,
                                     spec->body,                spec->misc,
                                     opaqueRgb(spec->hairColor), opaqueRgb(spec->skinColor),
                                     opaqueRgb(spec->bodyColor1), opaqueRgb(spec->bodyColor2),
                                     opaqueRgb(spec->miscColor)};
    const auto& render = creatureIconRenderer();
    if (!render) return nullptr;
    std::shared_ptr<fw::Texture> texture = render(currentSpec ? currentSpec->settings : nullptr, outfit);
    if (!texture) return nullptr;
    // Registered before the image is built, so the texture is already listed for disposal if a
    // later step throws.
    trackTexture(texture);
    auto image = std::make_shared<fw::Image>(std::make_shared<fw::TextureRegionDrawable>(texture));
    image->setScaling(fw::Scaling::none);
    image->setTouchable(fw::Touchable::disabled);
    return image;
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Falha ao renderizar CreatureIconSpec", failure);
    return nullptr;
  }
}

void GameMenuOverlay::ensureWhiteTexture() {
  // One white pixel is shared by all callers; it is not added to trackedTextures.
  if (whiteTexture) return;
  fw::Pixmap pixel(1, 1);
  pixel.setColor(1, 1, 1, 1);
  pixel.fill();
  whiteTexture = std::make_shared<fw::Texture>(pixel);
}

fw::TextureRegion GameMenuOverlay::regionOf(const std::shared_ptr<fw::Texture>& texture) {
  // A null texture yields the white pixel, so callers get a drawable region either way.
  // AnimatedIconImage relies on this.
  if (texture) return fw::TextureRegion(texture);
  ensureWhiteTexture();
  return fw::TextureRegion(whiteTexture);
}

float GameMenuOverlay::iconSizeFor(float size) {
  // The requested size can only grow: with a base size of 48, 32 becomes 48 and 64 stays. Without
  // a current menu the base is asked for with null settings.
  return std::max(size, ClientUtils::baseUiSize(currentSpec ? currentSpec->settings : nullptr));
}

void GameMenuOverlay::addRowIcon(fw::Table& row, std::shared_ptr<fw::Image> image, float size) {
  // Replaces the unscaled mode of animated and creature icons, which would otherwise ignore the
  // box size. The image must not be null here.
  image->setScaling(fw::Scaling::fit);
  image->setTouchable(fw::Touchable::disabled);
  auto box = std::make_shared<fw::Container>(std::move(image));
  box->size(size).center();
  if (compactLayout) box->fill().pad(8);
  row.add(box).size(size).padRight(10).padLeft(compactLayout ? sidePadding : 0).top().left();
}

std::shared_ptr<fw::NinePatchDrawable> GameMenuOverlay::rowBackground(int style, bool pressed) {
  std::shared_ptr<fw::NinePatch> patch;
  try {
    if (style == 1) {
      if (pressed) patch = UiAssets::listItemHighlightedActivePatch();
      // A pressed highlighted row without its own patch keeps the plain highlighted one, and falls
      // to the ordinary patch below if that is absent too.
      if (!patch) patch = UiAssets::listItemHighlightedPatch();
    } else if (pressed) {
      patch = UiAssets::listItemActivePatch();
    }
    if (!patch) patch = UiAssets::listItemPatch();
  } catch (const std::exception&) {
    // A failed lookup drops any special look for the ordinary patch. This call is outside the try,
    // so an exception from it reaches the caller.
    patch = UiAssets::listItemPatch();
  }
  return patch ? std::make_shared<fw::NinePatchDrawable>(patch) : nullptr;
}

void GameMenuOverlay::applyRowBackground(fw::Table& table, int style, bool pressed) {
  table.setBackground(rowBackground(style, pressed));
  // The colour is set for every style, so a table changed from style 2 to another regains full
  // opacity.
  table.setColor(1, 1, 1, style == 2 ? 0.55f : 1.0f);
}

void GameMenuOverlay::trackTexture(std::shared_ptr<fw::Texture> texture) {
  // The list shares ownership, so the texture outlives the widget that drew it until its entry is
  // removed.
  if (texture) trackedTextures.push_back(std::move(texture));
}

}  // namespace velmar

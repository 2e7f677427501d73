/*
 * Draws a creature's figure and, in separate calls, its bars and its name or speech. draw advances
 * the animation, draws the body as one sprite or as outfit layers, adds the overlay, front aura
 * and stack marker, and hands any lights to FrameLights. The layers come from one pool and one
 * list shared by all creatures, so they last only until the next layered body is drawn. Bars and
 * labels do not advance the creature; labels take their finished layouts from CreatureLabelCache
 * and draw them through a mirroring batch.
 */
#include "render/CreatureRenderer.h"

#include <cctype>

#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "assets/OutfitAnimationSet.h"
#include "assets/OutfitLoader.h"
#include "assets/SubOutfitLoader.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/MirroringBatch.h"
#include "render/AuraRenderer.h"
#include "render/CreatureLabelCache.h"
#include "render/FrameLights.h"
#include "render/Outfit.h"
#include "render/OutfitLayerModel.h"
#include "render/OutfitLayerPool.h"
#include "render/WhitePixel.h"
#include "render/WorldSprite.h"
#include "world/Creature.h"

namespace velmar {

namespace {

constexpr int kMarkerIcon = 593;
const fw::Color kBlack(0, 0, 0, 1);
const fw::Color kWhite(1, 1, 1, 1);
const fw::Color kGreen(0, 1, 0, 1);
const fw::Color kYellow(1, 1, 0, 1);
const fw::Color kBlue(0, 0, 1, 1);
const fw::Color kRed(1, 0, 0, 1);

float nearest(float v) { return WorldSprite::nearest(v); }

OutfitLayerPool& layerPool() {
  static OutfitLayerPool* pool = new OutfitLayerPool(128);
  return *pool;
}

std::vector<CreatureDrawLayer*>* newLayerList() {
  auto* list = new std::vector<CreatureDrawLayer*>();
  list->reserve(16);
  return list;
}

std::vector<CreatureDrawLayer*>& layerList() {
  static std::vector<CreatureDrawLayer*>* list = newLayerList();
  return *list;
}

// The casts matter: tolower is undefined for negative values, which a plain char can hold for
// bytes outside ASCII. A text shorter than the prefix does not match.
bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

bool anyBarMode(const Creature& creature) {
  return creature.isThreeBars() || creature.isTwoBars() || creature.isSingleBar();
}

// The values are matched by position, so their order has to follow the fields of Outfit.
Outfit outfitOf(const Creature& c) {
  return Outfit{0,
                c.getLookType(),
                c.getHair(),
                c.getSkin(),
                c.getBody(),
                c.getMisc(),
                c.getHairColor(),
                c.getSkinColor(),
                c.getBodyColor1(),
                c.getBodyColor2(),
                c.getMiscColor()};
}

}  // namespace

std::vector<LightInstance*>& CreatureRenderer::getFrameLights() { return FrameLights::lights(); }
std::vector<LightInstance*>& CreatureRenderer::getLightPool() { return FrameLights::pool(); }

CreatureDrawLayer* CreatureRenderer::obtainDrawLayer(const fw::TextureRegion* region, fw::Vector2 offset,
                                                     int layerKind, int colorSlot, int partIndex, int order) {
  // A pooled layer may still hold its last values, so the whole struct is assigned. It goes back
  // to the pool through freeDrawLayers.
  CreatureDrawLayer* layer = layerPool().obtain();
  *layer = CreatureDrawLayer{region, offset, layerKind, colorSlot, partIndex, order};
  return layer;
}

void CreatureRenderer::freeDrawLayers(std::vector<CreatureDrawLayer*>& list) { layerPool().freeAll(list); }

bool CreatureRenderer::compareDrawLayers(const CreatureDrawLayer* a, const CreatureDrawLayer* b) {
  return OutfitLayerModel::compare(*a, *b);
}

void CreatureRenderer::addLight(const Creature& creature, int lightSourceId, const std::optional<fw::Color>& color,
                                float dx, float dy) {
  FrameLights::add(lightSourceId, color, creature.getPixelX() + dx, creature.getPixelY() + dy,
                   creature.getAnimationTime());
}

void CreatureRenderer::draw(Creature& creature, fw::Batch& batch, const fw::OrthographicCamera&,
                            const ClientSettings& settings, float delta) {
  if (!creature.isVisible()) return;
  // Each call moves the animation on by delta, so a second draw in the same frame would run it too
  // fast. It comes before drawBody so that the body shows the new time.
  creature.update(delta);
  // Without a body there is no overlay, aura, marker or light either.
  if (!drawBody(creature, batch)) return;
  // Keeps a tint left by the body off the overlay and what follows.
  batch.setColor(kWhite);
  const float x = creature.getPixelX(), y = creature.getPixelY(), t = creature.getAnimationTime();
  const SubOutfitAnimation* overlay = nullptr;
  if (creature.getSubOutfitOverlayId() > 0) {
    std::shared_ptr<SubOutfitLoader> loader = Assets::getSubOutfitLoader();
    overlay = loader ? loader->findSubOutfit(creature.getSubOutfitOverlayId()) : nullptr;
    const fw::TextureRegion* frame = overlay ? overlay->getFrameAt(t) : nullptr;
    if (frame != nullptr) {
      fw::Vector2 offset = overlay->getOffsetAt(t);
      WorldSprite::draw(batch, *frame, x, y, offset.x, offset.y, false);
    }
  }
  AuraRenderer::drawFront(batch, creature.getAuraId(), x, y);
  drawStackMarker(creature, batch, settings.getTileSize());
  if (ClientUtils::isSingleSpriteLook(creature.getLookType())) {
    // Not null here: for these looks drawBody returns true only when there is a sprite set.
    const OutfitAnimationSet* set = creature.getSpriteSet();
    const SpriteAnimation* clip = set->animation(creature.getCurrentAnimation());
    if (clip != nullptr && clip->getLightSourceId() >= 1) {
      addLight(creature, clip->getLightSourceId(), clip->getLightColor(), 0, 0);
    }
  }
  // Tests the overlay and not its frame, so its light is added even when it had no frame to draw
  // at this time.
  if (overlay != nullptr && overlay->getLightSourceId() >= 1) {
    addLight(creature, overlay->getLightSourceId(), overlay->getLightColor(), 0, 0);
  }
}

// Returns false only for a single-sprite look with no sprite set or no frame. A layered look
// returns true even without an outfit loader, so its aura and marker are still drawn.
bool CreatureRenderer::drawBody(const Creature& creature, fw::Batch& batch) {
  const float x = creature.getPixelX(), y = creature.getPixelY(), t = creature.getAnimationTime();
  const int key = creature.getCurrentAnimation();
  if (ClientUtils::isSingleSpriteLook(creature.getLookType())) {
    const OutfitAnimationSet* set = creature.getSpriteSet();
    if (set == nullptr) return false;
    const fw::TextureRegion* frame = set->getFrameAt(key, t);
    if (frame == nullptr) return false;
    fw::Vector2 offset = set->getOffsetAt(key, t);
    WorldSprite::draw(batch, *frame, x, y, offset.x, offset.y, false);
    return true;
  }
  std::vector<CreatureDrawLayer*>& layers = layerList();
  // The previous creature's layers are given back here and not after drawing, so this has to come
  // before collect fills the list again.
  freeDrawLayers(layers);
  if (std::shared_ptr<OutfitLoader> outfits = Assets::getOutfitLoader()) {
    Outfit outfit = outfitOf(creature);
    OutfitLayerModel::collect(*outfits, outfit, key, t, layerPool(), layers);
    OutfitLayerModel::draw(batch, layers, outfit, x, y, false);
  }
  return true;
}

void CreatureRenderer::drawStackMarker(const Creature& creature, fw::Batch& batch, int tileSize) {
  if (!creature.hasStackMarker()) return;
  std::shared_ptr<IconLoader> icons = Assets::getIconLoader();
  const IconAnimation* icon = icons ? icons->findIcon(kMarkerIcon) : nullptr;
  const float t = creature.getAnimationTime();
  const fw::TextureRegion* frame = icon ? icon->getFrameAt(t) : nullptr;
  if (frame == nullptr) return;
  fw::Vector2 offset = icon->getOffsetAt(t);
  // The height is passed as negative and y is moved on by h, so the icon covers the same rows but
  // flipped. At x 320 with a tile of 32, an icon 12 wide starts at 340.
  float w = static_cast<float>(frame->getRegionWidth()), h = static_cast<float>(frame->getRegionHeight());
  // Right-aligned to the tile: the offset's x is not used.
  batch.draw(*frame, nearest(creature.getPixelX() + static_cast<float>(tileSize) - w),
             nearest(creature.getPixelY() + offset.y + h), w, -h);
  if (icon->getLightSourceId() >= 1) addLight(creature, icon->getLightSourceId(), icon->getLightColor(), 0, 0);
}

// Places two bar rows above the figure, centred on the tile. With nearest rounding to whole
// pixels, a tile of 32 at (320, 320) gives a width of 22, a height of 2, x0 325 and rows at 317
// and 314. The rows lie one bar height plus one pixel apart, so the black frames from drawBar
// share the pixel row at 316 and either bar can be drawn first.
CreatureRenderer::BarRows CreatureRenderer::barRows(const Creature& creature, int tileSize) {
  const float ts = static_cast<float>(tileSize);
  float rx = nearest(creature.getPixelX()), ry = nearest(creature.getPixelY());
  float w = nearest(0.7f * ts), h = nearest(0.07f * ts);
  float x0 = nearest(rx + (ts - w) * 0.5f);
  float y1 = nearest(ry - h - 1);
  float y2 = nearest(y1 - (h + 1));
  return BarRows{x0, w, h, y1, y2};
}

// Stacks three rectangles: a black frame one pixel larger on each side, a grey track, and the fill
// over its left part. fraction is used as given, so it has to lie between 0 and 1 for the fill to
// stay on the track; 0.5 of a width of 22 fills 11. The batch is left in the fill colour, which
// drawBars resets once at its end.
void CreatureRenderer::drawBar(fw::Batch& batch, const BarRows& rows, float y, float fraction,
                               const fw::Color& fill) {
  const fw::TextureRegion& white = WhitePixel::region();
  batch.setColor(kBlack);
  batch.draw(white, rows.x0 - 1, y - 1, rows.width + 2, rows.height + 2);
  batch.setColor(0.5f, 0.5f, 0.5f, 1);
  batch.draw(white, rows.x0, y, rows.width, rows.height);
  batch.setColor(fill);
  batch.draw(white, rows.x0, y, rows.width * fraction, rows.height);
}

void CreatureRenderer::drawBars(const Creature& creature, fw::Batch& batch, const fw::OrthographicCamera&,
                                const ClientSettings& settings) {
  if (!creature.isVisible() || creature.getKind() == 2 || !anyBarMode(creature)) return;
  BarRows rows = barRows(creature, settings.getTileSize());
  // Tested in this order, so three bars win over two and two over a single one. A single bar takes
  // the lower row and its colour from the kind.
  if (creature.isThreeBars()) {
    drawBar(batch, rows, rows.upperY, creature.getHealthFraction(), kGreen);
    drawBar(batch, rows, rows.lowerY, creature.getThirdFraction(), kYellow);
  } else if (creature.isTwoBars()) {
    drawBar(batch, rows, rows.lowerY, creature.getSecondFraction(), kBlue);
    drawBar(batch, rows, rows.upperY, creature.getHealthFraction(), kGreen);
  } else {
    int kind = creature.getKind();
    drawBar(batch, rows, rows.lowerY, creature.getHealthFraction(), kind == 4 ? kRed : kind == 3 ? kYellow : kGreen);
  }
  batch.setColor(kWhite);
}

// Returns false and leaves both outputs alone unless the creature has three bars and a status
// value of at least 0. On success it writes through outIndex without a check, so the pointer must
// not be null.
bool CreatureRenderer::getStatusIconAnchor(const Creature& creature, const ClientSettings& settings,
                                           fw::Vector2& outPoint, int* outIndex) {
  int v = creature.getStatusValue();
  if (!creature.isThreeBars() || v < 0) return false;
  BarRows rows = barRows(creature, settings.getTileSize());
  // The limits are uneven: 77 and up gives 11, 60 to 76 gives 10, 25 to 59 gives 9 and 0 to 24
  // gives 8.
  outIndex[0] = v > 76 ? 11 : v >= 60 ? 10 : v >= 25 ? 9 : 8;
  // One pixel right of the bars: in the example at barRows, x is 325 + 22 + 1 = 348 and y is 314 +
  // 6 = 320.
  outPoint = fw::Vector2(nearest(rows.x0 + rows.width + 1),
                         nearest(rows.upperY + nearest(0.2f * static_cast<float>(settings.getTileSize()))));
  return true;
}

// The name decides only for kind 1, and before the kind's own colour: "gm-x" gives red whatever
// its case, while a kind 1 name with no such start falls through to green.
fw::Color CreatureRenderer::nameColor(int kind, const std::string& name) {
  if (kind == 1 && !name.empty()) {
    if (name[0] == '\x03') return fw::Color(0.35f, 0.65f, 1.0f, 1.0f);
    if (startsWithIgnoringCase(name, "GM-") || startsWithIgnoringCase(name, "General-")) return kRed;
    if (startsWithIgnoringCase(name, "PM-")) return kBlue;
  }
  switch (kind) {
    case 1:
    case 5:
    case 6: return kGreen;
    case 3: return kYellow;
    case 4: return kRed;
    default: return kWhite;
  }
}

// Ranks from 4 up share the default colour.
fw::Color CreatureRenderer::rankColor(int rank) {
  switch (rank) {
    case 1: return kRed;
    case 2: return kGreen;
    case 3: return fw::Color::fromRgb888(0x4169E1);
    default: return fw::Color::fromRgb888(0xFFD700);
  }
}

void CreatureRenderer::drawLabel(const Creature& creature, fw::Batch& batch, const ClientSettings& settings) {
  if (!creature.isVisible() || creature.getKind() == 2) return;
  // Speech replaces the name label while it is set.
  if (creature.getSpeech()) {
    drawSpeech(creature, batch, settings, *creature.getSpeech());
  } else {
    drawNameLabel(creature, batch, settings);
  }
}

// Four black copies, each one pixel off, form the outline; the coloured text has to come last to
// lie on top.
void CreatureRenderer::drawOutlined(fw::Batch& batch, fw::BitmapFont& font, const fw::GlyphLayout& layout, float x,
                                    float y, const fw::Color& color) {
  font.draw(batch, layout, x - 1, y, kBlack);
  font.draw(batch, layout, x + 1, y, kBlack);
  font.draw(batch, layout, x, y - 1, kBlack);
  font.draw(batch, layout, x, y + 1, kBlack);
  font.draw(batch, layout, x, y, color);
}

void CreatureRenderer::drawNameLabel(const Creature& creature, fw::Batch& batch, const ClientSettings& settings) {
  const CreatureLabelCache::Name& name = CreatureLabelCache::name(creature, settings);
  if (!name.display || !name.font) return;
  fw::BitmapFont& font = *name.font;
  const float ts = static_cast<float>(settings.getTileSize());
  const float x = creature.getPixelX();
  // Fixed pixel distances, not scaled with the tile; the larger one leaves room for the bars.
  const float base = creature.getPixelY() - (anyBarMode(creature) ? 30.0f : 20.0f);
  if (auto icon = Assets::getQuestIndicatorFrame(creature.getNameIconId(), creature.getAnimationTime())) {
    // Stored flipped already: drawn as it is.
    float size = nearest(ts);
    batch.draw(*icon, nearest(x + (ts - size) * 0.5f), nearest(base - size - 0.1f * ts), size, size);
  }
  const float lineHeight = font.getLineHeight();
  // Moves up one line height for each newline: base 300, two newlines and a line height of 16 give
  // 268.
  const float top = base - static_cast<float>(name.newlines) * lineHeight;
  const float y0 = nearest(top - 0.04f * ts);
  // Text goes through this mirror, while the icon above went straight to the batch.
  fw::MirroringBatch mirrored(batch, y0);
  const float centreX = x + 0.5f * ts;
  // Ranks 1 to 3 start at staggered heights: rank 1 moves by two line heights, rank 2 by one and
  // rank 3 by none, each less 0.3 of a tile. With a line height of 16 and a tile of 32, rank 1
  // starts at y0 + 32 - 9.6 = y0 + 22.4.
  float origin = name.rank >= 1 && name.rank <= 3 ? y0 + static_cast<float>(3 - name.rank) * lineHeight - 0.3f * ts : y0;
  fw::Color colour = nameColor(creature.getKind(), creature.getName());
  for (size_t i = 0; i < name.lines.size(); ++i) {
    const fw::GlyphLayout& line = name.lines[i];
    // A skipped empty line still uses up its index, so the lines after it keep their rows.
    if (line.runs.empty()) continue;
    float lx = nearest(centreX - line.width * 0.5f);
    float ly = nearest(origin + static_cast<float>(i) * lineHeight);
    // Only the first line takes the rank colour, and ranks above 3 take it too although they are
    // not shifted.
    drawOutlined(mirrored, font, line, lx, ly, i == 0 && name.rank >= 1 ? rankColor(name.rank) : colour);
  }
  // The font is shared with other labels, so its colour is set back to white.
  font.setColor(1, 1, 1, 1);
}

void CreatureRenderer::drawSpeech(const Creature& creature, fw::Batch& batch, const ClientSettings& settings,
                                  const std::string& text) {
  if (text.empty()) return;
  const float ts = static_cast<float>(settings.getTileSize());
  // Also part of the cache's comparison, so a new tile size lays the speech out again.
  const float wrapWidth = 5 * ts;
  const CreatureLabelCache::Speech& speech = CreatureLabelCache::speech(creature, text, wrapWidth);
  if (!speech.font) return;
  fw::BitmapFont& font = *speech.font;
  const float base = creature.getPixelY() - (anyBarMode(creature) ? 0.35f : 0.3f) * ts;
  // Centres the wrap box on the tile: with a tile of 32 the box is 160 wide and starts 64 left of
  // the creature.
  const float x0 = nearest(creature.getPixelX() + 0.5f * ts - 0.5f * wrapWidth);
  fw::MirroringBatch mirrored(batch, nearest(base));
  const float h = speech.body.height;
  // Both positions build on the body's height: with h 48 and a line height of 16 the body goes to
  // base + 48 and the prefix to base + 64, so each further wrapped line moves the prefix along and
  // the two do not overlap.
  drawOutlined(mirrored, font, speech.body, x0, base + h, kYellow);
  drawOutlined(mirrored, font, speech.prefix, x0, base + h + font.getLineHeight(), kYellow);
  font.setColor(1, 1, 1, 1);
}

}  // namespace velmar

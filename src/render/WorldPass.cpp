/*
 * Draws one frame of the map: ground, items, creatures, tile effects, lights and navigation in one
 * batch, then labels, tap marks, status icons and, outside the touch layout, the circle bars. The
 * draw call stores the clock first, and the helpers take animation frames and ages from it, so
 * everything in a frame is timed alike. World state is tidied on the way: ground items out of view
 * and expired effects and taps are erased. Lights in the weather zone are also passed to the
 * screen overlays, which draw after this pass.
 */
#include "render/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/Assets.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"
#include "assets/TileLoader.h"
#include "core/ClientSettings.h"
#include "core/ViewWindow.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/Vector3.h"
#include "framework/graphics/Viewport.h"
#include "render/CircleBarsRenderer.h"
#include "render/CreatureRenderer.h"
#include "render/FloatingTextLayer.h"
#include "render/FrameLights.h"
#include "render/PlayerAvatar.h"
#include "render/ScreenOverlays.h"
#include "render/WorldSprite.h"
#include "world/Creature.h"
#include "world/NavigationState.h"
#include "world/WalkState.h"
#include "world/WorldState.h"

namespace velmar {

namespace {

constexpr float kPi = 3.14159265358979f;
// A shown bar this close to its real fraction is set onto it, since easing alone would creep
// toward the value without settling.
constexpr float kBarSnap = 0.002f;

// A glow colour and its pulse: alpha runs from a0 to a0 + a1, the size starts at s0 tiles, and f
// is the speed in radians per second.
struct TierGlow {
  float r, g, b, a0, a1, s0, f;
};

// Tier 2, 3, and 4 and above.
constexpr TierGlow kTierGlows[] = {{0.85f, 0.52f, 0.02f, 0.42f, 0.26f, 1.9f, 2.8f},
                                   {0.08f, 0.26f, 0.92f, 0.46f, 0.28f, 2.0f, 3.0f},
                                   {0.78f, 0.03f, 0.05f, 0.52f, 0.30f, 2.2f, 4.0f}};

const fw::Color kWhite(1, 1, 1, 1);

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The tile-sprite rule: the frame's offset, anchored at the tile's corner.
void drawOnTile(fw::Batch& batch, const fw::TextureRegion& region, fw::Vector2 offset, int x, int y, float ts) {
  WorldSprite::draw(batch, region, static_cast<float>(x) * ts, static_cast<float>(y) * ts, offset.x, offset.y, false);
}

float effectLength(const EffectAnimation& effect) { return effect.getTotalDuration(); }

}  // namespace

WorldPass::WorldPass(Scene scene, bool mobile) : scene_(scene), mobile_(mobile) {}

// Brings an angle into -180 to 180 so that a turn takes the short way: 350 becomes -10 and -190
// becomes 170. fmod leaves a value smaller than 360 in size with the sign of its input, so one
// correction is enough.
float WorldPass::normalizeAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

// Computes the tile range under the camera, inclusive on all four sides. The margin keeps sprites
// that are anchored just outside but reach into view.
WorldPass::Window WorldPass::visibleWindow() const {
  const fw::OrthographicCamera& camera = scene_.camera;
  const float ts = static_cast<float>(scene_.settings.getTileSize());
  // The touch layout keeps the zoom at 1.
  const float z = mobile_ ? 1.0f : camera.zoom;
  const float halfW = z * scene_.viewport.getWorldWidth() / 2;
  const float halfH = z * scene_.viewport.getWorldHeight() / 2;
  Window w;
  // Rounding goes outward, and floor does so for negative positions too, where a plain cast would
  // round toward zero. With the camera at 320, a half width of 160 and 32-pixel tiles, the range
  // is 5 to 15 before the margin.
  w.left = static_cast<int>(std::floor((camera.position.x - halfW) / ts)) - kWindowMargin;
  w.right = static_cast<int>(std::ceil((camera.position.x + halfW) / ts)) + kWindowMargin;
  w.top = static_cast<int>(std::floor((camera.position.y - halfH) / ts)) - kWindowMargin;
  w.bottom = static_cast<int>(std::ceil((camera.position.y + halfH) / ts)) + kWindowMargin;
  w.floor = scene_.settings.getPlayerFloor();
  return w;
}

// Erases from the world itself, so an item that leaves the view is forgotten, not just hidden.
// Both maps get the same test, so no tier outlasts its item by going out of view.
void WorldPass::pruneGroundItemsToView() {
  const ViewWindow view = ViewWindow::fromSettings(scene_.settings);
  for (CellValueMap* map : {&scene_.world.groundItems(), &scene_.world.groundItemTiers()}) {
    for (auto it = map->begin(); it != map->end();) {
      it = view.isInView(it->first) ? std::next(it) : map->erase(it);
    }
  }
}

// The call order is the painting order: whatever comes later covers what came before. The camera
// must be updated before the batch takes its matrix.
void WorldPass::draw(fw::Batch& batch, float delta, float clockSeconds, const CreaturePass::PlayerMotion& motion,
                     bool inputBlocked) {
  clock_ = clockSeconds;
  fw::OrthographicCamera& camera = scene_.camera;
  const float ts = static_cast<float>(scene_.settings.getTileSize());

  scene_.viewport.apply(false);
  camera.update();
  batch.setProjectionMatrix(camera.combined);
  batch.begin();
  const Window window = visibleWindow();
  drawGround(batch, window, false);
  // Done before the items are drawn, so drawGroundItems and drawLights walk only what is in view.
  pruneGroundItemsToView();
  scene_.creatures.updateCreatureVisibility(ViewWindow::fromSettings(scene_.settings));
  drawGroundItems(batch, window, ts);
  scene_.creatures.draw(batch, camera, delta, motion);
  // The flagged sprites were already drawn in the first ground pass; drawing them again here puts
  // them over the creatures.
  drawGround(batch, window, true);
  drawTileEffects(batch, ts);
  drawLights(batch, window, ts);
  drawNavigation(batch, delta, ts);
  batch.end();

  // The batch is closed by now because each of these helpers begins and ends it with its own
  // projection.
  drawLabels(batch);
  drawTapIndicators(batch, ts);
  drawStatusIcons(batch);
  if (!mobile_) {
    camera.update();
    // The bars' easing happens inside drawCircleBars, so the shown values stand still while input
    // is blocked or the bars are off.
    if (!inputBlocked && scene_.settings.isCircleBarsEnabled()) drawCircleBars(delta, ts);
  }
}

// Draws each tile's sprites in the order of its ids, so later ids lie on top. With dlOnly set,
// only sprites carrying that flag are drawn.
void WorldPass::drawGround(fw::Batch& batch, const Window& window, bool dlOnly) {
  std::shared_ptr<TileLoader> tiles = Assets::getTileLoader();
  if (!tiles) return;
  const float ts = static_cast<float>(scene_.settings.getTileSize());
  const WorldTileMap& map = std::as_const(scene_.world).tileMap();
  for (int y = window.top; y <= window.bottom; ++y) {
    for (int x = window.left; x <= window.right; ++x) {
      auto cell = map.find(TilePosition(x, y, window.floor));
      if (cell == map.end()) continue;
      const MapTile& tile = cell->second;
      for (size_t i = 0; i < tile.idCount(); ++i) {
        const TileSprite* sprite = tiles->getTileSprite(tile.idAt(i));
        if (sprite == nullptr || (dlOnly && !sprite->hasDlFlag())) continue;
        const fw::TextureRegion* region = sprite->getFrameAt(sprite->isAnimated() ? clock_ : 0);
        if (region == nullptr) continue;
        drawOnTile(batch, *region, sprite->getOffsetAt(clock_), x, y, ts);
      }
    }
  }
}

void WorldPass::drawGroundItems(fw::Batch& batch, const Window& window, float ts) {
  std::shared_ptr<ItemLoader> items = Assets::getItemLoader();
  if (!items) return;
  const CellValueMap& tiers = scene_.world.groundItemTiers();
  for (const auto& [tile, itemId] : scene_.world.groundItems()) {
    if (!window.contains(tile.getX(), tile.getY())) continue;
    const ItemAnimation* item = items->getItem(itemId);
    if (item == nullptr) continue;
    const fw::TextureRegion* region = item->getFrameAt(item->isAnimated() ? clock_ : 0);
    if (region == nullptr) continue;
    const fw::Vector2 offset = item->getOffsetAt(clock_);
    auto tierEntry = tiers.find(tile);
    const int tier = tierEntry != tiers.end() ? tierEntry->second : 0;
    // Low tiers and the whole touch layout get the plain sprite; an item without a tier entry
    // counts as tier 0.
    if (mobile_ || tier < 2) {
      drawOnTile(batch, *region, offset, tile.getX(), tile.getY(), ts);
      continue;
    }
    // Tier 2 takes entry 0, tier 3 entry 1, and tier 7 is capped to 4 and takes entry 2. The test
    // above keeps the index from going negative.
    const TierGlow& g = kTierGlows[std::min(tier, 4) - 2];
    if (glow_) {
      // Maps the sine from -1..1 to 0..1. For tier 2 the glow then runs between 1.9 and 2.2 tiles
      // in size and between 0.42 and 0.68 in alpha.
      const float p = 0.5f + 0.5f * std::sin(clock_ * g.f);
      const float size = ts * (g.s0 + 0.3f * p);
      batch.setColor(g.r, g.g, g.b, g.a0 + g.a1 * p);
      // Half the size is taken off the tile's centre, so the glow grows evenly to all sides.
      batch.draw(*glow_, static_cast<float>(tile.getX()) * ts + ts / 2 - size / 2,
                 static_cast<float>(tile.getY()) * ts + ts / 2 - size / 2, size, size);
      // The tint would carry over to the following draws, so it is put back before the item
      // itself.
      batch.setColor(kWhite);
    }
    drawOnTile(batch, *region, offset, tile.getX(), tile.getY(), ts);
    // Draws the sprite once more in the glow colour with an alpha of 0.14 to 0.28. The added 1
    // shifts this shimmer one radian ahead of the glow behind it.
    batch.setColor(g.r, g.g, g.b, 0.14f + 0.14f * (0.5f + 0.5f * std::sin(clock_ * g.f + 1)));
    drawOnTile(batch, *region, offset, tile.getX(), tile.getY(), ts);
    batch.setColor(kWhite);
  }
}

// Draws and expires effects in one walk. Without an effect loader no effect can be found, so all
// running ones are removed.
void WorldPass::drawTileEffects(fw::Batch& batch, float ts) {
  std::shared_ptr<EffectLoader> effects = Assets::getEffectLoader();
  TileEffectMap& running = scene_.world.tileEffects();
  for (auto it = running.begin(); it != running.end();) {
    std::vector<TileEffectInstance>& list = it->second;
    for (size_t i = 0; i < list.size();) {
      const EffectAnimation* effect = effects ? effects->getEffect(list[i].effectId) : nullptr;
      const float age = clock_ - list[i].startSeconds;
      // An effect the catalogue lost has no length left either.
      if (effect == nullptr || age >= effectLength(*effect)) {
        // The index stays where it is, because the next effect has moved into this place.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (const fw::TextureRegion* region = effect->getFrameAt(age)) {
        drawOnTile(batch, *region, effect->getOffsetAt(age), it->first.getX(), it->first.getY(), ts);
      }
      ++i;
    }
    // A tile whose last effect ended loses its map entry, so the map holds no empty lists.
    it = list.empty() ? running.erase(it) : std::next(it);
  }
}

// Adds light from three sources: the frame's collected lights, tile sprites and ground items.
// Additive blending makes overlapping lights brighten each other.
void WorldPass::drawLights(fw::Batch& batch, const Window& window, float ts) {
  // Sprites still queued must go out in the normal blend mode before it changes. The flush at the
  // end does the same for the lights before the mode is restored.
  batch.flush();
  batch.enableBlending();
  batch.setBlendMode(fw::BlendMode::Additive);

  const float minX = static_cast<float>(window.left) * ts, maxX = static_cast<float>(window.right) * ts;
  const float minY = static_cast<float>(window.top) * ts, maxY = static_cast<float>(window.bottom) * ts;
  for (const LightInstance* light : FrameLights::lights()) {
    // Tests the point the light is drawn from, not its whole area; the window's margin gives some
    // slack for lights reaching in from outside.
    if (light->source == nullptr || light->x < minX || light->x > maxX || light->y < minY || light->y > maxY) continue;
    const fw::TextureRegion* region = light->source->getFrameAt(clock_);
    if (region == nullptr) continue;
    batch.setColor(light->color);
    batch.draw(*region, light->x, light->y);
  }

  std::shared_ptr<LightLoader> lights = Assets::getLightLoader();
  std::shared_ptr<TileLoader> tiles = Assets::getTileLoader();
  const ScreenEffects& effects = scene_.world.screenEffects();
  const WorldTileMap& map = std::as_const(scene_.world).tileMap();
  if (lights && tiles) {
    for (int y = window.top; y <= window.bottom; ++y) {
      for (int x = window.left; x <= window.right; ++x) {
        auto cell = map.find(TilePosition(x, y, window.floor));
        if (cell == map.end()) continue;
        for (size_t i = 0; i < cell->second.idCount(); ++i) {
          const int spriteId = cell->second.idAt(i);
          const TileSprite* sprite = tiles->getTileSprite(spriteId);
          if (sprite == nullptr) continue;
          int lightId = sprite->getLightSourceId();
          // A light id without a colour glows white.
          fw::Color colour = sprite->getLightColor().value_or(kWhite);
          // A sprite without a light of its own can still glow: outside the touch layout, on a
          // weather-zone tile, and with an id that counts as a zone light. It then borrows the
          // zone's light source.
          if (lightId < 1) {
            if (mobile_ || !effects.isInWeatherZone(x, y, window.floor) || !ScreenEffects::isZoneLightId(spriteId)) {
              continue;
            }
            lightId = kZoneLight;
            const auto& zone = ScreenEffects::kZoneGlowColor;
            // The sprite is asked for its colour again because the white fallback above hides
            // whether it had one; only a sprite without a colour takes the zone's.
            colour = sprite->getLightColor().value_or(fw::Color(zone[0], zone[1], zone[2], zone[3]));
          }
          if (const LightSource* source = lights->getLightSource(lightId)) {
            drawTileLight(batch, *source, TilePosition(x, y, window.floor), colour, ts);
          }
        }
      }
    }
  }
  std::shared_ptr<ItemLoader> items = Assets::getItemLoader();
  if (lights && items) {
    for (const auto& [tile, itemId] : scene_.world.groundItems()) {
      if (!window.contains(tile.getX(), tile.getY())) continue;
      const ItemAnimation* item = items->getItem(itemId);
      if (item == nullptr || item->getLightSourceId() <= 0) continue;
      if (const LightSource* source = lights->getLightSource(item->getLightSourceId())) {
        drawTileLight(batch, *source, tile, item->getLightColor().value_or(kWhite), ts);
      }
    }
  }

  batch.setColor(kWhite);
  batch.flush();
  batch.setBlendMode(fw::BlendMode::Normal);
}

// In the weather zone the light is drawn three times as large about the same centre: a 64-pixel
// width becomes 192, and the left edge moves out by 64.
void WorldPass::drawTileLight(fw::Batch& batch, const LightSource& light, const TilePosition& tile,
                              const fw::Color& colour, float ts) {
  const fw::TextureRegion* region = light.getFrameAt(clock_);
  if (region == nullptr) return;
  const fw::Vector2 offset = light.getOffsetAt(clock_);
  const float w0 = static_cast<float>(region->getRegionWidth());
  const float h0 = static_cast<float>(region->getRegionHeight());
  const bool zone = scene_.world.screenEffects().isInWeatherZone(tile.getX(), tile.getY(), tile.getFloor());
  const float w = zone ? 3 * w0 : w0, h = zone ? 3 * h0 : h0;
  const float x = offset.x + static_cast<float>(tile.getX()) * ts - (w - w0) / 2;
  const float y = static_cast<float>(tile.getY()) * ts + offset.y - (h - h0) / 2;
  batch.setColor(colour);
  batch.draw(*region, x, y, w, h);
  // The overlay gets the final world rectangle, enlargement included, so it needs no tile or zone
  // data to repeat the light.
  if (zone) scene_.overlays.addNightLight(*region, x, y, w, h, colour);
}

// The target's marker depends only on floor, view and icon. The hint needs a text and its switch
// as well, and is either dots along the path or an arrow, not both.
void WorldPass::drawNavigation(fw::Batch& batch, float delta, float ts) {
  const NavigationState& nav = scene_.navigation;
  const ViewWindow view = ViewWindow::fromSettings(scene_.settings);
  std::shared_ptr<IconLoader> icons = Assets::getIconLoader();
  if (nav.navigationTarget && nav.navigationTarget->getFloor() == scene_.settings.getPlayerFloor() &&
      view.isInView(*nav.navigationTarget) && icons) {
    if (const IconAnimation* marker = icons->getIcon(kTargetMarkerIcon)) {
      if (const fw::TextureRegion* region = marker->getFrameAt(clock_)) {
        drawOnTile(batch, *region, marker->getOffsetAt(clock_), nav.navigationTarget->getX(),
                   nav.navigationTarget->getY(), ts);
      }
    }
  }
  const bool hinted = nav.navigationTarget && nav.navigationText && nav.navigationHintOn;
  if (hinted && nav.navigationPathShown) {
    std::optional<fw::TextureRegion> dot = Assets::getGotoWalkIndicator();
    if (dot && !nav.navigationPath.empty()) {
      const float w = static_cast<float>(dot->getRegionWidth()), h = static_cast<float>(dot->getRegionHeight());
      for (const TilePosition& tile : nav.navigationPath) {
        if (!view.isInView(tile)) continue;
        // The negative height flips the dot vertically, so drawing starts at its far edge to keep
        // it centred. With 32-pixel tiles and an 8-pixel dot it starts at 20 and runs back to 12.
        batch.draw(*dot, static_cast<float>(tile.getX()) * ts + (ts - w) / 2,
                   static_cast<float>(tile.getY()) * ts + (ts - h) / 2 + h, w, -h);
      }
    }
  }
  if (hinted && !nav.navigationPathShown) {
    drawTargetArrow(batch, delta, ts);
  } else {
    // The next arrow then starts at the right angle instead of swinging round from an old one.
    arrowPlaced_ = false;
  }
}

// Gives a point on a circle around the centre of the avatar's tile. It uses the avatar's pixel
// position, so the ring glides along with a step instead of jumping by tiles.
fw::Vector2 WorldPass::ringPoint(float degrees, float ts) const {
  const float radians = degrees * kPi / 180.0f;
  return fw::Vector2(scene_.avatar.getPixelX() + ts / 2 + std::cos(radians) * kArrowRing * ts,
                     scene_.avatar.getPixelY() + ts / 2 + std::sin(radians) * kArrowRing * ts);
}

// Eases in two stages: the angle turns at a limited speed, then the position follows the ring
// point of that eased angle. Both are kept between frames and advance even when there is no arrow
// image.
void WorldPass::drawTargetArrow(fw::Batch& batch, float delta, float ts) {
  const NavigationState& nav = scene_.navigation;
  if (!nav.navigationTarget) return;
  const int dx = nav.navigationTarget->getX() - scene_.settings.getPlayerX();
  const int dy = nav.navigationTarget->getY() - scene_.settings.getPlayerY();
  // On the target: nothing to point at, the angle stays for later.
  if (dx == 0 && dy == 0) return;
  // A target 3 tiles further in both x and y gives 45 degrees.
  const float wanted = std::atan2(static_cast<float>(dy), static_cast<float>(dx)) * 180.0f / kPi;
  if (!arrowPlaced_) {
    arrowAngle_ = wanted;
    arrowPlaced_ = true;
    const fw::Vector2 p = ringPoint(arrowAngle_, ts);
    arrowX_ = p.x;
    arrowY_ = p.y;
  } else {
    const float limit = kArrowTurnPerSecond * delta;
    // Normalising the difference picks the short turn: from 170 to -170 it is -340, which becomes
    // 20. Scaling the limit by delta keeps the speed independent of the frame rate.
    arrowAngle_ += std::clamp(normalizeAngle(wanted - arrowAngle_), -limit, limit);
    const fw::Vector2 p = ringPoint(arrowAngle_, ts);
    const float ddx = p.x - arrowX_, ddy = p.y - arrowY_;
    const float jump = kArrowJump * ts;
    // Compares squared distances, which saves a root. A gap this large, as after a sudden move of
    // the avatar, is jumped instead of slid across.
    if (ddx * ddx + ddy * ddy > jump * jump) {
      arrowX_ = p.x;
      arrowY_ = p.y;
    } else {
      // The clamp lets a long frame reach the point without overshooting it.
      const float t = clamp01(kArrowFollowRate * delta);
      arrowX_ = lerp(arrowX_, p.x, t);
      arrowY_ = lerp(arrowY_, p.y, t);
    }
  }
  std::optional<fw::TextureRegion> arrow = Assets::getGotoIndicator();
  if (!arrow) return;
  const float size = ts / 2;
  // The origin is half the drawn size, so the arrow turns about its own centre, which lies at
  // arrowX_, arrowY_.
  batch.draw(*arrow, arrowX_ - ts / 4, arrowY_ - ts / 4, ts / 4, ts / 4, size, size, 1, 1, arrowAngle_);
}

void WorldPass::drawLabels(fw::Batch& batch) {
  fw::OrthographicCamera& camera = scene_.camera;
  const fw::Vector3 kept = camera.position;
  // A camera on whole units keeps the text from shimmering between pixels while the view glides.
  camera.position.set(std::round(kept.x), std::round(kept.y), kept.z);
  camera.update();
  batch.setProjectionMatrix(camera.combined);
  batch.begin();
  for (auto& [id, creature] : scene_.world.creatures()) {
    if (!creature->isVisible()) continue;
    CreatureRenderer::drawBars(*creature, batch, camera, scene_.settings);
    CreatureRenderer::drawLabel(*creature, batch, scene_.settings);
  }
  scene_.avatar.drawSpeech(batch, scene_.settings);
  batch.end();
  if (scene_.texts != nullptr) {
    batch.begin();
    scene_.texts->draw(batch, camera, scene_.settings, clock_);
    batch.end();
  }
  // The exact position must be back before the tap marks and status icons use this camera.
  camera.position = kept;
  camera.update();
}

void WorldPass::drawTapIndicators(fw::Batch& batch, float ts) {
  std::vector<TapIndicator>& taps = scene_.walk.tapIndicators;
  std::shared_ptr<IconLoader> icons = Assets::getIconLoader();
  const IconAnimation* tap = icons ? icons->getIcon(kTapIcon) : nullptr;
  if (tap == nullptr) {
    // Without the icon there is no length to expire taps by, so they are dropped instead of piling
    // up.
    taps.clear();
    return;
  }
  if (taps.empty()) return;
  batch.setProjectionMatrix(scene_.camera.combined);
  batch.begin();
  const float length = tap->getTotalDuration();
  for (size_t i = 0; i < taps.size();) {
    const float age = clock_ - taps[i].startTime;
    if (age > length) {
      taps.erase(taps.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (const fw::TextureRegion* region = tap->getFrameAt(age)) {
      drawOnTile(batch, *region, tap->getOffsetAt(age), taps[i].position.getX(), taps[i].position.getY(), ts);
    }
    ++i;
  }
  batch.end();
}

// Works in screen space: each anchor is projected through the world camera and viewport, so an
// icon keeps its size at every zoom. The anchor and index members are filled by the renderer for
// one creature at a time.
void WorldPass::drawStatusIcons(fw::Batch& batch) {
  const std::vector<fw::TextureRegion>& icons = Assets::getStatusSymbolIcons();
  const fw::Viewport& viewport = scene_.viewport;
  batch.setProjectionMatrix(scene_.screenCamera.combined);
  batch.begin();
  for (auto& [id, creature] : scene_.world.creatures()) {
    if (!creature->isVisible()) continue;
    if (!CreatureRenderer::getStatusIconAnchor(*creature, scene_.settings, statusIconPoint_, statusIconIndex_)) {
      continue;
    }
    // A catalogue with fewer status icons skips the creature's icon.
    const int index = statusIconIndex_[0];
    if (index < 0 || static_cast<size_t>(index) >= icons.size()) continue;
    fw::Vector3 projected(statusIconPoint_.x, statusIconPoint_.y, 0);
    scene_.camera.project(projected, static_cast<float>(viewport.getScreenX()),
                          static_cast<float>(viewport.getScreenY()), static_cast<float>(viewport.getScreenWidth()),
                          static_cast<float>(viewport.getScreenHeight()));
    batch.draw(icons[static_cast<size_t>(index)], std::round(projected.x), std::round(projected.y));
  }
  batch.end();
}

// Moves the shown health and mana toward their real fractions, then hands them to the shared bars
// renderer, centred on the avatar's tile.
void WorldPass::drawCircleBars(float delta, float ts) {
  PlayerStatus& player = scene_.world.player();
  const fw::Vector2 centre(scene_.avatar.getPixelX() + ts / 2, scene_.avatar.getPixelY() + ts / 2);
  CircleBarsRenderer& bars = CircleBarsRenderer::getInstance();
  bars.setVerticalScale(1.75f)
      .setThicknessFactor(0.12f)
      .setOutlineWidth(1.0f)
      .setArcDegrees(100)
      .setManaCooldown(player.manaCooldownActive);
  // The share of the remaining gap closed in this frame. A barRate of 8 over 0.016 seconds gives
  // 0.128, so a bar going from 0.5 to 1 shows 0.564; the clamp stops a long frame at the target.
  const float t = clamp01(player.barRate * delta);
  player.shownHealth = lerp(player.shownHealth, player.healthFraction, t);
  player.shownMana = lerp(player.shownMana, player.manaFraction, t);
  if (std::fabs(player.shownHealth - player.healthFraction) < kBarSnap) player.shownHealth = player.healthFraction;
  if (std::fabs(player.shownMana - player.manaFraction) < kBarSnap) player.shownMana = player.manaFraction;
  // Without a GL context (headless hosts) the shapes are built, not sent.
  if (fw::GlContext::isCurrent()) {
    bars.draw(scene_.camera, centre, ts, player.shownHealth, player.shownMana);
  } else {
    bars.build(centre, ts, player.shownHealth, player.shownMana);
  }
}

}  // namespace velmar

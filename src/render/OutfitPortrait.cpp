/*
 * Paints one figure into an off-screen square of one tile and copies the pixels into a texture of
 * its own. The static render builds a temporary portrait and calls renderToTexture, which sets up
 * target, camera and the shared batch before calling draw. draw picks a single sprite or layered
 * outfit at its first frame, then adds the sub-outfit overlay; lights of the sprite and overlay
 * are blended on top additively. A GL context must be current.
 */
#include "render/OutfitPortrait.h"

#include <vector>

#include "assets/Assets.h"
#include "assets/LightLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/SubOutfitLoader.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "framework/graphics/FrameBuffer.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Texture.h"
#include "render/OutfitLayerModel.h"
#include "render/OutfitLayerPool.h"
#include "render/WorldSprite.h"

namespace velmar {

namespace {

// One batch for every portrait: making one per picture compiles a shader
// per menu icon. Never destroyed; disposeBatch frees it while GL lives.
fw::SpriteBatch*& sharedBatch() {
  // Returned by reference to the pointer, so that callers can both create the batch and reset it
  // to null.
  static fw::SpriteBatch* batch = nullptr;
  return batch;
}

}  // namespace

OutfitPortrait::OutfitPortrait(const ClientSettings& settings) : settings_(settings) {
  float ts = static_cast<float>(settings.getTileSize());
  setSize(ts, ts);
}

void OutfitPortrait::setOutfit(int subOutfit, int lookType, int hair, int skin, int body, int misc, int hairColor,
                               int skinColor, int bodyColor1, int bodyColor2, int miscColor) {
  // The values are matched by position and are all ints, so a swapped pair would compile and only
  // show as a wrong look.
  outfit_ = Outfit{subOutfit, lookType, hair, skin, body, misc, hairColor, skinColor, bodyColor1, bodyColor2, miscColor};
}

void OutfitPortrait::disposeBatch() {
  fw::SpriteBatch*& batch = sharedBatch();
  if (batch == nullptr) return;
  batch->dispose();
  delete batch;
  // Back to null, so that a later portrait makes a new batch instead of using the deleted one.
  batch = nullptr;
}

std::shared_ptr<fw::Texture> OutfitPortrait::render(const ClientSettings& settings,
                                                    const std::array<int, 11>& outfit) {
  OutfitPortrait portrait(settings);
  portrait.setOutfit(outfitFromValues(outfit));
  return portrait.renderToTexture();
}

std::shared_ptr<fw::Texture> OutfitPortrait::renderToTexture() {
  int ts = settings_.getTileSize();
  fw::FrameBuffer target(ts, ts);
  target.begin();
  // Fully transparent, so that only the figure itself is visible in the finished picture.
  fw::GlContext::clear(0, 0, 0, 0);
  fw::OrthographicCamera camera;
  camera.setToOrtho(false, static_cast<float>(ts), static_cast<float>(ts));
  camera.update();
  fw::SpriteBatch*& batch = sharedBatch();
  if (batch == nullptr) batch = new fw::SpriteBatch();
  batch->setProjectionMatrix(camera.combined);
  // The batch is shared and keeps its state between pictures, so colour and blend mode are set
  // afresh in case an earlier one broke off midway.
  batch->setColor(1, 1, 1, 1);
  batch->setBlendMode(fw::BlendMode::Normal);
  std::shared_ptr<fw::Texture> texture;
  try {
    batch->begin();
    // Centres the actor in the target. At the default size of one tile this is (0, 0); an actor of
    // 16 in a target of 32 would go to (8, 8).
    setPosition(static_cast<float>(ts) / 2 - getWidth() / 2, static_cast<float>(ts) / 2 - getHeight() / 2);
    draw(*batch, 1.0f);
    batch->end();
    // Read after the batch has ended, so that its sprites have reached the target, and before
    // target.end() unbinds it. The texture is made from this copy and survives the disposal of the
    // target.
    fw::Pixmap pixels = target.readPixels();
    texture = std::make_shared<fw::Texture>(pixels);
  } catch (...) {
    // The batch outlives this call: left drawing, it would make the next portrait's begin fail.
    // The target is unbound and released here too before the exception goes on.
    if (batch->isDrawing()) batch->end();
    target.end();
    target.dispose();
    throw;
  }
  target.end();
  target.dispose();
  return texture;
}

void OutfitPortrait::draw(fw::Batch& batch, float) {
  const float x = getX(), y = getY();
  if (ClientUtils::isSingleSpriteLook(outfit_.lookType)) {
    std::shared_ptr<MobLoader> mobs = Assets::getMobLoader();
    const OutfitAnimationSet* set = mobs ? mobs->getAnimationSet(outfit_.lookType) : nullptr;
    const fw::TextureRegion* frame = set ? set->getFrameAt(kAnimation, 0) : nullptr;
    // Leaves the whole method, so a single-sprite look without a frame shows no overlay either.
    if (frame == nullptr) return;
    fw::Vector2 offset = set->getOffsetAt(kAnimation, 0);
    WorldSprite::draw(batch, *frame, x, y, offset.x, offset.y, true);
    const SpriteAnimation* animation = set->animation(kAnimation);
    // Ids below 1 mean no light. It is drawn after the sprite so that it brightens it.
    if (animation->getLightSourceId() >= 1) drawLightOf(batch, animation->getLightSourceId(), animation->getLightColor(), x, y);
  } else if (std::shared_ptr<OutfitLoader> outfits = Assets::getOutfitLoader()) {
    // Made for this picture only; portraits are drawn on demand, not per frame.
    OutfitLayerPool pool(8);
    std::vector<PortraitLayer*> layers;
    OutfitLayerModel::collect(*outfits, outfit_, kAnimation, 0, pool, layers);
    OutfitLayerModel::draw(batch, layers, outfit_, x, y, true);
    pool.freeAll(layers);
  }
  drawOverlay(batch, x, y);
}

void OutfitPortrait::drawOverlay(fw::Batch& batch, float x, float y) {
  // Sub-outfits 0 and 1 have no overlay to draw.
  if (outfit_.subOutfit == 0 || outfit_.subOutfit == 1) return;
  int group = ClientUtils::outfitLayerGroup(outfit_.subOutfit);
  std::shared_ptr<SubOutfitLoader> loader = Assets::getSubOutfitLoader();
  // A group of -1 marks a sub-outfit without a layer group; the figure is then left as drawn so
  // far.
  if (group == -1 || !loader) return;
  const SubOutfitAnimation* overlay = loader->getSubOutfit(group);
  const fw::TextureRegion* frame = overlay ? overlay->getFrameAt(0) : nullptr;
  if (frame == nullptr) return;
  fw::Vector2 offset = overlay->getOffsetAt(0);
  WorldSprite::draw(batch, *frame, x, y, offset.x, offset.y, true);
  if (overlay->getLightSourceId() >= 1) drawLightOf(batch, overlay->getLightSourceId(), overlay->getLightColor(), x, y);
}

void OutfitPortrait::drawLightOf(fw::Batch& batch, int lightSourceId, const std::optional<fw::Color>& color, float x,
                                 float y) {
  std::shared_ptr<LightLoader> lights = Assets::getLightLoader();
  const LightSource* source = lights ? lights->getLightSource(lightSourceId) : nullptr;
  if (source != nullptr) drawLight(batch, *source, color, x, y);
}

void OutfitPortrait::drawLight(fw::Batch& batch, const LightSource& source, const std::optional<fw::Color>& color,
                               float x, float y) {
  const fw::TextureRegion* frame = source.getFrameAt(0);
  if (frame == nullptr) return;
  fw::Vector2 offset = source.getOffsetAt(0);
  float half = static_cast<float>(settings_.getTileSize()) / 2;
  // Added to what lies under it; the batch's own blend state, so that what
  // follows (and the next flush) is blended normally again.
  batch.flush();
  batch.setBlendMode(fw::BlendMode::Additive);
  batch.setColor(color.value_or(fw::Color(1, 1, 1, 1)));
  // The light's offset is shifted back by half a tile on both axes, then rounded to whole pixels:
  // with 32 pixel tiles, an offset of 4 at x = 0 lands at -12.
  batch.draw(*frame, WorldSprite::nearest(offset.x + x - half), WorldSprite::nearest(offset.y + y - half));
  batch.setColor(1, 1, 1, 1);
  batch.setBlendMode(fw::BlendMode::Normal);
}

}  // namespace velmar

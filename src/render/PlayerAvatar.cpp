/*
 * Holds the animation state of the player's figure and draws it each frame. The state calls pick
 * an idle, walk or action key and reset or scale the clip clock; draw advances the clocks, turns
 * key and time into frames and stores the figure's position in world pixels. drawSpeech places its
 * text from that stored position, so it has to come after draw to follow the figure. Layer parts
 * are borrowed from one pool and stay with the avatar until its next layered draw.
 */
#include "render/PlayerAvatar.h"

#include <algorithm>

#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/SubOutfitLoader.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/MirroringBatch.h"
#include "framework/graphics/OrthographicCamera.h"
#include "render/AuraRenderer.h"
#include "render/CreatureRenderer.h"
#include "render/FrameLights.h"
#include "render/Outfit.h"
#include "render/OutfitLayerPool.h"
#include "render/WorldSprite.h"
#include "world/CreatureAnimationLookup.h"
#include "world/FigureClips.h"

namespace velmar {

namespace {

// Shared by every avatar; render thread only.
OutfitLayerPool& drawPartPool() {
  // Never deleted, so no static destructor can take parts away from an avatar that still points to
  // them at exit.
  static OutfitLayerPool* pool = new OutfitLayerPool(128);
  return *pool;
}

}  // namespace

PlayerAvatar::PlayerAvatar(ClientSettings& settings, const CreatureAnimationLookup* animations)
    : settings_(settings), animations_(animations != nullptr ? animations : &CreatureAnimationLookup::catalogue()) {
  drawParts_.reserve(16);
}

// The order must match the index getters in the header. A walk under way keeps the speed worked
// out from the former clip length until the next startWalking or setStepDuration.
void PlayerAvatar::setOutfit(int subOutfit, int lookType, int hair, int skin, int body, int misc, int hairColor,
                             int skinColor, int bodyColor1, int bodyColor2, int miscColor) {
  outfit_ = {subOutfit, lookType, hair, skin, body, misc, hairColor, skinColor, bodyColor1, bodyColor2, miscColor};
}

int PlayerAvatar::facingIdle(int direction) {
  switch (direction) {
    case 0: return 2;
    case 1: return 5;
    case 2: return 3;
    case 3: return 4;
    default: return 1;
  }
}

// An unknown direction rests on 3 here because update derives a walk key as idle key + 4, and 3 +
// 4 is the 7 that walkAnimationFor gives it.
int PlayerAvatar::walkingIdle(int direction) { return direction >= 0 && direction <= 3 ? facingIdle(direction) : 3; }

int PlayerAvatar::walkAnimationFor(int direction) {
  switch (direction) {
    case 0: return 6;
    case 1: return 9;
    case 2: return 7;
    case 3: return 8;
    default: return 7;
  }
}

// A turn during a walk or an action is dropped, not remembered for later.
void PlayerAvatar::setFacing(int direction) {
  if (timing_.isActionRunning() || walking_) return;
  idleAnimation_ = facingIdle(direction);
  currentAnimation_ = idleAnimation_;
  animationTime_ = 0;
}

// A running action is not cancelled: the walk key replaces its picture at once while the action
// clock runs on, and update sorts out the key when it ends.
void PlayerAvatar::startWalking(int direction) {
  walking_ = true;
  idleAnimation_ = walkingIdle(direction);
  int walk = walkAnimationFor(direction);
  // Repeated calls for one direction let the cycle run on without a jump; only another clip
  // restarts it. After stopWalking the stored key is -1, so a new walk begins at its first frame.
  if (walk != walkAnimation_) animationTime_ = 0;
  walkAnimation_ = walk;
  currentAnimation_ = walk;
  updateWalkSpeed();
}

// The idle key was set by the last startWalking, so the figure keeps looking the way it walked.
// The speed returns to 1 for the idle clip.
void PlayerAvatar::stopWalking() {
  walking_ = false;
  walkAnimation_ = -1;
  animationTime_ = 0;
  currentAnimation_ = idleAnimation_;
  speedFactor_ = 1.0f;
}

// Negative values become 0, which updateWalkSpeed treats as no step length. A standing figure
// picks up the new value at its next startWalking.
void PlayerAvatar::setStepDuration(int millis) {
  stepDurationMs_ = std::max(0, millis);
  if (walking_) updateWalkSpeed();
}

void PlayerAvatar::updateWalkSpeed() {
  float step = static_cast<float>(stepDurationMs_) / 1000.0f;
  int clip = walkAnimation_ != -1 ? walkAnimation_ : walkAnimationFor(idleAnimation_ - 2);
  float seconds = animationDuration(clip);
  // Fits one clip cycle into one step: a 0.8 s clip with a 500 ms step plays at 1.6. A 0.4 s clip
  // with a 50 ms step would need 8 and is held at 5. A zero on either side gives 1, which also
  // avoids the division.
  speedFactor_ = step > 0 && seconds > 0 ? std::clamp(seconds / step, kMinSpeedFactor, kMaxSpeedFactor) : 1.0f;
}

void PlayerAvatar::playAction(int type) {
  if (timing_.isActionRunning() || walking_) return;
  animationTime_ = 0;
  currentAnimation_ = type >= 10 && type <= 13 ? type : 1;
  // The length is looked up from the key just set, so this comes last. The idle key is left alone,
  // as update returns to it when the action ends.
  timing_.startAction(actionDuration(currentAnimation_));
}

float PlayerAvatar::animationDuration(int key) const {
  return FigureClips::secondsOf(*animations_, getLookType(), key, {getBody(), getSkin(), getHair()});
}

float PlayerAvatar::actionDuration(int key) const {
  float seconds = animationDuration(key);
  // A length equal to the fallback is taken to mean that no clip was found; only then is the misc
  // part's clip tried, and without one the fallback stands.
  if (seconds != FigureClips::kFallbackSeconds) return seconds;
  return FigureClips::firstPartSeconds(*animations_, key, {getMisc()}).value_or(FigureClips::kFallbackSeconds);
}

// Runs startWalking for the look-ups in updateWalkSpeed, then puts back the six fields that it and
// stopWalking write. A further field written by either has to be saved here too.
void PlayerAvatar::warmUpWalkAnimations() {
  const int idle = idleAnimation_, current = currentAnimation_, walk = walkAnimation_;
  const bool walking = walking_;
  const float time = animationTime_, speed = speedFactor_;
  for (int direction = 0; direction < 4; ++direction) startWalking(direction);
  stopWalking();
  idleAnimation_ = idle;
  currentAnimation_ = current;
  walkAnimation_ = walk;
  walking_ = walking;
  animationTime_ = time;
  speedFactor_ = speed;
}

void PlayerAvatar::update(float delta) {
  // Only the clip clock is scaled by the walk speed; speech and actions run in real time.
  animationTime_ += speedFactor_ * delta;
  if (timing_.advance(delta)) {
    bool facingIdleKey = idleAnimation_ >= 2 && idleAnimation_ <= 5;
    // Idle keys 2..5 plus 4 are the walk keys 6..9, so a figure that began walking to the right
    // during the action goes on with 5 + 4 = 9.
    currentAnimation_ = walking_ && facingIdleKey ? idleAnimation_ + 4 : idleAnimation_;
    animationTime_ = 0;
  }
}

// Nothing is laid out here: drawSpeech compares text and speaker with its cached copies. The kind
// affects only the colour, so changing it alone costs no new layout.
void PlayerAvatar::setSpeech(const std::string& speaker, const std::string& text, int kind) {
  speakerName_ = speaker;
  timing_.setSpeech(text);
  speechKind_ = kind;
}

const OutfitLayerModel::LayerOrder& PlayerAvatar::layerOrderForAnimation(int key) {
  return OutfitLayerModel::layerOrderForAnimation(key);
}

AvatarDrawPart* PlayerAvatar::obtainDrawPart() { return drawPartPool().obtain(); }

void PlayerAvatar::freeDrawParts() { drawPartPool().freeAll(drawParts_); }

bool PlayerAvatar::compareDrawParts(const AvatarDrawPart* a, const AvatarDrawPart* b) {
  return OutfitLayerModel::compare(*a, *b);
}

fw::Color PlayerAvatar::speechColor(int kind) {
  switch (kind) {
    case 1: return fw::Color(1, 1, 1, 1);
    case 2: return fw::Color(0, 1, 1, 1);
    case 3: return fw::Color::fromRgb888(0xBEE2FF);
    case 4: return fw::Color::fromRgb888(0x4CD964);
    case 5: return fw::Color::fromRgb888(0x3D6FE0);
    default: return fw::Color(1, 1, 0, 1);
  }
}

void PlayerAvatar::addLight(int lightSourceId, const std::optional<fw::Color>& color, float x, float y, float t) {
  // From the shared pool like a creature's: a lit figure makes no records once warm.
  FrameLights::add(lightSourceId, color, x, y, t);
}

void PlayerAvatar::drawBehindAura(fw::Batch& batch, const fw::OrthographicCamera& camera) {
  if (auraId_ <= 0) return;
  const float ts = static_cast<float>(settings_.getTileSize());
  // Worked out from the camera, since draw may not yet have stored this frame's position when the
  // back layer is drawn.
  AuraRenderer::drawBehind(batch, auraId_, camera.position.x - screenOffsetX_ * ts,
                           camera.position.y - screenOffsetY_ * ts);
}

void PlayerAvatar::draw(fw::Batch& batch, const fw::OrthographicCamera& camera, float delta) {
  update(delta);
  // Actions 10..13 follow the action clock, anything else the clip clock. The same t also times
  // the overlay, the marker and the lights.
  const float t = timing_.isActionRunning() && currentAnimation_ >= 10 && currentAnimation_ <= 13 ? timing_.actionElapsed() : animationTime_;
  const float ts = static_cast<float>(settings_.getTileSize());
  const float x = camera.position.x - screenOffsetX_ * ts;
  const float y = camera.position.y - screenOffsetY_ * ts;
  pixelX_ = x;
  pixelY_ = y;
  const velmar::Outfit outfit = outfitFromValues(outfit_);
  if (ClientUtils::isSingleSpriteLook(outfit.lookType)) {
    std::shared_ptr<MobLoader> mobs = Assets::getMobLoader();
    const OutfitAnimationSet* set = mobs ? mobs->getAnimationSet(outfit.lookType) : nullptr;
    const fw::TextureRegion* frame = set ? set->getFrameAt(currentAnimation_, t) : nullptr;
    // Without a frame, a single-sprite look also skips its overlay, front aura and marker. The
    // position is already stored, so speech can still be placed.
    if (frame == nullptr) return;
    fw::Vector2 offset = set->getOffsetAt(currentAnimation_, t);
    WorldSprite::draw(batch, *frame, x, y, offset.x, offset.y, true);
    const SpriteAnimation* clip = set->animation(currentAnimation_);
    if (clip->getLightSourceId() >= 1) addLight(clip->getLightSourceId(), clip->getLightColor(), x, y, t);
  } else {
    // The previous parts go back before new ones are collected; until then getDrawParts can still
    // read them.
    freeDrawParts();
    if (std::shared_ptr<OutfitLoader> outfits = Assets::getOutfitLoader()) {
      OutfitLayerModel::collect(*outfits, outfit, currentAnimation_, t, drawPartPool(), drawParts_);
      OutfitLayerModel::draw(batch, drawParts_, outfit, x, y, true);
    }
  }
  int group = ClientUtils::outfitLayerGroup(outfit.subOutfit);
  std::shared_ptr<SubOutfitLoader> overlays = Assets::getSubOutfitLoader();
  const SubOutfitAnimation* overlay = group != -1 && overlays ? overlays->getSubOutfit(group) : nullptr;
  const fw::TextureRegion* overlayFrame = overlay ? overlay->getFrameAt(t) : nullptr;
  if (overlayFrame != nullptr) {
    fw::Vector2 offset = overlay->getOffsetAt(t);
    WorldSprite::draw(batch, *overlayFrame, x, y, offset.x, offset.y, true);
    if (overlay->getLightSourceId() >= 1) addLight(overlay->getLightSourceId(), overlay->getLightColor(), x, y, t);
  }
  AuraRenderer::drawFront(batch, auraId_, x, y);
  drawStackMarker(batch, x, y, t);
}

void PlayerAvatar::drawStackMarker(fw::Batch& batch, float x, float y, float t) {
  if (!stackMarker_) return;
  // Looked up at each draw: a cached pointer would not survive a graphics reload.
  std::shared_ptr<IconLoader> icons = Assets::getIconLoader();
  const IconAnimation* icon = icons ? icons->findIcon(kMarkerIcon) : nullptr;
  const fw::TextureRegion* frame = icon ? icon->getFrameAt(t) : nullptr;
  if (frame == nullptr) return;
  fw::Vector2 offset = icon->getOffsetAt(t);
  const float ts = static_cast<float>(settings_.getTileSize());
  float w = static_cast<float>(frame->getRegionWidth()), h = static_cast<float>(frame->getRegionHeight());
  // The icon sits at the tile's right edge, so its x offset is not used: with tile size 32 and
  // width 12 it starts at x + 20. The negative height draws from y + offset.y + h back to y +
  // offset.y.
  batch.draw(*frame, WorldSprite::nearest(x + ts - w), WorldSprite::nearest(y + offset.y + h), w, -h);
  if (icon->getLightSourceId() >= 1) addLight(icon->getLightSourceId(), icon->getLightColor(), x, y, t);
}

void PlayerAvatar::drawSpeech(fw::Batch& batch, const ClientSettings& settings) {
  const std::optional<std::string>& speech = timing_.speech();
  if (!speech || speech->empty()) return;
  const float ts = static_cast<float>(settings.getTileSize());
  const float wrap = 5 * ts;
  if (!speechFont_ || cachedSpeech_ != *speech || cachedSpeaker_ != speakerName_ || cachedWrap_ != wrap) {
    cachedSpeech_ = *speech;
    cachedSpeaker_ = speakerName_;
    cachedWrap_ = wrap;
    std::string prefix = speakerName_.empty() ? std::string() : speakerName_ + ":";
    // One font serves both layouts, so it is chosen for prefix and text together.
    speechFont_ = Assets::fontFor(prefix.empty() ? *speech : prefix + " " + *speech);
    // The cached strings are already updated, but the null font makes the next call try again.
    if (!speechFont_) return;
    speechLayout_.setText(*speechFont_, *speech, fw::Color(1, 1, 1, 1), wrap, fw::Align::center, true);
    if (prefix.empty()) {
      // An empty layout is what keeps an earlier speaker's name from being drawn below.
      prefixLayout_.reset();
    } else {
      prefixLayout_.setText(*speechFont_, prefix, fw::Color(1, 1, 1, 1), wrap, fw::Align::center, false);
    }
  }
  fw::BitmapFont& font = *speechFont_;
  // With tile size 32, base is pixelY_ - 6.4, and the 160 pixel wide block starts at pixelX_ - 64,
  // centred on the tile.
  const float base = pixelY_ + ts - 1.2f * ts;
  const float x0 = WorldSprite::nearest(pixelX_ + ts / 2 - wrap / 2);
  const float line = base + speechLayout_.height;
  const fw::Color colour = speechColor(speechKind_);
  batch.setBlendMode(fw::BlendMode::Normal);
  fw::MirroringBatch mirrored(batch, WorldSprite::nearest(base));
  CreatureRenderer::drawOutlined(mirrored, font, speechLayout_, x0, line, colour);
  if (!prefixLayout_.runs.empty()) {
    CreatureRenderer::drawOutlined(mirrored, font, prefixLayout_, x0, line + font.getLineHeight(), colour);
  }
  // The font comes from Assets and may be used elsewhere, so its colour goes back to white.
  font.setColor(1, 1, 1, 1);
}

}  // namespace velmar

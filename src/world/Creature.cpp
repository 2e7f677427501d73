/*
 * Runs a creature through steps, one-shot actions and dying. Incoming events set the state and
 * choose an animation key; update then advances the clocks and returns to the idle key when a step
 * or an action ends. A new step stops an action and completes the step before it, an action is
 * refused during a step, and dying shuts out new steps, turns and actions. While a step runs the
 * pixels glide between its two ends, and the tile follows only when it finishes.
 */
#include "world/Creature.h"

#include <algorithm>

#include "assets/Assets.h"
#include "assets/MobLoader.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "world/CreatureAnimationLookup.h"
#include "world/FigureClips.h"

namespace velmar {

namespace {

float clamp01(float v) {
  // NaN counts as 0 so a bar never draws outside its frame.
  if (!(v > 0)) return 0;
  return v < 1 ? v : 1;
}

struct WalkStep {
  int key;
  int dx;
  int dy;
};

// Pairs a walk key with its tile offset, y growing downwards: direction 1 gives key 9 and one tile
// in x. An unknown direction keeps the idle key and a zero offset, so the step takes its time on
// the spot.
WalkStep walkStepOf(int direction, int idleKey) {
  switch (direction) {
    case 0: return {6, 0, -1};
    case 1: return {9, 1, 0};
    case 2: return {7, 0, 1};
    case 3: return {8, -1, 0};
    default: return {idleKey, 0, 0};
  }
}

}  // namespace

// The animation lookup is borrowed and must outlive the creature. currentAnimation_ copies
// idleAnimation_, so the idle field has to stay declared first in the class.
Creature::Creature(int id, int lookType, std::string name, int kind, int facing, TilePosition position, int tileSize,
                   int subOutfit, int hair, int skin, int body, int misc, int hairColor, int skinColor,
                   int bodyColor1, int bodyColor2, int miscColor, int level, int nameIconId,
                   const CreatureAnimationLookup* animations)
    : id_(id),
      kind_(kind),
      animations_(animations != nullptr ? animations : &CreatureAnimationLookup::catalogue()),
      name_(std::move(name)),
      lookType_(lookType),
      hair_(hair),
      skin_(skin),
      body_(body),
      misc_(misc),
      hairColor_(hairColor),
      skinColor_(skinColor),
      bodyColor1_(bodyColor1),
      bodyColor2_(bodyColor2),
      miscColor_(miscColor),
      overlayId_(overlayIdOf(subOutfit)),
      level_(level),
      nameIconId_(nameIconId),
      position_(position),
      pixelX_(static_cast<float>(position.getX()) * static_cast<float>(tileSize)),
      pixelY_(static_cast<float>(position.getY()) * static_cast<float>(tileSize)),
      idleAnimation_(idleKeyOf(facing)),
      currentAnimation_(idleAnimation_) {}

int Creature::idleKeyOf(int direction) {
  switch (direction) {
    case 0: return 2;
    case 1: return 5;
    case 2: return 3;
    case 3: return 4;
    default: return 1;
  }
}

int Creature::overlayIdOf(int code) {
  // Codes 16 and 17 would halve to 8, an id this mapping does not give out.
  if (code < 2 || code > 21 || code == 16 || code == 17) return 0;
  // 2-3 -> 1 ... 14-15 -> 7, then 18-19 -> 9 and 20-21 -> 10.
  return code / 2;
}

// Leaves out misc_, unlike clipSeconds, so that part has no say in the walking speed.
float Creature::walkCycleSeconds(int key) const {
  return FigureClips::secondsOf(*animations_, lookType_, key, {body_, skin_, hair_});
}

float Creature::clipSeconds(int key) const {
  return FigureClips::secondsOf(*animations_, lookType_, key, {body_, skin_, hair_, misc_});
}

bool Creature::spriteSetHas(int key) const {
  return ClientUtils::isSingleSpriteLook(lookType_) && animations_->spriteClipSeconds(lookType_, key).has_value();
}

// Commits the tile offset and lands on the exact end pixels, free of rounding from the glide. Call
// it only while walking_ is set: a second call would add the offset to the tile again.
void Creature::finishStep() {
  pixelX_ = endX_;
  pixelY_ = endY_;
  position_ = TilePosition(position_.getX() + stepDx_, position_.getY() + stepDy_, position_.getFloor());
  walking_ = false;
}

void Creature::startStep(int direction, int tileSize, float stepSeconds) {
  if (dying_) return;
  timing_.stopAction();
  // Has to come before the start pixels are read below, or the new step would begin between two
  // tiles and the old step's tile change would be lost.
  if (walking_) finishStep();
  idleAnimation_ = idleKeyOf(direction);
  WalkStep step = walkStepOf(direction, idleAnimation_);
  // The clock runs on only if the same key is still playing, as when the next step in one
  // direction arrives before the current one has ended.
  if (currentAnimation_ != step.key) animationTime_ = 0;
  currentAnimation_ = step.key;
  walkAnimation_ = step.key;
  // A negative or NaN length would never end the step.
  stepSeconds_ = stepSeconds > 0 ? stepSeconds : 0;
  animationSpeed_ = FigureClips::speedFactor(walkCycleSeconds(step.key), stepSeconds_);
  stepDx_ = step.dx;
  stepDy_ = step.dy;
  startX_ = pixelX_;
  startY_ = pixelY_;
  // With 32-pixel tiles, direction 3 from x 320 ends at 320 - 32 = 288.
  endX_ = pixelX_ + static_cast<float>(step.dx * tileSize);
  endY_ = pixelY_ + static_cast<float>(step.dy * tileSize);
  stepElapsed_ = 0;
  walking_ = true;
}

// Drops a running step without completing it, since the given tile replaces wherever the step was
// heading.
void Creature::placeAt(const TilePosition& position, int tileSize) {
  position_ = position;
  pixelX_ = static_cast<float>(position.getX()) * static_cast<float>(tileSize);
  pixelY_ = static_cast<float>(position.getY()) * static_cast<float>(tileSize);
  walking_ = false;
  currentAnimation_ = idleAnimation_;
  animationTime_ = 0;
}

void Creature::setFacing(int direction) {
  if (walking_ || dying_) return;
  idleAnimation_ = idleKeyOf(direction);
  currentAnimation_ = idleAnimation_;
  animationTime_ = 0;
}

void Creature::playAction(int type) {
  if (dying_ || walking_) return;
  // Types up to 13 give way to an action still running; higher ones replace it.
  if (type <= 13 && timing_.isActionRunning()) return;
  // Types 10 to 13 are taken without looking for a clip. Another type needs one in the sprite set,
  // otherwise key 1 plays.
  int key = 1;
  if (type >= 10 && type <= 13) {
    key = type;
  } else if (spriteSetHas(type)) {
    key = type;
  }
  currentAnimation_ = key;
  animationTime_ = 0;
  timing_.startAction(clipSeconds(key));
}

bool Creature::startDying(int animation) {
  // A refusal leaves the creature's state untouched, and the caller learns of it from the result.
  if (!spriteSetHas(animation)) return false;
  dying_ = true;
  timing_.stopAction();
  walking_ = false;
  currentAnimation_ = animation;
  animationTime_ = 0;
  dyingElapsed_ = 0;
  deathLength_ = clipSeconds(animation);
  return true;
}

// With a deathLength_ of 0.8 this turns true at 0.8 + 1.2 = 2 seconds after dying began.
bool Creature::isDeathAnimationOver() const { return dying_ && dyingElapsed_ >= deathLength_ + kDeathLingerSeconds; }

void Creature::setSpeech(std::optional<std::string> text) {
  timing_.setSpeech(std::move(text));
}

void Creature::setStepDuration(int millis) { stepDurationMs_ = std::max(0, millis); }

void Creature::setOutfit(int lookType, int hair, int skin, int body, int misc, int hairColor, int skinColor,
                         int bodyColor1, int bodyColor2, int miscColor) {
  lookType_ = lookType;
  hair_ = hair;
  skin_ = skin;
  body_ = body;
  misc_ = misc;
  hairColor_ = hairColor;
  skinColor_ = skinColor;
  bodyColor1_ = bodyColor1;
  bodyColor2_ = bodyColor2;
  miscColor_ = miscColor;
}

void Creature::setSubOutfit(int code) { overlayId_ = overlayIdOf(code); }

void Creature::setBarFraction(float health) {
  healthFraction_ = clamp01(health);
  singleBar_ = true;
  twoBars_ = false;
}

void Creature::setBarFractions(float health, float second) {
  healthFraction_ = clamp01(health);
  secondFraction_ = clamp01(second);
  twoBars_ = true;
  singleBar_ = false;
}

void Creature::setBarFractionsAndStatus(float health, float third, int status) {
  healthFraction_ = clamp01(health);
  thirdFraction_ = clamp01(third);
  statusValue_ = status;
  threeBars_ = true;
  singleBar_ = false;
  twoBars_ = false;
}

void Creature::update(float delta) {
  animationTime_ += animationSpeed_ * delta;
  if (dying_) {
    dyingElapsed_ += delta;
    // No fallback to the idle key is reached from here, so update leaves the death clip in place.
    return;
  }
  if (timing_.advance(delta)) {
    currentAnimation_ = idleAnimation_;
    animationTime_ = 0;
  }
  if (walking_) {
    stepElapsed_ = std::min(stepElapsed_ + delta, stepSeconds_);
    // For a delta of 0 or more, a step of length 0 ends here on its first update, before the
    // division below could meet a zero.
    if (stepElapsed_ >= stepSeconds_) {
      finishStep();
      currentAnimation_ = idleAnimation_;
      animationTime_ = 0;
    } else {
      // After 0.175 of 0.7 seconds f is 0.25, so a step from x 320 to 352 stands at 328.
      float f = stepElapsed_ / stepSeconds_;
      pixelX_ = startX_ + (endX_ - startX_) * f;
      pixelY_ = startY_ + (endY_ - startY_) * f;
    }
  }
}

// The hold on the loader ends with this call, so fetch the set again instead of keeping the
// pointer across a pack reload.
const OutfitAnimationSet* Creature::getSpriteSet() const {
  std::shared_ptr<MobLoader> mobs = Assets::getMobLoader();
  return mobs ? mobs->getAnimationSet(lookType_) : nullptr;
}

std::optional<std::string> Creature::getDisplayName(const ClientSettings& settings) const {
  if (name_.empty()) return std::nullopt;
  // The name "\x03Bob" at level 12 becomes "Bob [12]" with levels shown. A name of that one
  // character alone gives an empty text, not nullopt.
  std::string text = name_[0] == '\x03' ? name_.substr(1) : name_;
  if (settings.isShowCreatureLevels() && level_ >= 1) text += " [" + std::to_string(level_) + "]";
  return text;
}

}  // namespace velmar

#include "render/PlayerAvatar.h"

#include <algorithm>

#include "world/CreatureAnimationLookup.h"
#include "world/FigureClips.h"

namespace velmar {

PlayerAvatar::PlayerAvatar(ClientSettings& settings, const CreatureAnimationLookup* animations)
    : settings_(settings), animations_(animations != nullptr ? animations : &CreatureAnimationLookup::catalogue()) {}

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

void PlayerAvatar::setFacing(int direction) {
  if (actionRunning_ || walking_) return;
  idleAnimation_ = facingIdle(direction);
  currentAnimation_ = idleAnimation_;
  animationTime_ = 0;
}

void PlayerAvatar::startWalking(int direction) {
  walking_ = true;
  idleAnimation_ = walkingIdle(direction);
  int walk = walkAnimationFor(direction);
  if (walk != walkAnimation_) animationTime_ = 0;
  walkAnimation_ = walk;
  currentAnimation_ = walk;
  updateWalkSpeed();
}

void PlayerAvatar::stopWalking() {
  walking_ = false;
  walkAnimation_ = -1;
  animationTime_ = 0;
  currentAnimation_ = idleAnimation_;
  speedFactor_ = 1.0f;
}

void PlayerAvatar::setStepDuration(int millis) {
  stepDurationMs_ = std::max(0, millis);
  if (walking_) updateWalkSpeed();
}

void PlayerAvatar::updateWalkSpeed() {
  float step = static_cast<float>(stepDurationMs_) / 1000.0f;
  int clip = walkAnimation_ != -1 ? walkAnimation_ : walkAnimationFor(idleAnimation_ - 2);
  float seconds = animationDuration(clip);
  speedFactor_ = step > 0 && seconds > 0 ? std::clamp(seconds / step, kMinSpeedFactor, kMaxSpeedFactor) : 1.0f;
}

void PlayerAvatar::playAction(int type) {
  if (actionRunning_ || walking_) return;
  actionTime_ = 0;
  animationTime_ = 0;
  actionRunning_ = true;
  currentAnimation_ = type >= 10 && type <= 13 ? type : 1;
  actionLength_ = actionDuration(currentAnimation_);
}

float PlayerAvatar::animationDuration(int key) const {
  return FigureClips::secondsOf(*animations_, getLookType(), key, {getBody(), getSkin(), getHair()});
}

float PlayerAvatar::actionDuration(int key) const {
  float seconds = animationDuration(key);
  if (seconds != FigureClips::kFallbackSeconds) return seconds;
  return FigureClips::firstPartSeconds(*animations_, key, {getMisc()}).value_or(FigureClips::kFallbackSeconds);
}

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
  animationTime_ += speedFactor_ * delta;
  if (speechText_) {
    speechAge_ += delta;
    if (speechAge_ >= kSpeechSeconds) {
      speechText_.reset();
      speechAge_ = 0;
    }
  }
  if (actionRunning_) {
    actionTime_ += delta;
    if (actionTime_ >= actionLength_) {
      actionRunning_ = false;
      bool facingIdleKey = idleAnimation_ >= 2 && idleAnimation_ <= 5;
      currentAnimation_ = walking_ && facingIdleKey ? idleAnimation_ + 4 : idleAnimation_;
      animationTime_ = 0;
    }
  }
}

void PlayerAvatar::setSpeech(const std::string& speaker, const std::string& text, int kind) {
  speakerName_ = speaker;
  speechText_ = text;
  speechKind_ = kind;
  speechAge_ = 0;
}

}  // namespace velmar

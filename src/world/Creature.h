#pragma once

#include <optional>
#include <string>

#include "core/TilePosition.h"
#include "world/SpeechAndActionTiming.h"

namespace velmar {

class ClientSettings;
class CreatureAnimationLookup;
class OutfitAnimationSet;

// One creature on the map other than the player's own figure (monster, NPC
// or another player) as the game server reports it: its look, its tile and
// the smooth pixel movement of a step, the animation clock and keys,
// one-shot actions, dying, speech and bars. Render thread only: the game
// screen applies the server's events in posted tasks.
//
// Animation keys: idle 2, 5, 3, 4 and walk 6, 9, 7, 8 for up, right, down,
// left; one-shot actions 10..13; 1 for any other direction or action.
class Creature {
 public:
  static constexpr int kDefaultStepDurationMs = 700;
  static constexpr float kSpeechSeconds = SpeechAndActionTiming::kSpeechSeconds;
  // A removed dying creature stays drawn this long after its death clip.
  static constexpr float kDeathLingerSeconds = 1.2f;

  Creature(int id, int lookType, std::string name, int kind, int facing, TilePosition position, int tileSize,
           int subOutfit, int hair, int skin, int body, int misc, int hairColor, int skinColor, int bodyColor1,
           int bodyColor2, int miscColor, int level, int nameIconId,
           const CreatureAnimationLookup* animations = nullptr);

  // The idle key of a direction index 0..3; 1 for anything else.
  static int idleKeyOf(int direction);
  // The sprite-sheet id of a sub-outfit code; 0 = no overlay.
  static int overlayIdOf(int subOutfitCode);

  // A step of one tile in direction 0..3 (another value steps in place);
  // a running step is finished first.
  void startStep(int direction, int tileSize, float stepSeconds);
  void placeAt(const TilePosition& position, int tileSize);
  void setFacing(int direction);
  void playAction(int type);
  // Only a single-sprite look whose sprite set has that clip can die.
  bool startDying(int animation);
  void setSpeech(std::optional<std::string> text);
  void setStepDuration(int millis);
  int getStepDuration() const { return stepDurationMs_; }
  void setOutfit(int lookType, int hair, int skin, int body, int misc, int hairColor, int skinColor, int bodyColor1,
                 int bodyColor2, int miscColor);
  void setSubOutfit(int code);
  void setAuraId(int id) { auraId_ = id; }
  int getAuraId() const { return auraId_; }
  void setLevel(int level) { level_ = level; }
  int getLevel() const { return level_; }
  void setNameIconId(int id) { nameIconId_ = id; }
  int getNameIconId() const { return nameIconId_; }

  // Bars, clamped to 0..1. The three-bar mode survives the other two.
  void setBarFraction(float health);
  void setBarFractions(float health, float second);
  void setBarFractionsAndStatus(float health, float third, int status);

  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  void setStackMarker(bool on) { stackMarker_ = on; }
  bool hasStackMarker() const { return stackMarker_; }

  // Advances every timer; the drawing calls it once a frame while visible.
  void update(float delta);

  int getId() const { return id_; }
  int getKind() const { return kind_; }
  const std::string& getName() const { return name_; }
  // The name without a leading U+0003, with " [level]" when the levels
  // setting is on and the level is 1 or more; none without a name.
  std::optional<std::string> getDisplayName(const ClientSettings& settings) const;
  const TilePosition& getPosition() const { return position_; }
  float getPixelX() const { return pixelX_; }
  float getPixelY() const { return pixelY_; }
  bool isWalking() const { return walking_; }
  bool isDying() const { return dying_; }
  bool isDeathAnimationOver() const;
  bool isActionRunning() const { return timing_.isActionRunning(); }
  float getActionLength() const { return timing_.actionLength(); }
  float getDeathLength() const { return deathLength_; }
  // The sprite set of the look type in the catalogue, or none.
  const OutfitAnimationSet* getSpriteSet() const;

  int getLookType() const { return lookType_; }
  int getHair() const { return hair_; }
  int getSkin() const { return skin_; }
  int getBody() const { return body_; }
  int getMisc() const { return misc_; }
  int getHairColor() const { return hairColor_; }
  int getSkinColor() const { return skinColor_; }
  int getBodyColor1() const { return bodyColor1_; }
  int getBodyColor2() const { return bodyColor2_; }
  int getMiscColor() const { return miscColor_; }
  // The sub-outfit sheet id of the overlay, 0 for none.
  int getSubOutfitOverlayId() const { return overlayId_; }

  int getIdleAnimation() const { return idleAnimation_; }
  int getCurrentAnimation() const { return currentAnimation_; }
  int getWalkAnimation() const { return walkAnimation_; }
  float getAnimationTime() const { return animationTime_; }
  float getAnimationSpeed() const { return animationSpeed_; }

  const std::optional<std::string>& getSpeech() const { return timing_.speech(); }
  float getSpeechAge() const { return timing_.speechAge(); }

  float getHealthFraction() const { return healthFraction_; }
  float getSecondFraction() const { return secondFraction_; }
  float getThirdFraction() const { return thirdFraction_; }
  int getStatusValue() const { return statusValue_; }
  bool isSingleBar() const { return singleBar_; }
  bool isTwoBars() const { return twoBars_; }
  bool isThreeBars() const { return threeBars_; }

 private:
  float walkCycleSeconds(int key) const;
  float clipSeconds(int key) const;
  bool spriteSetHas(int key) const;
  void finishStep();

  const int id_;
  const int kind_;
  const CreatureAnimationLookup* animations_;
  std::string name_;
  int lookType_;
  int hair_, skin_, body_, misc_;
  int hairColor_, skinColor_, bodyColor1_, bodyColor2_, miscColor_;
  int overlayId_ = 0;
  int level_;
  int nameIconId_;
  int auraId_ = 0;

  TilePosition position_;
  float pixelX_, pixelY_;
  float startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;
  int stepDx_ = 0, stepDy_ = 0;
  float stepElapsed_ = 0, stepSeconds_ = 0;
  bool walking_ = false;
  int stepDurationMs_ = kDefaultStepDurationMs;

  int idleAnimation_;
  int currentAnimation_;
  int walkAnimation_ = -1;
  float animationTime_ = 0;
  float animationSpeed_ = 1;

  SpeechAndActionTiming timing_;

  bool dying_ = false;
  float dyingElapsed_ = 0;
  float deathLength_ = 0;

  bool visible_ = true;
  bool stackMarker_ = false;

  float healthFraction_ = 1, secondFraction_ = 1, thirdFraction_ = 0;
  int statusValue_ = -1;
  bool singleBar_ = false, twoBars_ = false, threeBars_ = false;
};

}  // namespace velmar

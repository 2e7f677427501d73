#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/GlyphLayout.h"
#include "render/OutfitLayer.h"
#include "render/OutfitLayerModel.h"
#include "world/SpeechAndActionTiming.h"

namespace fw {
class Batch;
class BitmapFont;
class OrthographicCamera;
}  // namespace fw

namespace velmar {

class ClientSettings;
class CreatureAnimationLookup;

// The player's own figure: its outfit, facing, walking and one-shot
// actions, step duration, aura, speech, stack marker and its offset from
// the camera centre (the camera follows the player, so the figure has no
// map position of its own). Render thread only: the game screen posts the
// server's changes.
//
// Animation keys by direction 0 up, 1 right, 2 down, 3 left: idle 2, 5, 3,
// 4 (setFacing: 1 for another direction; startWalking: 3), walk 6, 9, 7, 8
// (7 for another direction); actions 10..13, any other action plays 1.
class PlayerAvatar {
 public:
  // subOutfit, lookType, hair, skin, body, misc, hairColor, skinColor,
  // bodyColor1, bodyColor2, miscColor.
  using Outfit = std::array<int, 11>;
  static constexpr Outfit kDefaultOutfit{0, 0, 0, 0, 0, 0, 0x884C03, 0xFFB496, 0x373A45, 0x167DD6, 0};
  static constexpr int kDefaultStepDurationMs = 500;
  static constexpr float kSpeechSeconds = SpeechAndActionTiming::kSpeechSeconds;
  static constexpr float kMinSpeedFactor = 0.25f;
  static constexpr float kMaxSpeedFactor = 5.0f;
  static constexpr int kMarkerIcon = 593;

  explicit PlayerAvatar(ClientSettings& settings, const CreatureAnimationLookup* animations = nullptr);

  ClientSettings& getSettings() const { return settings_; }

  void setOutfit(int subOutfit, int lookType, int hair, int skin, int body, int misc, int hairColor, int skinColor,
                 int bodyColor1, int bodyColor2, int miscColor);
  const Outfit& getOutfit() const { return outfit_; }
  int getSubOutfit() const { return outfit_[0]; }
  int getLookType() const { return outfit_[1]; }
  int getHair() const { return outfit_[2]; }
  int getSkin() const { return outfit_[3]; }
  int getBody() const { return outfit_[4]; }
  int getMisc() const { return outfit_[5]; }

  void setFacing(int direction);
  void startWalking(int direction);
  void stopWalking();
  bool isWalking() const { return walking_; }
  void setStepDuration(int millis);
  int getStepDuration() const { return stepDurationMs_; }
  void playAction(int type);
  // Looks the four walk clips up once so the first step does not stall;
  // leaves the animation state as it was.
  void warmUpWalkAnimations();
  // Advances the clocks; the drawing calls it before it draws.
  void update(float delta);

  // The walk key of a direction (7 for any other).
  static int walkAnimationFor(int direction);
  // Clip lengths in seconds (0.4 when the clip is missing).
  float animationDuration(int key) const;
  float actionDuration(int key) const;

  void setAura(int auraId) { auraId_ = auraId; }
  int getAuraId() const { return auraId_; }

  void setSpeech(const std::string& speaker, const std::string& text, int kind);
  const std::optional<std::string>& getSpeechText() const { return timing_.speech(); }
  const std::string& getSpeakerName() const { return speakerName_; }
  int getSpeechKind() const { return speechKind_; }
  float getSpeechAge() const { return timing_.speechAge(); }

  void setStackMarker(bool on) { stackMarker_ = on; }
  bool hasStackMarker() const { return stackMarker_; }

  // Offset of the figure from the camera centre, in tiles.
  void setScreenOffsetX(float tiles) { screenOffsetX_ = tiles; }
  void setScreenOffsetY(float tiles) { screenOffsetY_ = tiles; }
  float getScreenOffsetX() const { return screenOffsetX_; }
  float getScreenOffsetY() const { return screenOffsetY_; }
  // The last draw position in world pixels.
  float getPixelX() const { return pixelX_; }
  float getPixelY() const { return pixelY_; }

  // The back layer of the aura, before the spell effects below the figures.
  void drawBehindAura(fw::Batch& batch, const fw::OrthographicCamera& camera);
  // Advances and draws the figure, its overlay, front aura and stack marker.
  void draw(fw::Batch& batch, const fw::OrthographicCamera& camera, float delta);
  // The speech over the figure (label pass), through a mirroring adapter.
  void drawSpeech(fw::Batch& batch, const ClientSettings& settings);
  void drawStackMarker(fw::Batch& batch, float x, float y, float t);
  // A light of the figure into this frame's list, from the shared pool.
  static void addLight(int lightSourceId, const std::optional<fw::Color>& color, float x, float y, float t);
  static fw::Color speechColor(int kind);

  static const OutfitLayerModel::LayerOrder& layerOrderForAnimation(int key);
  static AvatarDrawPart* obtainDrawPart();
  static bool compareDrawParts(const AvatarDrawPart* a, const AvatarDrawPart* b);
  // The parts of the last layered draw, in drawing order.
  const std::vector<AvatarDrawPart*>& getDrawParts() const { return drawParts_; }

  int getIdleAnimation() const { return idleAnimation_; }
  int getCurrentAnimation() const { return currentAnimation_; }
  int getWalkAnimation() const { return walkAnimation_; }
  bool isActionRunning() const { return timing_.isActionRunning(); }
  float getActionTime() const { return timing_.actionElapsed(); }
  float getActionLength() const { return timing_.actionLength(); }
  float getAnimationTime() const { return animationTime_; }
  float getSpeedFactor() const { return speedFactor_; }

 private:
  void updateWalkSpeed();
  void freeDrawParts();
  static int facingIdle(int direction);
  static int walkingIdle(int direction);

  ClientSettings& settings_;
  const CreatureAnimationLookup* animations_;
  Outfit outfit_ = kDefaultOutfit;
  int idleAnimation_ = 3;
  int currentAnimation_ = 3;
  int walkAnimation_ = -1;
  bool walking_ = false;
  SpeechAndActionTiming timing_;
  float animationTime_ = 0;
  float speedFactor_ = 1.0f;
  int stepDurationMs_ = kDefaultStepDurationMs;
  int auraId_ = 0;
  std::string speakerName_;
  int speechKind_ = 0;
  bool stackMarker_ = false;
  float screenOffsetX_ = 2.0f;
  float screenOffsetY_ = 0.0f;
  float pixelX_ = 0;
  float pixelY_ = 0;
  std::vector<AvatarDrawPart*> drawParts_;
  // The speech as last laid out.
  std::string cachedSpeech_;
  std::string cachedSpeaker_;
  float cachedWrap_ = 0;
  std::shared_ptr<fw::BitmapFont> speechFont_;
  fw::GlyphLayout speechLayout_;
  fw::GlyphLayout prefixLayout_;
};

}  // namespace velmar

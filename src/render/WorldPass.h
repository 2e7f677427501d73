#pragma once

#include <memory>

#include "core/TilePosition.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Vector2.h"
#include "render/CreaturePass.h"

namespace fw {
class Batch;
class OrthographicCamera;
class Texture;
class Viewport;
}  // namespace fw

namespace velmar {

class ClientSettings;
class FloatingTextLayer;
class LightSource;
class PlayerAvatar;
class ScreenOverlays;
class WorldState;
struct NavigationState;
struct WalkState;

// The visible part of the map once a frame, bottom to top: ground
// sprites, ground items (tier glow on desktop), the figures, the "dl" top
// sprites, tile effects, the additive lights, the go-to marker, the path
// dots or the direction arrow, then with a pixel-snapped camera the bars,
// names, speech and floating texts, the tap indicators, the creatures'
// status icons in screen space and, on desktop, the circle bars. The touch
// layout keeps the camera zoom at 1 and leaves out the glow, the zone
// lights and the circle bars. Render thread only.
class WorldPass {
 public:
  static constexpr int kWindowMargin = 2;
  static constexpr int kTargetMarkerIcon = 594;
  static constexpr int kTapIcon = 596;
  static constexpr int kZoneLight = 5;
  static constexpr float kArrowTurnPerSecond = 360.0f;
  static constexpr float kArrowRing = 1.2f;
  static constexpr float kArrowJump = 0.6f;
  static constexpr float kArrowFollowRate = 15.0f;

  struct Scene {
    WorldState& world;
    const NavigationState& navigation;
    WalkState& walk;
    PlayerAvatar& avatar;
    const ClientSettings& settings;
    fw::OrthographicCamera& camera;
    fw::Viewport& viewport;
    fw::OrthographicCamera& screenCamera;
    CreaturePass& creatures;
    // None: no floating texts (a catalogue without a UI font).
    FloatingTextLayer* texts;
    ScreenOverlays& overlays;
  };

  // The tiles drawn this frame, bounds included.
  struct Window {
    int left, right, top, bottom, floor;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  };

  WorldPass(Scene scene, bool mobile);

  void setGlowTexture(std::shared_ptr<fw::Texture> glow) { glow_ = std::move(glow); }
  bool isMobile() const { return mobile_; }

  // The whole pass; the batch must not be drawing. The creature pass gets
  // the player's motion; inputBlocked hides the circle bars.
  void draw(fw::Batch& batch, float delta, float clockSeconds, const CreaturePass::PlayerMotion& motion,
            bool inputBlocked);

  Window visibleWindow() const;
  void pruneGroundItemsToView();
  void drawTileLight(fw::Batch& batch, const LightSource& light, const TilePosition& tile, const fw::Color& colour,
                     float ts);
  void drawTargetArrow(fw::Batch& batch, float delta, float ts);
  void drawTapIndicators(fw::Batch& batch, float ts);
  void drawStatusIcons(fw::Batch& batch);

  bool isArrowPlaced() const { return arrowPlaced_; }
  float getArrowAngle() const { return arrowAngle_; }
  float getArrowX() const { return arrowX_; }
  float getArrowY() const { return arrowY_; }

  // Degrees into -180..180.
  static float normalizeAngle(float degrees);
  static float lerp(float a, float b, float t) { return a + (b - a) * t; }

 private:
  void drawGround(fw::Batch& batch, const Window& window, bool dlOnly);
  void drawGroundItems(fw::Batch& batch, const Window& window, float ts);
  void drawTileEffects(fw::Batch& batch, float ts);
  void drawLights(fw::Batch& batch, const Window& window, float ts);
  void drawNavigation(fw::Batch& batch, float delta, float ts);
  void drawLabels(fw::Batch& batch);
  void drawCircleBars(float delta, float ts);
  fw::Vector2 ringPoint(float degrees, float ts) const;

  Scene scene_;
  bool mobile_;
  float clock_ = 0;
  std::shared_ptr<fw::Texture> glow_;
  bool arrowPlaced_ = false;
  float arrowAngle_ = 0;
  float arrowX_ = 0;
  float arrowY_ = 0;
  fw::Vector2 statusIconPoint_;
  int statusIconIndex_[1] = {0};
};

}  // namespace velmar

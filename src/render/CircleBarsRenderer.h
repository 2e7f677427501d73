#pragma once

#include <memory>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Vector2.h"

namespace fw {
class OrthographicCamera;
class ShapeRenderer;
}  // namespace fw

namespace velmar {

// The optional circle bars: a health arc left and a mana arc right of the
// player's tile, as filled triangles. One instance for the run; its
// settings keep the last values set. Render thread only.
class CircleBarsRenderer {
 public:
  struct Triangle {
    fw::Vector2 a, b, c;
    fw::Color color;
  };

  static CircleBarsRenderer& getInstance();
  // Frees the shape renderer (the client's dispose step).
  static void dispose();

  CircleBarsRenderer& setVerticalScale(float value);
  CircleBarsRenderer& setThicknessFactor(float value);
  CircleBarsRenderer& setOutlineWidth(float value);
  CircleBarsRenderer& setArcDegrees(float degrees);
  CircleBarsRenderer& setManaCooldown(bool on);

  // Both arcs around centre (world pixels) for a tile of ts; health and
  // mana are fractions, or percentages when above 1. All rings go out in
  // one shape pass, in ring order.
  void draw(const fw::OrthographicCamera& camera, fw::Vector2 centre, float ts, float health, float mana);
  // The triangles draw sends, in order, and where each ring begins in
  // them (the same rings as six passes would draw).
  void build(fw::Vector2 centre, float ts, float health, float mana);
  const std::vector<Triangle>& triangles() const { return triangles_; }
  const std::vector<size_t>& ringStarts() const { return ringStarts_; }

  static float toFraction(float value);
  static fw::Color healthColor(float fraction);
  static fw::Color withAlpha(const fw::Color& color, float alpha);

  // Back to the defaults (tests).
  void resetSettings();

 private:
  CircleBarsRenderer() = default;
  void drawArc(fw::Vector2 centre, float radius, float thickness, float span, float fraction, float middleAngle,
               bool anchoredAtEnd, const fw::Color& border, const fw::Color& track, const fw::Color& fill);
  void fillRing(fw::Vector2 centre, float innerRadius, float outerRadius, float startAngle, float span, int segments,
                const fw::Color& color);

  float radiusFactor_ = 0.62f;
  float thicknessFactor_ = 0.22f;
  float gap_ = 6.0f;
  float verticalScale_ = 1.35f;
  float arcDegrees_ = 150;
  int segments_ = 64;
  float overallAlpha_ = 0.85f;
  float borderAlpha_ = 1.0f;
  float trackAlpha_ = 0.45f;
  float fillAlpha_ = 1.0f;
  float outlineWidth_ = 2.0f;
  bool manaCooldown_ = false;
  fw::Color borderColor_{0, 0, 0, 1};
  fw::Color manaColor_{0.1f, 0.45f, 1.0f, 1};
  fw::Color manaCooldownColor_{0.6f, 0.6f, 0.6f, 1};

  std::unique_ptr<fw::ShapeRenderer> shapes_;
  std::vector<Triangle> triangles_;
  std::vector<size_t> ringStarts_;
};

}  // namespace velmar

/*
 * Draws health and mana as two curved bars to the left and right of a centre point. The build step
 * turns settings and values into a plain triangle list, and draw then sends that list to a shape
 * renderer it creates on first use. Each bar is a stack of rings added from back to front: border,
 * track, then fill. Triangle order is therefore drawing order, and later rings blend over earlier
 * ones. Settings live in one shared instance and hold until they are changed or reset.
 */
#include "render/CircleBarsRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/graphics/GlContext.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ShapeRenderer.h"

namespace velmar {

namespace {

CircleBarsRenderer* instancePointer = nullptr;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

CircleBarsRenderer& CircleBarsRenderer::getInstance() {
  // Never destroyed: its shape renderer is freed by dispose while GL lives.
  if (instancePointer == nullptr) instancePointer = new CircleBarsRenderer();
  return *instancePointer;
}

// Frees only the shape renderer and keeps the instance with its settings, so calling it twice does
// no harm and a later draw creates a new renderer.
void CircleBarsRenderer::dispose() {
  if (instancePointer != nullptr && instancePointer->shapes_) {
    instancePointer->shapes_->dispose();
    instancePointer->shapes_.reset();
  }
}

void CircleBarsRenderer::resetSettings() {
  // The shape renderer and the triangle list are moved aside because the assignment below replaces
  // every member with its default.
  std::unique_ptr<fw::ShapeRenderer> shapes = std::move(shapes_);
  std::vector<Triangle> triangles = std::move(triangles_);
  *this = CircleBarsRenderer();
  shapes_ = std::move(shapes);
  triangles_ = std::move(triangles);
}

CircleBarsRenderer& CircleBarsRenderer::setVerticalScale(float value) {
  verticalScale_ = std::max(0.5f, value);
  return *this;
}
CircleBarsRenderer& CircleBarsRenderer::setThicknessFactor(float value) {
  thicknessFactor_ = value;
  return *this;
}
CircleBarsRenderer& CircleBarsRenderer::setOutlineWidth(float value) {
  outlineWidth_ = std::max(0.5f, value);
  return *this;
}
CircleBarsRenderer& CircleBarsRenderer::setArcDegrees(float degrees) {
  arcDegrees_ = degrees;
  return *this;
}
CircleBarsRenderer& CircleBarsRenderer::setManaCooldown(bool on) {
  manaCooldown_ = on;
  return *this;
}

// Accepts both fractions and percentages: 0.75 and 75 both give 0.75. Exactly 1 means full, not
// one percent, and negative values give 0.
float CircleBarsRenderer::toFraction(float value) {
  if (value > 1) value *= 0.01f;
  return clamp01(value);
}

// The limits are exclusive and tested from the top, so exactly 60 percent falls into the band
// above 30.
fw::Color CircleBarsRenderer::healthColor(float fraction) {
  float p = clamp01(fraction) * 100;
  if (p > 92) return fw::Color(0, 0.737f, 0, 1);
  if (p > 60) return fw::Color(0.314f, 0.631f, 0.314f, 1);
  if (p > 30) return fw::Color(0.631f, 0.631f, 0, 1);
  if (p > 8) return fw::Color(0.749f, 0.039f, 0.039f, 1);
  if (p > 3) return fw::Color(0.569f, 0.059f, 0.059f, 1);
  return fw::Color(0.522f, 0.047f, 0.047f, 1);
}

fw::Color CircleBarsRenderer::withAlpha(const fw::Color& color, float alpha) {
  return fw::Color(color.r, color.g, color.b, clamp01(alpha));
}

void CircleBarsRenderer::build(fw::Vector2 centre, float ts, float health, float mana) {
  // Both lists are rebuilt from scratch on each call; ringStarts_ holds indices into triangles_,
  // so they must be cleared together.
  triangles_.clear();
  ringStarts_.clear();
  float hp = toFraction(health);
  float mp = toFraction(mana);
  float radius = radiusFactor_ * ts;
  float thickness = std::max(1.0f, thicknessFactor_ * ts);
  // The arc centres move apart by half of ts plus the gap, so the gap stays the same at every ts.
  float offset = gap_ + 0.5f * ts;
  float span = std::max(10.0f, arcDegrees_);
  fw::Color border = withAlpha(borderColor_, borderAlpha_ * overallAlpha_);
  fw::Color track = withAlpha(fw::Color(0, 0, 0, 1), trackAlpha_ * overallAlpha_);
  fw::Color healthFill = withAlpha(healthColor(hp), fillAlpha_ * overallAlpha_);
  fw::Color manaFill = withAlpha(manaCooldown_ ? manaCooldownColor_ : manaColor_, fillAlpha_ * overallAlpha_);
  // Angle 180 puts the middle of the health arc on the left, angle 0 that of the mana arc on the
  // right. With a span of 90 they cover 135 to 225 and -45 to 45 degrees. Filling health from its
  // start (135) and mana from its end (45) makes both grow from the end with the larger y.
  drawArc(fw::Vector2(centre.x - offset, centre.y), radius, thickness, span, hp, 180, false, border, track,
          healthFill);
  drawArc(fw::Vector2(centre.x + offset, centre.y), radius, thickness, span, mp, 0, true, border, track, manaFill);
}

void CircleBarsRenderer::draw(const fw::OrthographicCamera& camera, fw::Vector2 centre, float ts, float health,
                              float mana) {
  build(centre, ts, health, mana);
  if (!shapes_) shapes_ = std::make_unique<fw::ShapeRenderer>();
  shapes_->setProjectionMatrix(camera.combined);
  // The ring colours carry alpha, so blending has to be on while the triangles are drawn.
  fw::GlContext::enableBlending();
  shapes_->begin(fw::ShapeRenderer::ShapeType::Filled);
  for (const Triangle& t : triangles_) {
    shapes_->triangle(t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y, t.color, t.color, t.color);
  }
  shapes_->end();
  fw::GlContext::disableBlending();
}

void CircleBarsRenderer::drawArc(fw::Vector2 centre, float radius, float thickness, float span, float fraction,
                                 float middleAngle, bool anchoredAtEnd, const fw::Color& border,
                                 const fw::Color& track, const fw::Color& fill) {
  float f = clamp01(fraction);
  float t = std::max(1.0f, thickness);
  // Keeps the inner radius at 1 or more even when the bar is thicker than its radius: thickness 8
  // with radius 5 gives outer 9 and inner 1.
  float outer = std::max(t + 1, radius);
  float inner = outer - t;
  int n = std::max(2, segments_);
  // Limits the outline on thin bars: for t = 2 it is at most 0.9, however large the setting.
  float borderWidth = std::min(outlineWidth_, std::max(0.5f, 0.45f * t));
  float start = middleAngle - span / 2;
  // Goes first and reaches past the track on both sides, so only its rims stay clear of the rings
  // above. It has the same start and span as the track, so the two ends of the arc get no outline.
  fillRing(centre, std::max(1.0f, inner - 0.75f * borderWidth), outer + borderWidth, start, span, n, border);
  fillRing(centre, inner, outer, start, span, n, track);
  // An empty bar adds no fill ring, so its arc has two entries in ringStarts_ instead of three.
  if (f > 0) {
    float fillSpan = f * span;
    // Segments shrink with the fill to keep their angle about the same: 40 segments at a quarter
    // full give 10. At least 2 keep a short fill curved.
    int fillSegments = std::max(2, static_cast<int>(std::floor(f * static_cast<float>(n) + 0.5f)));
    // Anchored at the end, the fill is pushed back from it: start -45, span 90 and half full give
    // a fill from 0 to 45.
    float fillStart = anchoredAtEnd ? start + span - fillSpan : start;
    fillRing(centre, inner, outer, fillStart, fillSpan, fillSegments, fill);
  }
}

void CircleBarsRenderer::fillRing(fw::Vector2 centre, float innerRadius, float outerRadius, float startAngle,
                                  float span, int segments, const fw::Color& color) {
  // Recorded before the early return, so a ring without segments still has an entry, equal to the
  // next ring's start.
  ringStarts_.push_back(triangles_.size());
  if (segments < 1) return;
  const float toRadians = std::numbers::pi_v<float> / 180.0f;
  float v = verticalScale_;
  for (int i = 0; i < segments; ++i) {
    float a1 = (startAngle + static_cast<float>(i) * span / static_cast<float>(segments)) * toRadians;
    // The same formula gives the next segment's a1, so neighbouring segments share their edge
    // exactly and leave no seam.
    float a2 = (startAngle + static_cast<float>(i + 1) * span / static_cast<float>(segments)) * toRadians;
    // Only y is scaled, which turns the circle into an ellipse when the scale is not 1; the angles
    // themselves are not adjusted.
    fw::Vector2 o1(centre.x + std::cos(a1) * outerRadius, centre.y + std::sin(a1) * outerRadius * v);
    fw::Vector2 o2(centre.x + std::cos(a2) * outerRadius, centre.y + std::sin(a2) * outerRadius * v);
    fw::Vector2 i1(centre.x + std::cos(a1) * innerRadius, centre.y + std::sin(a1) * innerRadius * v);
    fw::Vector2 i2(centre.x + std::cos(a2) * innerRadius, centre.y + std::sin(a2) * innerRadius * v);
    // The two triangles split the segment's four-sided piece along the line from o2 to i1.
    triangles_.push_back(Triangle{o1, o2, i1, color});
    triangles_.push_back(Triangle{i1, o2, i2, color});
  }
}

}  // namespace velmar

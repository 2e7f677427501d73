/*
 * Checks the geometry and colours of the two curved bars, health on the left and mana on the
 * right. A build leaves one flat triangle list plus the start index of each ring in it, and the
 * tests read both to count triangles and to measure the angles where a fill begins and ends. Rings
 * come left arc first, each arc as two full rings followed by a fill ring that is absent when its
 * value is 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/CircleBarsRenderer.h"

namespace velmar {
namespace {

class CircleBarsRendererTest : public ::testing::Test {
 protected:
  // The renderer is a singleton, so settings made by one test would leak into the next without a
  // reset on both sides.
  void SetUp() override { bars.resetSettings(); }
  void TearDown() override { bars.resetSettings(); }
  // The world frame's settings.
  void worldSettings(bool cooldown) {
    bars.setVerticalScale(1.75f).setThicknessFactor(0.12f).setOutlineWidth(1.0f).setArcDegrees(100).setManaCooldown(
        cooldown);
  }
  // A ring ends where the next one starts; the last has no successor and ends with the triangle
  // list.
  size_t ringSize(size_t ring) const {
    size_t end = ring + 1 < bars.ringStarts().size() ? bars.ringStarts()[ring + 1] : bars.triangles().size();
    return end - bars.ringStarts()[ring];
  }
  // Angle in degrees (y-down) of a triangle corner seen from the centre.
  static float angleOf(fw::Vector2 p, fw::Vector2 centre, float verticalScale) {
    // The arcs are stretched vertically, so y is divided by the scale first; otherwise the angle
    // would be that of the ellipse, not of the circle it came from.
    return std::atan2((p.y - centre.y) / verticalScale, p.x - centre.x) * 180.0f / 3.14159265f;
  }
  static void expectColor(const fw::Color& actual, float r, float g, float b, float a) {
    EXPECT_NEAR(actual.r, r, 1e-3);
    EXPECT_NEAR(actual.g, g, 1e-3);
    EXPECT_NEAR(actual.b, b, 1e-3);
    EXPECT_NEAR(actual.a, a, 1e-3);
  }
  CircleBarsRenderer& bars = CircleBarsRenderer::getInstance();
};

TEST_F(CircleBarsRendererTest, RingsAndTrianglesPerArc) {
  struct Case {
    float health, mana;
    std::vector<size_t> ringTriangles;
  };
  // A full ring is 64 segments of two triangles. Health 0.5 fills 32 segments, 64 triangles; mana
  // 0.01 would be less than one segment and is raised to two, 4 triangles.
  const Case cases[] = {
      {0, 0, {128, 128, 128, 128}},                  // border and track only
      {1, 100, {128, 128, 128, 128, 128, 128}},      // full arcs
      {0.5f, 0.01f, {128, 128, 64, 128, 128, 4}},    // at least two segments
  };
  for (const Case& c : cases) {
    bars.build(fw::Vector2(100, 100), 64, c.health, c.mana);
    ASSERT_EQ(bars.ringStarts().size(), c.ringTriangles.size()) << c.health << "/" << c.mana;
    for (size_t r = 0; r < c.ringTriangles.size(); ++r) EXPECT_EQ(ringSize(r), c.ringTriangles[r]) << "ring " << r;
  }
}

TEST_F(CircleBarsRendererTest, HalfHealthFillsTheLowerFiftyDegreesOfTheLeftArc) {
  worldSettings(false);
  const fw::Vector2 centre(200, 300);
  const float ts = 64;
  bars.build(centre, ts, 0.5f, 0);
  ASSERT_EQ(bars.ringStarts().size(), 5u);
  // With mana 0 only the left arc has a fill, so ring 2 is the health fill and ring 3 already
  // belongs to the right arc.
  const auto& fill = bars.triangles()[bars.ringStarts()[2]];
  expectColor(fill.color, 0.631f, 0.631f, 0, 0.85f);
  fw::Vector2 arcCentre(centre.x - (6 + 32), centre.y);
  const auto& first = bars.triangles()[bars.ringStarts()[2]];
  const auto& lastFill = bars.triangles()[bars.ringStarts()[3] - 1];
  // The 100 degree arc is centred on 180 and runs from 130 to 230; half of it ends at 180.
  EXPECT_NEAR(angleOf(first.a, arcCentre, 1.75f), 130, 0.05) << "starts at the bottom of the arc";
  EXPECT_GT(first.a.y, centre.y) << "below the centre in the y-down world";
  EXPECT_NEAR(angleOf(lastFill.b, arcCentre, 1.75f), 180, 0.05);
}

TEST_F(CircleBarsRendererTest, QuarterManaInCooldownFillsTheLowestQuarterOfTheRightArcInGrey) {
  worldSettings(true);
  const fw::Vector2 centre(200, 300);
  bars.build(centre, 64, 0, 0.25f);
  ASSERT_EQ(bars.ringStarts().size(), 5u);
  // Health 0 leaves the left arc with two rings, which moves the mana fill to index 4, the last
  // ring. It covers 25 of the 100 degrees, from 25 down to 50.
  const auto& fill = bars.triangles()[bars.ringStarts()[4]];
  expectColor(fill.color, 0.6f, 0.6f, 0.6f, 0.85f);
  fw::Vector2 arcCentre(centre.x + 38, centre.y);
  EXPECT_NEAR(angleOf(fill.a, arcCentre, 1.75f), 25, 0.05);
  EXPECT_NEAR(angleOf(bars.triangles().back().b, arcCentre, 1.75f), 50, 0.05) << "ends at the arc's lower end";
}

TEST_F(CircleBarsRendererTest, HealthColoursAndFractions) {
  // The limit 0.92 still belongs to the lower colour band; just above it the next begins.
  expectColor(CircleBarsRenderer::healthColor(0.92f), 0.314f, 0.631f, 0.314f, 1);
  expectColor(CircleBarsRenderer::healthColor(0.921f), 0, 0.737f, 0, 1);
  expectColor(CircleBarsRenderer::healthColor(0.5f), 0.631f, 0.631f, 0, 1);
  expectColor(CircleBarsRenderer::healthColor(0.05f), 0.569f, 0.059f, 0.059f, 1);
  expectColor(CircleBarsRenderer::healthColor(0), 0.522f, 0.047f, 0.047f, 1);
  EXPECT_EQ(CircleBarsRenderer::toFraction(100), 1);
  // Exactly 1 counts as a full fraction, not as one percent, while 50 is read as a percentage.
  EXPECT_EQ(CircleBarsRenderer::toFraction(1), 1);
  EXPECT_FLOAT_EQ(CircleBarsRenderer::toFraction(50), 0.5f);
  EXPECT_EQ(CircleBarsRenderer::toFraction(-3), 0);
  EXPECT_EQ(CircleBarsRenderer::withAlpha(fw::Color(0.2f, 0.3f, 0.4f, 1), 1.5f), fw::Color(0.2f, 0.3f, 0.4f, 1));
}

}  // namespace
}  // namespace velmar

/*
 * Sends touch events at the portrait through the app's input and checks the highlight's state and
 * the messages recorded by the wire. Touch points are offsets from the portrait's centre, so a
 * drag of 100 leaves it and a drag of 0 returns to it.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "SlotWire.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"

namespace velmar::test {
namespace {

class PortraitPressListenerTest : public ::testing::Test {
 protected:
  PortraitPressListenerTest() : wire(fixture) { fixture.makeHud(); }

  // The portrait's centre plus an offset, in window pixels (y down).
  std::pair<int, int> at(float dx) {
    fw::ImageButton& portrait = *fixture.hud().portraitButton();
    fw::Vector2 centre = portrait.localToStageCoordinates({portrait.getWidth() / 2, portrait.getHeight() / 2});
    // Stage y grows upwards and input y downwards, so y is flipped against the window height of
    // 918.
    return {static_cast<int>(centre.x + dx), static_cast<int>(918 - centre.y)};
  }
  void down() { fixture.app->getInput().touchDown(at(0).first, at(0).second, 0, 0); }
  void dragBy(float dx) { fixture.app->getInput().touchDragged(at(dx).first, at(dx).second, 0); }
  void upBy(float dx) { fixture.app->getInput().touchUp(at(dx).first, at(dx).second, 0, 0); }
  fw::Image& highlight() { return *fixture.hud().portraitHighlight(); }

  // Members are built in the order they are declared, and wire takes the fixture, so the fixture
  // has to stay first.
  HudFixture fixture;
  SlotWire wire;
};

TEST_F(PortraitPressListenerTest, TheHighlightFollowsThePressAndAClickAsksForTheCharacterInfo) {
  ASSERT_TRUE(wire.ready());
  fixture.stage().draw();
  down();
  EXPECT_TRUE(highlight().isVisible());
  EXPECT_FLOAT_EQ(highlight().getColor().a, 0.85f);
  // A lower index is drawn earlier, which puts the highlight behind the portrait.
  EXPECT_LT(highlight().getZIndex(), fixture.hud().portraitButton()->getZIndex());
  dragBy(100);
  EXPECT_FALSE(highlight().isVisible());
  dragBy(0);
  EXPECT_TRUE(highlight().isVisible());
  upBy(0);
  EXPECT_FALSE(highlight().isVisible());
  EXPECT_FLOAT_EQ(highlight().getColor().a, 1.0f);
  // Reading the list also empties it; the check for no message at the end counts on that.
  EXPECT_EQ(wire.sent(), (Payloads{{70, 0, 0, 0, 0, 0, 14, 0, 0, 0}}));

  // Let go away from the portrait: no click.
  down();
  dragBy(100);
  upBy(100);
  EXPECT_FALSE(highlight().isVisible());
  EXPECT_EQ(wire.sent(), Payloads{});
}

}  // namespace
}  // namespace velmar::test

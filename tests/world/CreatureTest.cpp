/*
 * Drives a creature through explicit time steps and checks what it shows and where it stands.
 * Steps, actions and death compete for the current animation, and their order of precedence is
 * what many of the tests pin down. Clip lengths come from a lookup owned by the fixture, which
 * starts without clips; a test registers the ones it needs, and a missing clip has its own
 * expected outcome.
 */
#include "world/Creature.h"

#include <gtest/gtest.h>

#include "MapAnimationLookup.h"

namespace velmar {
namespace {

// 2565 is one of the looks drawn as a single creature sprite.
constexpr int kSpriteLook = 2565;
// A look drawn from parts: its clips are looked up under the body part, not under the look itself.
constexpr int kLayeredLook = 128;
constexpr int kBody = 40;
constexpr int kTile = 64;

class CreatureTest : public ::testing::Test {
 protected:
  // The creature starts on tile (10, 20) with 64 pixels to a tile, hence pixel (640, 1280) in the
  // tests. It gets a pointer to the fixture's clips, so it must not outlive the fixture.
  Creature make(int lookType, int facing = 2, int subOutfit = 0, int body = kBody) {
    return Creature(7, lookType, "Orc", 2, facing, TilePosition(10, 20, 7), kTile, subOutfit, 0, 0, body, 0, 0, 0,
                    0, 0, 0, 5, 0, &clips);
  }

  test::MapAnimationLookup clips;
};

TEST_F(CreatureTest, StartsIdleOnItsTile) {
  Creature c = make(kLayeredLook, 7);
  EXPECT_EQ(c.getIdleAnimation(), 1);
  EXPECT_EQ(c.getCurrentAnimation(), 1);
  EXPECT_EQ(c.getWalkAnimation(), -1);
  EXPECT_FLOAT_EQ(c.getPixelX(), 640);
  EXPECT_FLOAT_EQ(c.getPixelY(), 1280);
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(c.getStepDuration(), 700);
  // The idle animation depends on the facing: 1 gives 5, while 7 above gives 1.
  EXPECT_EQ(make(kLayeredLook, 1).getIdleAnimation(), 5);
}

TEST_F(CreatureTest, StepMovesPixelsThenTheTile) {
  Creature c = make(kLayeredLook);
  c.startStep(1, kTile, 0.5f);
  EXPECT_TRUE(c.isWalking());
  EXPECT_EQ(c.getCurrentAnimation(), 9);
  // Half of the 0.5 s step has passed, so the creature is half a tile, 32 pixels, along. The tile
  // changes only when the step ends: the next update brings the time to 0.55 s, and the excess
  // does not carry it beyond pixel 704.
  c.update(0.25f);
  EXPECT_FLOAT_EQ(c.getPixelX(), 640 + 32);
  EXPECT_EQ(c.getPosition(), TilePosition(10, 20, 7));
  c.update(0.3f);
  EXPECT_FALSE(c.isWalking());
  EXPECT_FLOAT_EQ(c.getPixelX(), 704);
  EXPECT_EQ(c.getPosition(), TilePosition(11, 20, 7));
  EXPECT_EQ(c.getCurrentAnimation(), 5);
}

TEST_F(CreatureTest, ANewStepFinishesTheRunningOneFirst) {
  Creature c = make(kLayeredLook);
  c.startStep(2, kTile, 1.0f);
  c.update(0.1f);
  // The first step is only a tenth done. Starting another completes it at once, so the creature
  // jumps to row 21 and walks on from there; otherwise a tile would be lost.
  c.startStep(2, kTile, 1.0f);
  EXPECT_EQ(c.getPosition(), TilePosition(10, 21, 7));
  EXPECT_FLOAT_EQ(c.getPixelY(), 21 * 64);
  c.update(1.0f);
  EXPECT_EQ(c.getPosition(), TilePosition(10, 22, 7));
}

TEST_F(CreatureTest, StepInPlaceAndZeroLengthSteps) {
  Creature inPlace = make(kLayeredLook);
  // Direction 5 changes neither column nor row, but the step still takes its time and counts as
  // walking.
  inPlace.startStep(5, kTile, 0.3f);
  EXPECT_EQ(inPlace.getCurrentAnimation(), 1);
  EXPECT_TRUE(inPlace.isWalking());
  inPlace.update(0.3f);
  EXPECT_EQ(inPlace.getPosition(), TilePosition(10, 20, 7));
  EXPECT_FALSE(inPlace.isWalking());

  // A step with no or negative length lands on the next tile at the first update, however short
  // that is.
  for (float seconds : {0.0f, -1.0f}) {
    Creature instant = make(kLayeredLook);
    instant.startStep(0, kTile, seconds);
    instant.update(0.016f);
    EXPECT_FALSE(instant.isWalking());
    EXPECT_EQ(instant.getPosition(), TilePosition(10, 19, 7));
    EXPECT_FLOAT_EQ(instant.getPixelY(), 19 * 64);
  }
}

// The expected speed is clip length divided by step length, so that one walk cycle fits one step:
// 1.2 / 0.6 = 2 and 0.4 / 0.8 = 0.5. A step of zero length has no such quotient and keeps speed 1.
TEST_F(CreatureTest, WalkSpeedFollowsTheWalkCycle) {
  clips.setSprite(kSpriteLook, 7, 1.2f);
  clips.setOutfit(kBody, 9, 0.8f);
  struct Case {
    int look;
    int direction;
    float stepSeconds;
    float speed;
  } cases[] = {
      {kSpriteLook, 2, 0.6f, 2.0f},   // sprite clip 1.2 s
      {kSpriteLook, 2, 0.0f, 1.0f},   // no length: normal speed
      {kSpriteLook, 1, 0.2f, 2.0f},   // missing clip counts 0.4 s
      {kLayeredLook, 1, 0.4f, 2.0f},  // the body part's clip
      {kLayeredLook, 3, 0.8f, 0.5f},  // no part has it: 0.4 s
  };
  for (const Case& k : cases) {
    Creature c = make(k.look);
    c.startStep(k.direction, kTile, k.stepSeconds);
    EXPECT_FLOAT_EQ(c.getAnimationSpeed(), k.speed) << k.look << " " << k.direction << " " << k.stepSeconds;
  }
}

TEST_F(CreatureTest, ActionsAndTheirPriorities) {
  clips.setSprite(kSpriteLook, 20, 0.9f);
  Creature sprite = make(kSpriteLook);
  sprite.playAction(20);
  EXPECT_EQ(sprite.getCurrentAnimation(), 20);
  EXPECT_FLOAT_EQ(sprite.getActionLength(), 0.9f);
  // Action 11 does not replace the running 20, but 14 does. No clip is registered for 14, and
  // animation 1 is shown in its place.
  sprite.playAction(11);
  EXPECT_EQ(sprite.getCurrentAnimation(), 20);
  sprite.playAction(14);
  EXPECT_EQ(sprite.getCurrentAnimation(), 1);

  Creature layered = make(kLayeredLook);
  // Clip 20 was registered for the sprite look only. Here the action falls back to animation 1 and
  // to 0.4 s, so it still runs at 0.39 s and is over at 0.41 s, when the idle animation for facing
  // 2 returns.
  layered.playAction(20);
  EXPECT_EQ(layered.getCurrentAnimation(), 1);
  EXPECT_FLOAT_EQ(layered.getActionLength(), 0.4f);
  layered.update(0.39f);
  EXPECT_TRUE(layered.isActionRunning());
  layered.update(0.02f);
  EXPECT_FALSE(layered.isActionRunning());
  EXPECT_EQ(layered.getCurrentAnimation(), 3);

  Creature walker = make(kLayeredLook);
  walker.startStep(2, kTile, 1.0f);
  // An action asked for during a step is not started; the walk animation goes on.
  walker.playAction(12);
  EXPECT_EQ(walker.getCurrentAnimation(), 7);
  EXPECT_FALSE(walker.isActionRunning());
}

TEST_F(CreatureTest, AStepCutsAnActionAndFacingWaitsForTheStep) {
  Creature c = make(kLayeredLook);
  c.playAction(10);
  c.startStep(0, kTile, 0.5f);
  EXPECT_FALSE(c.isActionRunning());
  // Turning during a step leaves the walk animation for direction 0 in place. The same call after
  // the step takes effect and shows the idle animation for facing 3.
  c.setFacing(3);
  EXPECT_EQ(c.getCurrentAnimation(), 6);
  c.update(0.5f);
  c.setFacing(3);
  EXPECT_EQ(c.getCurrentAnimation(), 4);
}

TEST_F(CreatureTest, DyingIsFinal) {
  Creature layered = make(kLayeredLook);
  // Without a clip for the death animation dying is refused, and the creature stays as it was.
  EXPECT_FALSE(layered.startDying(24));
  EXPECT_FALSE(layered.isDying());
  EXPECT_EQ(layered.getCurrentAnimation(), 3);

  clips.setSprite(kSpriteLook, 24, 0.8f);
  Creature c = make(kSpriteLook);
  c.startStep(2, kTile, 1.0f);
  c.update(0.5f);
  float pixelY = c.getPixelY();
  // Dying stops the step where it is, half a tile down at pixel 1312, without snapping to a tile.
  // The step, action and facing asked for afterwards change nothing.
  ASSERT_TRUE(c.startDying(24));
  EXPECT_FALSE(c.isWalking());
  EXPECT_FLOAT_EQ(c.getPixelY(), pixelY);
  c.startStep(1, kTile, 0.5f);
  c.playAction(14);
  c.setFacing(1);
  EXPECT_EQ(c.getCurrentAnimation(), 24);
  // The clip lasts 0.8 s, but the death is not over at 1.9 s and is over at 2.1 s, so the end is
  // not tied to the clip's length alone.
  c.update(1.9f);
  EXPECT_FALSE(c.isDeathAnimationOver());
  c.update(0.2f);
  EXPECT_TRUE(c.isDeathAnimationOver());
  // Placing the creature brings back the idle animation but does not revive it.
  c.placeAt(TilePosition(1, 1, 7), kTile);
  EXPECT_EQ(c.getCurrentAnimation(), c.getIdleAnimation());
  EXPECT_TRUE(c.isDying());
}

TEST_F(CreatureTest, SpeechExpiresAtEightSeconds) {
  Creature c = make(kLayeredLook);
  c.setSpeech("hello");
  // Fifteen updates make 7.5 s, so the speech is still there; the next one reaches 8 s exactly,
  // which removes it and resets its age.
  for (int i = 0; i < 15; ++i) c.update(0.5f);
  ASSERT_TRUE(c.getSpeech().has_value());
  c.update(0.5f);
  EXPECT_FALSE(c.getSpeech().has_value());
  EXPECT_FLOAT_EQ(c.getSpeechAge(), 0);
}

TEST_F(CreatureTest, SubOutfitCodes) {
  // For the codes tried from 2 to 15 and from 18 to 21 the overlay is half the code, rounded down:
  // 15 gives 7 and 21 gives 10. The others, including 16, 17 and negative ones, give 0.
  struct Case {
    int code;
    int overlay;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {15, 7}, {16, 0}, {17, 0}, {18, 9}, {21, 10}, {22, 0}, {-2, 0}};
  for (const Case& k : cases) {
    Creature c = make(kLayeredLook, 2, k.code);
    EXPECT_EQ(c.getSubOutfitOverlayId(), k.overlay) << k.code;
    // Another code is set in between, so the setter has a real change to make and must agree with
    // the constructor.
    c.setSubOutfit(4);
    c.setSubOutfit(k.code);
    EXPECT_EQ(c.getSubOutfitOverlayId(), k.overlay) << k.code;
  }
}

TEST_F(CreatureTest, BarsClampAndKeepTheThreeBarMode) {
  Creature c = make(kLayeredLook);
  c.setBarFractions(1.5f, -0.2f);
  EXPECT_FLOAT_EQ(c.getHealthFraction(), 1.0f);
  EXPECT_FLOAT_EQ(c.getSecondFraction(), 0.0f);
  EXPECT_TRUE(c.isTwoBars());
  c.setBarFractionsAndStatus(0.5f, 2.0f, 3);
  EXPECT_TRUE(c.isThreeBars());
  EXPECT_FALSE(c.isTwoBars());
  EXPECT_FLOAT_EQ(c.getThirdFraction(), 1.0f);
  EXPECT_EQ(c.getStatusValue(), 3);
  // Going back to one bar does not end the three-bar mode, so both queries are true at once.
  c.setBarFraction(0.25f);
  EXPECT_TRUE(c.isSingleBar());
  EXPECT_TRUE(c.isThreeBars());
}

}  // namespace
}  // namespace velmar

/*
 * Checks the avatar's animation state without drawing: which key it shows, how fast, for how long,
 * and when speech ends. Clip lengths come from a lookup that the tests fill, keyed by part id and
 * animation key. Facing sets an idle key, walking replaces it with a walk key, and an action runs
 * on a timer that update advances; several tests settle which of these wins when they overlap.
 */
#include "render/PlayerAvatar.h"

#include <gtest/gtest.h>

#include "MapAnimationLookup.h"
#include "core/ClientSettings.h"

namespace velmar {
namespace {

constexpr int kBody = 40;
constexpr int kMisc = 41;

class PlayerAvatarTest : public ::testing::Test {
 protected:
  PlayerAvatarTest() { avatar.setOutfit(0, 128, 0, 0, kBody, 0, 0, 0, 0, 0, 0); }

  ClientSettings settings{ClientConfig()};
  test::MapAnimationLookup clips;
  // Declared last, because members are built in order and the avatar is built from the settings
  // and clips above.
  PlayerAvatar avatar{settings, &clips};
};

TEST_F(PlayerAvatarTest, Defaults) {
  PlayerAvatar fresh(settings, &clips);
  EXPECT_EQ(fresh.getIdleAnimation(), 3);
  EXPECT_EQ(fresh.getCurrentAnimation(), 3);
  EXPECT_EQ(fresh.getWalkAnimation(), -1);
  EXPECT_EQ(fresh.getStepDuration(), 500);
  EXPECT_EQ(fresh.getOutfit()[6], 0x884C03);
  EXPECT_EQ(fresh.getOutfit()[9], 0x167DD6);
  EXPECT_FLOAT_EQ(fresh.getScreenOffsetX(), 2.0f);
}

TEST_F(PlayerAvatarTest, DirectionsToKeys) {
  struct Case {
    int direction;
    int facingIdle;
    int walkingIdle;
    int walk;
  } cases[] = {{0, 2, 2, 6}, {1, 5, 5, 9}, {2, 3, 3, 7}, {3, 4, 4, 8}, {9, 1, 3, 7}};
  // For directions 0 to 3 the walk key is the idle key plus 4, such as 5 and 9 for direction 1.
  // The unknown direction 9 idles on key 1 when facing, but walking treats it like direction 2.
  for (const Case& k : cases) {
    PlayerAvatar a(settings, &clips);
    a.setFacing(k.direction);
    EXPECT_EQ(a.getIdleAnimation(), k.facingIdle) << k.direction;
    a.startWalking(k.direction);
    EXPECT_EQ(a.getIdleAnimation(), k.walkingIdle) << k.direction;
    EXPECT_EQ(a.getCurrentAnimation(), k.walk) << k.direction;
    a.stopWalking();
    EXPECT_EQ(a.getCurrentAnimation(), k.walkingIdle) << k.direction;
  }
}

TEST_F(PlayerAvatarTest, FacingAndActionsWaitForWalksAndActions) {
  avatar.startWalking(1);
  // This call and the next are ignored during a walk, so the walk key 9 stays.
  avatar.setFacing(0);
  avatar.playAction(10);
  EXPECT_EQ(avatar.getCurrentAnimation(), 9);
  EXPECT_FALSE(avatar.isActionRunning());
  avatar.stopWalking();
  avatar.playAction(11);
  avatar.setFacing(0);
  EXPECT_EQ(avatar.getCurrentAnimation(), 11);
  avatar.playAction(12);
  EXPECT_EQ(avatar.getCurrentAnimation(), 11);
  PlayerAvatar other(settings, &clips);
  other.playAction(20);
  EXPECT_EQ(other.getCurrentAnimation(), 1);
}

TEST_F(PlayerAvatarTest, WalkingDuringAnActionRestartsTheWalkWhenItEnds) {
  avatar.playAction(10);
  EXPECT_FLOAT_EQ(avatar.getActionLength(), 0.4f);
  // Walking takes over the picture, but the action's timer runs on: 0.3 + 0.1 reaches 0.4, and the
  // walk then restarts at time 0.
  avatar.startWalking(2);
  EXPECT_EQ(avatar.getCurrentAnimation(), 7);
  avatar.update(0.3f);
  EXPECT_TRUE(avatar.isActionRunning());
  EXPECT_GT(avatar.getAnimationTime(), 0.0f);
  avatar.update(0.1f);
  EXPECT_FALSE(avatar.isActionRunning());
  EXPECT_EQ(avatar.getCurrentAnimation(), 7);
  EXPECT_FLOAT_EQ(avatar.getAnimationTime(), 0.0f);
}

TEST_F(PlayerAvatarTest, WalkSpeedIsClampedToTheStep) {
  struct Case {
    float clip;  // 0: no clip
    int stepMillis;
    float speed;
  } cases[] = {{0.0f, 500, 0.8f}, {0.5f, 0, 1.0f}, {4.0f, 500, 5.0f}, {0.1f, 500, 0.25f}, {1.0f, 500, 2.0f}};
  // The speed is clip length over step length, held between 0.25 and 5: 4.0 / 0.5 = 8 becomes 5,
  // and 0.1 / 0.5 = 0.2 becomes 0.25. Without a clip the length counts as 0.4 s, which gives 0.8,
  // and a step of 0 gives 1.
  for (const Case& k : cases) {
    test::MapAnimationLookup lookup;
    if (k.clip > 0) lookup.setOutfit(kBody, 7, k.clip);
    PlayerAvatar a(settings, &lookup);
    a.setOutfit(0, 128, 0, 0, kBody, 0, 0, 0, 0, 0, 0);
    a.setStepDuration(k.stepMillis);
    a.startWalking(2);
    EXPECT_FLOAT_EQ(a.getSpeedFactor(), k.speed) << k.clip << " " << k.stepMillis;
  }
  // A new step length while walking retimes the walk.
  clips.setOutfit(kBody, 7, 1.0f);
  avatar.startWalking(2);
  avatar.setStepDuration(250);
  EXPECT_FLOAT_EQ(avatar.getSpeedFactor(), 4.0f);
}

TEST_F(PlayerAvatarTest, ActionLengthFallsBackToTheMiscPart) {
  clips.setOutfit(kMisc, 12, 0.9f);
  avatar.setOutfit(0, 128, 0, 0, kBody, kMisc, 0, 0, 0, 0, 0);
  // The plain duration ignores the misc part and falls back to 0.4 s. The action duration uses
  // misc just while the body has no clip, so 0.9 gives way to 0.6 below.
  EXPECT_FLOAT_EQ(avatar.animationDuration(12), 0.4f);
  EXPECT_FLOAT_EQ(avatar.actionDuration(12), 0.9f);
  clips.setOutfit(kBody, 12, 0.6f);
  EXPECT_FLOAT_EQ(avatar.actionDuration(12), 0.6f);
}

TEST_F(PlayerAvatarTest, WarmUpLeavesTheStateAsItWas) {
  avatar.setFacing(3);
  avatar.update(0.25f);
  avatar.warmUpWalkAnimations();
  EXPECT_EQ(avatar.getIdleAnimation(), 4);
  EXPECT_EQ(avatar.getCurrentAnimation(), 4);
  EXPECT_EQ(avatar.getWalkAnimation(), -1);
  EXPECT_FALSE(avatar.isWalking());
  EXPECT_FLOAT_EQ(avatar.getAnimationTime(), 0.25f);
  EXPECT_FLOAT_EQ(avatar.getSpeedFactor(), 1.0f);
}

TEST_F(PlayerAvatarTest, SpeechExpiresAndKeepsTheSpeaker) {
  avatar.setSpeech("[Global] Ann", "hi", 3);
  // 15 steps of 0.5 s make 7.5 s and the speech is still there; the next one reaches 8 s and
  // clears the text, but not the name or kind.
  for (int i = 0; i < 15; ++i) avatar.update(0.5f);
  ASSERT_TRUE(avatar.getSpeechText().has_value());
  avatar.update(0.5f);
  EXPECT_FALSE(avatar.getSpeechText().has_value());
  EXPECT_EQ(avatar.getSpeakerName(), "[Global] Ann");
  EXPECT_EQ(avatar.getSpeechKind(), 3);
}

}  // namespace
}  // namespace velmar

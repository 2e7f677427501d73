/*
 * Drives a timing object with hand-chosen seconds and checks when an action ends and when spoken
 * text expires. Both clocks move through the same advance call, whose result reports an action's
 * end.
 */
#include <gtest/gtest.h>

#include "world/SpeechAndActionTiming.h"

namespace velmar {
namespace {

TEST(SpeechAndActionTiming, TheActionEndsOnceAtItsLength) {
  SpeechAndActionTiming timing;
  timing.startAction(0.4f);
  EXPECT_FALSE(timing.advance(0.3f));
  EXPECT_TRUE(timing.isActionRunning());
  EXPECT_TRUE(timing.advance(0.1f));
  EXPECT_FALSE(timing.isActionRunning());
  EXPECT_FALSE(timing.advance(1.0f)) << "an ended action reports its end only once";

  timing.startAction(0.4f);
  timing.advance(0.3f);
  timing.stopAction();
  EXPECT_FALSE(timing.advance(0.5f)) << "a stopped action does not end later";
  EXPECT_FLOAT_EQ(timing.actionElapsed(), 0);
}

TEST(SpeechAndActionTiming, NewSpeechStartsItsAgeAgain) {
  SpeechAndActionTiming timing;
  timing.setSpeech("first");
  timing.advance(SpeechAndActionTiming::kSpeechSeconds - 1);
  timing.setSpeech("second");
  // Had the second text kept the first one's age, this advance would bring it to twice
  // kSpeechSeconds minus 2.
  timing.advance(SpeechAndActionTiming::kSpeechSeconds - 1);
  ASSERT_EQ(timing.speech(), std::optional<std::string>("second"));
  timing.advance(1);
  EXPECT_FALSE(timing.speech().has_value());
  EXPECT_FLOAT_EQ(timing.speechAge(), 0);
}

}  // namespace
}  // namespace velmar

/*
 * Checks how key and touch events turn into polled state and processor callbacks. An event given
 * to Input updates its state and also goes to the processor; a frame ends the just-pressed state,
 * while a key stays pressed until keyUp(). Other tests cover passing events along a chain of
 * processors, unusual key codes and the numeric values of the keys.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "framework/core/Input.h"
#include "framework/core/InputMultiplexer.h"

namespace {

using fw::Keys;

// Answers each event with the value given at construction, which tells the sender whether the
// event was handled. A lastButton of -1 means no touch has arrived.
class CountingProcessor : public fw::InputAdapter {
 public:
  explicit CountingProcessor(bool handles) : handles_(handles) {}
  bool keyDown(int) override {
    ++keyDowns;
    return handles_;
  }
  bool touchDown(int, int, int, int button) override {
    lastButton = button;
    return handles_;
  }
  int keyDowns = 0;
  int lastButton = -1;

 private:
  bool handles_;
};

TEST(Input, JustPressedLastsOneFrameWhoeverHandledTheKey) {
  velmar::test::TestApplication app;
  auto& input = app->getInput();
  CountingProcessor eater(true);
  input.setInputProcessor(&eater);
  input.keyDown(Keys::ENTER);
  EXPECT_TRUE(input.isKeyPressed(Keys::ENTER));
  // The processor has claimed the key, yet polling must still report it.
  EXPECT_TRUE(input.isKeyJustPressed(Keys::ENTER));
  EXPECT_TRUE(input.isKeyJustPressed(Keys::ANY_KEY));
  app.frame();
  EXPECT_TRUE(input.isKeyPressed(Keys::ENTER));
  EXPECT_FALSE(input.isKeyJustPressed(Keys::ENTER));
  input.keyUp(Keys::ENTER);
  EXPECT_FALSE(input.isKeyPressed(Keys::ANY_KEY));
}

TEST(Input, AnAutoRepeatReachesTheProcessorButIsNotJustPressed) {
  velmar::test::TestApplication app;
  auto& input = app->getInput();
  CountingProcessor processor(true);
  input.setInputProcessor(&processor);
  input.keyDown(Keys::LEFT);
  // Ends the just-pressed state of the first press, so that a true result below could only come
  // from the repeat.
  app.frame();
  input.keyRepeated(Keys::LEFT);
  // One call for the press and one for the repeat.
  EXPECT_EQ(processor.keyDowns, 2);
  EXPECT_TRUE(input.isKeyPressed(Keys::LEFT));
  EXPECT_FALSE(input.isKeyJustPressed(Keys::LEFT));
  EXPECT_FALSE(input.isKeyJustPressed(Keys::ANY_KEY));
  // A repeat of a key never seen going down counts as its press.
  input.keyRepeated(Keys::RIGHT);
  EXPECT_TRUE(input.isKeyJustPressed(Keys::RIGHT));
}

TEST(Input, AnyIntegerIsAToleratedKeyCode) {
  fw::Input input;
  // A negative code, the values around 255 and one far beyond would all expose a table indexed
  // without a range check.
  for (int code : {-5, 0, 255, 256, 100000}) {
    input.keyDown(code);
    input.keyUp(code);
    (void)input.isKeyPressed(code);
  }
  EXPECT_EQ(Keys::toString(100000), "Unknown");
  EXPECT_EQ(Keys::toString(Keys::NUMPAD_ENTER), "Num Enter");
  EXPECT_EQ(Keys::valueOf("F5"), Keys::F5);
}

TEST(InputMultiplexer, PassesUnhandledEventsOn) {
  CountingProcessor first(false), second(true), third(true);
  fw::InputMultiplexer multiplexer{&first, &second, &third};
  // The first processor declines and the second handles the key, so the third never sees it.
  EXPECT_TRUE(multiplexer.keyDown(Keys::A));
  EXPECT_EQ(first.keyDowns, 1);
  EXPECT_EQ(second.keyDowns, 1);
  EXPECT_EQ(third.keyDowns, 0);
  multiplexer.removeProcessor(&second);
  // With the second removed, the touch passes the declining first and reaches the third. The last
  // argument is the button.
  multiplexer.touchDown(1, 2, 0, 1);
  EXPECT_EQ(third.lastButton, 1);
}

TEST(Input, KeyCodesKeepTheirStoredValues) {
  // Written as plain numbers because a stored code would come to mean another key if a constant
  // were renumbered.
  EXPECT_EQ(Keys::ENTER, 66);
  EXPECT_EQ(Keys::ESCAPE, 111);
  EXPECT_EQ(Keys::BACK, 4);
  EXPECT_EQ(Keys::A, 29);
  EXPECT_EQ(Keys::NUM_1, 8);
  EXPECT_EQ(Keys::NUM_9, 16);
  EXPECT_EQ(Keys::NUMPAD_ENTER, 160);
  EXPECT_EQ(Keys::CONTROL_LEFT, 129);
  EXPECT_EQ(Keys::CONTROL_RIGHT, 130);
  EXPECT_EQ(Keys::UP, 19);
  EXPECT_EQ(Keys::RIGHT, 22);
}

}  // namespace

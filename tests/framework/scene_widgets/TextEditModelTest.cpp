/*
 * Exercises the text-editing model on its own, with no stage, font or key codes. A test sets up a
 * model's limit, mode or filter, drives it with edit calls and compares text, cursor and selection
 * afterwards. Positions and lengths count code points, while text goes in and comes out as UTF-8.
 * Setup order matters, because setText leaves the cursor at the end, where later typing is
 * inserted.
 */
#include "framework/scene/TextEditModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fw {
namespace {

std::u32string u32(std::string_view utf8) { return TextEditModel::fromUtf8(utf8); }

TEST(TextEditModelTest, Utf8RoundTripCountsCodePoints) {
  TextEditModel model;
  model.setText("a\xC3\xA9\xE0\xB8\x81\xF0\x9F\x98\x80");  // a, e-acute, Thai ko kai, an emoji
  // The text holds one sequence of each UTF-8 length, 1 + 2 + 3 + 4 = 10 bytes, so counting bytes
  // would give 10 here instead of 4.
  EXPECT_EQ(model.length(), 4);
  EXPECT_EQ(model.getCursor(), 4);
  EXPECT_EQ(model.getText(), "a\xC3\xA9\xE0\xB8\x81\xF0\x9F\x98\x80");
  // One backspace has to take all four bytes of the emoji; removing a single byte would leave a
  // broken sequence at the end.
  model.deleteBackward();
  EXPECT_EQ(model.getText(), "a\xC3\xA9\xE0\xB8\x81");
  // Broken bytes become replacement characters, never a crash.
  model.setText("\xC3");
  // A lead byte without its continuation byte decodes to exactly one U+FFFD, so the cursor and
  // length stay usable.
  EXPECT_EQ(model.text(), std::u32string(1, 0xFFFD));
}

struct TypingCase {
  const char* name;
  // Counted in code points; zero and negative values both mean no limit.
  int maxLength;
  bool filterDigitsOut;
  std::string start;
  std::string typed;
  std::string expected;
};

class TypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingTest, FilterAndMaxLengthDecideWhatIsInserted) {
  const TypingCase& c = GetParam();
  TextEditModel model;
  model.setMaxLength(c.maxLength);
  model.setText(c.start);
  // The filter is set after the start text, so only the typed characters are put to it.
  if (c.filterDigitsOut) model.setAcceptFn([](char32_t ch) { return ch < U'0' || ch > U'9'; });
  // The result of type is ignored on purpose: a refused character is skipped and the loop goes on.
  // With "1a2b3c", a limit of 2 and digits filtered out, a and b go in and c finds the text full.
  for (char32_t ch : u32(c.typed)) model.type(ch);
  EXPECT_EQ(model.getText(), c.expected);
}

// In the control-character case the literal is split after \x7f because a hex escape swallows the
// hex digits that follow it, and b is one. The final line break is refused too, since the model is
// in one-line mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingTest,
    ::testing::Values(TypingCase{"NoLimit", 0, false, "", "hello world", "hello world"},
                      TypingCase{"NegativeMeansNoLimit", -3, false, "", "abcdef", "abcdef"},
                      TypingCase{"LimitStopsAtMax", 3, false, "", "abcdef", "abc"},
                      TypingCase{"LimitCountsExistingText", 4, false, "ab", "cdef", "abcd"},
                      TypingCase{"FilterDropsRefused", 0, true, "", "a1b2c3", "abc"},
                      TypingCase{"FilterAndLimit", 2, true, "", "1a2b3c", "ab"},
                      TypingCase{"ControlCharactersRefused", 0, false, "", "a\x01\x1b\x7f" "b\n", "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEditModelTest, FilterSeesTheTextGrowWhilePasting) {
  // A filter that allows fewer than 10 characters must hold for pastes too.
  TextEditModel model;
  // The filter reads the live length, so it has to be asked again before each pasted character.
  // The letters a to j meet lengths 0 to 9 and pass; k meets 10 and is refused. Filtering the
  // whole paste up front would let all 26 in.
  model.setAcceptFn([&model](char32_t) { return model.length() < 10; });
  model.insertUtf8("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(model.getText(), "abcdefghij");
}

TEST(TextEditModelTest, TypingReplacesTheSelectionAndMaxLengthCountsItAsFreed) {
  TextEditModel model;
  model.setMaxLength(3);
  model.setText("abc");
  EXPECT_FALSE(model.type(U'x'));
  model.setSelection(1, 3);
  // The selection covers "bc", so replacing it leaves 1 + 1 = 2 characters, within the limit of 3.
  // Checking the limit before freeing the selection would refuse this as it did above.
  EXPECT_TRUE(model.type(U'x'));
  EXPECT_EQ(model.getText(), "ax");
  EXPECT_EQ(model.getCursor(), 2);
  EXPECT_FALSE(model.hasSelection());
}

TEST(TextEditModelTest, PasteNormalisesLineBreaksForOneLineAndManyLines) {
  TextEditModel single;
  single.insertUtf8("one\r\ntwo\tthree\n");
  // In one-line mode line breaks vanish without leaving a space, while a tab turns into one space.
  EXPECT_EQ(single.getText(), "onetwo three");

  TextEditModel multi;
  multi.setMultiLine(true);
  multi.insertUtf8("one\r\ntwo\rthree");
  // The pair \r\n must become one break, not two, and a lone \r counts as a break as well.
  EXPECT_EQ(multi.getText(), "one\ntwo\nthree");
}

TEST(TextEditModelTest, PasswordModeMasksAndNeverCopies) {
  TextEditModel model;
  model.setText("s3cret");
  model.setPasswordMode(true);
  model.setPasswordCharacter(U'*');
  EXPECT_EQ(model.displayText(), u32("******"));
  model.selectAll();
  // The result is empty rather than an empty string, so a caller can tell a refusal from copied
  // text.
  EXPECT_FALSE(model.copyText().has_value());
  EXPECT_FALSE(model.cut().has_value());
  EXPECT_EQ(model.getText(), "s3cret") << "a refused cut must not delete either";
  // Word jumps would tell where the spaces are; they go to the ends.
  model.setText("ab cd");
  model.setCursor(5);
  // Outside password mode this jump would stop at 3, the start of "cd".
  model.left(false, true);
  EXPECT_EQ(model.getCursor(), 0);

  model.setPasswordMode(false);
  model.setSelection(0, 2);
  EXPECT_EQ(model.copyText().value_or(""), "ab");
  EXPECT_EQ(model.cut().value_or(""), "ab");
  EXPECT_EQ(model.getText(), " cd");
}

struct KeyCase {
  const char* name;
  std::string start;
  int cursor;
  int anchor;  // -1: no selection
  std::function<void(TextEditModel&)> keys;
  std::string text;
  int expectedCursor;
  // When this is -1 the test only checks that nothing is selected and never looks at expectedEnd.
  int expectedStart;  // selection start, -1 for none
  int expectedEnd;
};

class EditingKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditingKeysTest, MoveCursorSelectAndDelete) {
  const KeyCase& c = GetParam();
  TextEditModel model;
  // Several cases contain line breaks and test Home and End within one line, so the model has to
  // keep them.
  model.setMultiLine(true);
  model.setText(c.start);
  if (c.anchor >= 0) {
    model.setCursor(c.anchor);
    // The anchor is placed first and the cursor then moves away from it while selecting. The
    // cursor may end up on either side: cursor 1 with anchor 3 still selects from 1 to 3.
    model.moveCursor(c.cursor, true);
  } else {
    model.setCursor(c.cursor);
  }
  c.keys(model);
  EXPECT_EQ(model.getText(), c.text);
  EXPECT_EQ(model.getCursor(), c.expectedCursor);
  if (c.expectedStart < 0) {
    EXPECT_FALSE(model.hasSelection());
  } else {
    ASSERT_TRUE(model.hasSelection());
    EXPECT_EQ(model.getSelectionStart(), c.expectedStart);
    EXPECT_EQ(model.getSelectionEnd(), c.expectedEnd);
  }
}

// Word jumps stop at word edges: Ctrl+Left from 14 in "one two  three" lands on 9, the start of
// the last word, and Ctrl+Right from 0 lands on 3, the end of the first. In "ab\ncd\nef" the
// middle line runs from 3 to 5, which gives the Home and End results. A plain arrow with a
// selection goes to its edge and not one step further.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditingKeysTest,
    ::testing::Values(
        KeyCase{"LeftAtStartStays", "abc", 0, -1, [](auto& m) { m.left(false); }, "abc", 0, -1, 0},
        KeyCase{"RightAtEndStays", "abc", 3, -1, [](auto& m) { m.right(false); }, "abc", 3, -1, 0},
        KeyCase{"ShiftLeftTwiceSelects", "abcd", 3, -1, [](auto& m) { m.left(true); m.left(true); }, "abcd", 1, 1, 3},
        KeyCase{"LeftCollapsesSelectionToStart", "abcd", 3, 1, [](auto& m) { m.left(false); }, "abcd", 1, -1, 0},
        KeyCase{"RightCollapsesSelectionToEnd", "abcd", 1, 3, [](auto& m) { m.right(false); }, "abcd", 3, -1, 0},
        KeyCase{"CtrlLeftJumpsWord", "one two  three", 14, -1, [](auto& m) { m.left(false, true); }, "one two  three",
                9, -1, 0},
        KeyCase{"CtrlRightJumpsWord", "one two", 0, -1, [](auto& m) { m.right(false, true); }, "one two", 3, -1, 0},
        KeyCase{"HomeEndOfLine", "ab\ncd\nef", 4, -1, [](auto& m) { m.home(false); }, "ab\ncd\nef", 3, -1, 0},
        KeyCase{"ShiftEndSelectsToLineEnd", "ab\ncd\nef", 3, -1, [](auto& m) { m.end(true); }, "ab\ncd\nef", 5, 3, 5},
        KeyCase{"BackspaceAtStartDoesNothing", "abc", 0, -1, [](auto& m) { m.deleteBackward(); }, "abc", 0, -1, 0},
        KeyCase{"BackspaceDeletesSelection", "abcd", 1, 3, [](auto& m) { m.deleteBackward(); }, "ad", 1, -1, 0},
        KeyCase{"CtrlBackspaceDeletesWord", "one two", 7, -1, [](auto& m) { m.deleteBackward(true); }, "one ", 4, -1,
                0},
        KeyCase{"DeleteForwardAtEndDoesNothing", "abc", 3, -1, [](auto& m) { m.deleteForward(); }, "abc", 3, -1, 0},
        KeyCase{"DeleteForwardOne", "abc", 1, -1, [](auto& m) { m.deleteForward(); }, "ac", 1, -1, 0},
        KeyCase{"SelectAll", "abc", 1, -1, [](auto& m) { m.selectAll(); }, "abc", 3, 0, 3},
        KeyCase{"SelectAllOfEmptyIsNoSelection", "", 0, -1, [](auto& m) { m.selectAll(); }, "", 0, -1, 0},
        KeyCase{"SetCursorClamps", "abc", 0, -1, [](auto& m) { m.setCursor(99); }, "abc", 3, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw

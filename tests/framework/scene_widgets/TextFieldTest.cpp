/*
 * Drives text fields and text areas the way a back-end would: keys, typed characters and touches
 * enter through the application's input, pass through the stage and reach the focused or touched
 * widget. Results are read from the text, focus, clipboard and change events, or from the draws a
 * recording batch and probe drawables keep. A key-down and its typed character arrive as separate
 * events, which is what the Enter and Tab tests turn on. Drawing tests tell text, hint and mask
 * apart by colour and texture position, so the style colours have to differ.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "WidgetTestSupport.h"
#include "framework/core/Application.h"
#include "framework/core/Keys.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/InputListener.h"
#include "framework/scene/TextArea.h"
#include "framework/scene/TextField.h"

namespace fw {
namespace {

using widget_test::probe;
using widget_test::StageApp;

const Color kText(0.1f, 0.2f, 0.3f, 1);
const Color kHint(0.9f, 0.5f, 0.1f, 1);

// The probes are created anew on each call, so two fields never share a record of draws. The
// background's padding of 2 is the inset from which the text starts, and the cursor is 2 pixels
// wide.
TextFieldStyle fieldStyle(std::shared_ptr<BitmapFont> font) {
  TextFieldStyle style;
  style.font = font;
  style.fontColor = kText;
  style.messageFontColor = kHint;
  style.cursor = probe(2, 0);
  style.selection = probe();
  style.background = probe(0, 0, 2);
  return style;
}

// Member initialisers run in declaration order before the constructor body, so app exists first
// and font is ready when the two fields ask for their style. Moving font below the fields would
// hand them an unset pointer.
struct FieldFixture : ::testing::Test {
  FieldFixture() {
    // The field covers x 10 to 160 and y 60 to 76, so the taps at (20, 65) in the tests land on
    // it. It lies above the password field, which the Tab test depends on.
    name->setBounds(10, 60, 150, 16);
    password->setBounds(10, 30, 150, 16);
    password->setPasswordMode(true);
    app.stage().addActor(name);
    app.stage().addActor(password);
  }
  StageApp app;
  std::shared_ptr<BitmapFont> font = scene_test::boxFont();
  std::shared_ptr<TextField> name = std::make_shared<TextField>("", fieldStyle(font));
  std::shared_ptr<TextField> password = std::make_shared<TextField>("", fieldStyle(font));
};

// The form of the login screens in miniature: Enter on key-down clears the
// focus and submits; a typed line break submits as well (for keyboards
// that only type it). The typed character that follows a key-down Enter
// then finds no focused field, so the form submits once.
class EnterSubmit : public InputListener {
 public:
  // Only a reference is kept, so the counter has to outlive the listener.
  explicit EnterSubmit(int& submits) : submits_(submits) {}
  bool keyDown(InputEvent& event, int keycode) override {
    if (keycode != Keys::ENTER && keycode != Keys::NUMPAD_ENTER) return false;
    event.getStage()->setKeyboardFocus(nullptr);
    ++submits_;
    return true;
  }

 private:
  int& submits_;
};

TEST_F(FieldFixture, EnterSubmitsOnceWhenKeyDownClearsTheFocus) {
  int submits = 0;
  password->addListener(std::make_shared<EnterSubmit>(submits));
  // This is the typed path; it clears the focus just as the key-down path does, so either one ends
  // the input.
  password->setTextFieldListener([&](TextField& field, char32_t c) {
    if (c == U'\n' || c == U'\r') {
      field.getStage()->setKeyboardFocus(nullptr);
      ++submits;
    }
  });
  app.stage().setKeyboardFocus(password.get());
  app.type(U"pw");
  app.key(Keys::ENTER, U'\r');
  EXPECT_EQ(submits, 1);
  EXPECT_EQ(app.stage().getKeyboardFocus(), nullptr);
  EXPECT_EQ(password->getText(), "pw");

  // A keyboard that only types the line break submits through the typed path.
  app.stage().setKeyboardFocus(password.get());
  // type sends no key-down, so EnterSubmit is not asked and only the typed path can raise the
  // count from 1 to 2.
  app.type(U"\n");
  EXPECT_EQ(submits, 2);
  EXPECT_EQ(app.stage().getKeyboardFocus(), nullptr);
}

TEST_F(FieldFixture, KeysGoOnlyToTheFocusedField) {
  app.type(U"x");
  EXPECT_EQ(name->getText(), "");
  EXPECT_FALSE(app.input().keyDown(Keys::A)) << "with no field focused the key is not the stage's";
  // Each key-down is paired with a key-up so that no key stays pressed for the steps that follow.
  app.input().keyUp(Keys::A);
  app.stage().setKeyboardFocus(name.get());
  EXPECT_TRUE(app.input().keyDown(Keys::A)) << "a focused field keeps every key from the map";
  app.input().keyUp(Keys::A);
  app.type(U"ab");
  // The cursor goes from 2 back to 1, so c lands between a and b.
  app.key(Keys::LEFT);
  app.type(U"c");
  EXPECT_EQ(name->getText(), "acb");
  EXPECT_EQ(password->getText(), "");
}

TEST_F(FieldFixture, TouchFocusesAndOnlyMobileOpensTheKeyboard) {
  std::vector<bool> shown;
  app.input().setOnscreenKeyboardHook([&](bool visible) { shown.push_back(visible); });
  app.tap(20, 65);
  EXPECT_EQ(app.stage().getKeyboardFocus(), name.get());
  EXPECT_TRUE(shown.empty()) << "desktop has no on-screen keyboard to open";

  StageApp phone(200, 100, ApplicationType::iOS);
  auto field = std::make_shared<TextField>("", fieldStyle(font));
  field->setBounds(10, 30, 150, 16);
  phone.stage().addActor(field);
  std::vector<bool> phoneShown;
  phone.input().setOnscreenKeyboardHook([&](bool visible) { phoneShown.push_back(visible); });
  phone.tap(20, 35);
  EXPECT_EQ(phone.stage().getKeyboardFocus(), field.get());
  // Exactly one call is expected, with true: a repeated request or a hide after the release would
  // fail here.
  EXPECT_EQ(phoneShown, std::vector<bool>{true});
}

TEST_F(FieldFixture, OnlyThePrimaryButtonFocuses) {
  // The last argument is the button; 1 is not the primary one, which is 0 and the default that tap
  // uses.
  app.down(20, 65, 0, 1);
  app.up(20, 65, 0, 1);
  EXPECT_EQ(app.stage().getKeyboardFocus(), nullptr);
  app.tap(20, 65);
  EXPECT_EQ(app.stage().getKeyboardFocus(), name.get());
}

TEST_F(FieldFixture, TouchPlacesTheCursorAndDragSelects) {
  name->setText("abcdef");  // box glyphs advance 6; the text starts at the 2-pixel inset
  // Field left 10, inset 2, two glyphs of 6 and one more pixel make 25. That is just inside the
  // third glyph, nearer its left edge, so the cursor goes to 2.
  app.down(10 + 2 + 12 + 1, 65);
  EXPECT_EQ(name->getCursorPosition(), 2);
  // Five glyphs past the inset is position 5, so the drag selects from 2 to 5, "cde".
  app.drag(10 + 2 + 30, 65);
  app.up(10 + 2 + 30, 65);
  EXPECT_EQ(name->getSelection(), "cde");
  app.tap(10 + 2 + 6, 65);
  EXPECT_EQ(name->getCursorPosition(), 1);
  EXPECT_EQ(name->getSelection(), "");
}

TEST_F(FieldFixture, DisabledFieldTakesNoFocusAndNoText) {
  name->setDisabled(true);
  app.tap(20, 65);
  EXPECT_EQ(app.stage().getKeyboardFocus(), nullptr);
  // Focus is forced from code here, to show that a disabled field refuses text even when it holds
  // the focus.
  app.stage().setKeyboardFocus(name.get());
  app.type(U"abc");
  EXPECT_EQ(name->getText(), "");
}

TEST_F(FieldFixture, ClipboardKeysNeverCopyOutOfAPasswordField) {
  Clipboard& clipboard = Application::current().getClipboard();
  // Known contents make a refused copy visible: both a leaked password and a clipboard wiped to
  // nothing would change them.
  clipboard.setContents("before");
  password->setText("secret");
  app.stage().setKeyboardFocus(password.get());
  app.withCtrl(Keys::A);
  app.withCtrl(Keys::C);
  EXPECT_EQ(clipboard.getContents(), "before");
  app.withCtrl(Keys::X);
  EXPECT_EQ(clipboard.getContents(), "before");
  EXPECT_EQ(password->getText(), "secret");

  name->setText("user name");
  app.stage().setKeyboardFocus(name.get());
  app.withCtrl(Keys::A);
  app.withCtrl(Keys::X);
  EXPECT_EQ(clipboard.getContents(), "user name");
  EXPECT_EQ(name->getText(), "");
  // The cursor ends up behind the pasted text, so the second paste appends instead of replacing.
  app.withCtrl(Keys::V);
  app.withCtrl(Keys::V);
  EXPECT_EQ(name->getText(), "user nameuser name");
}

TEST_F(FieldFixture, PasteRunsThroughFilterAndMaxLength) {
  Application::current().getClipboard().setContents("ab1cd2ef");
  name->setMaxLength(4);
  name->setTextFieldFilter([](const TextField&, char32_t c) { return c < U'0' || c > U'9'; });
  app.stage().setKeyboardFocus(name.get());
  app.withCtrl(Keys::V);
  // The digits are dropped without using up any of the limit. Cutting the paste to four characters
  // before filtering would leave only "abc".
  EXPECT_EQ(name->getText(), "abcd");
}

TEST_F(FieldFixture, ChangeEventsForTypingAndCodeAndCancelUndoes) {
  int changes = 0;
  bool refuse = false;
  // Both variables are captured by reference, so the test can switch to refusing later without a
  // new listener.
  name->addListener(std::make_shared<ChangeListener>([&](ChangeEvent& event, Actor*) {
    ++changes;
    if (refuse) event.cancel();
  }));
  app.stage().setKeyboardFocus(name.get());
  app.type(U"ab");
  // Each typed character raises its own event, not one per burst.
  EXPECT_EQ(changes, 2);
  name->setText("ab");
  EXPECT_EQ(changes, 2) << "the same text is no change";
  name->setText("xyz");
  EXPECT_EQ(changes, 3);
  app.key(Keys::LEFT);
  EXPECT_EQ(changes, 3) << "moving the cursor changes no text";
  // From here on each edit still raises its event and is then taken back, so the count climbs from
  // 3 to 5 while the text stays "xyz".
  refuse = true;
  app.type(U"q");
  app.type(U"\b");
  EXPECT_EQ(name->getText(), "xyz");
  EXPECT_EQ(changes, 5);
}

TEST_F(FieldFixture, TabMovesFocusDownThroughTheFieldsWhenTraversalIsOn) {
  password->setText("pw");
  app.stage().setKeyboardFocus(name.get());
  app.key(Keys::TAB, U'\t');
  EXPECT_EQ(app.stage().getKeyboardFocus(), password.get());
  // Arriving by Tab selects the whole text. Still reading "pw" also shows that the typed tab did
  // not replace the selection.
  EXPECT_EQ(password->getSelection(), "pw");
  EXPECT_EQ(name->getText(), "") << "a tab is never typed";
  // The setting belongs to the field that has the focus now, so it is turned off on password and
  // not on name.
  password->setFocusTraversal(false);
  app.key(Keys::TAB, U'\t');
  EXPECT_EQ(app.stage().getKeyboardFocus(), password.get());
}

TEST_F(FieldFixture, OnlyFontCharsDropsCharactersTheFontLacks) {
  // Has no glyph of its own for digits but still supplies a replacement picture for them. The
  // field therefore has to ask whether the font really has a character, not whether something can
  // be drawn for it.
  struct NoDigits : scene_test::BoxGlyphSource {
    bool loadGlyph(uint32_t cp, GlyphBitmap& out) override {
      if (cp >= '0' && cp <= '9') return false;
      return BoxGlyphSource::loadGlyph(cp, out);
    }
    bool loadMissingGlyph(GlyphBitmap& out) override { return BoxGlyphSource::loadGlyph('?', out); }
  };
  auto field = std::make_shared<TextField>("", fieldStyle(std::make_shared<BitmapFont>(std::make_shared<NoDigits>())));
  app.stage().addActor(field);
  app.stage().setKeyboardFocus(field.get());
  app.type(U"a1b");
  // The check is on by default; nothing in this test has set it before the digit is dropped.
  EXPECT_EQ(field->getText(), "ab");
  field->setOnlyFontChars(false);
  app.type(U"2");
  EXPECT_EQ(field->getText(), "ab2");
}

TEST_F(FieldFixture, CursorBlinksOnlyWhileFocused) {
  // With half a second per phase, 0.3 s is still in the visible phase and 0.6 s is in the hidden
  // one.
  name->setBlinkTime(0.5f);
  app.stage().setKeyboardFocus(name.get());
  app.stage().act(0.3f);
  EXPECT_TRUE(name->isCursorVisible());
  app.stage().act(0.3f);
  EXPECT_FALSE(name->isCursorVisible());
  app.type(U"a");
  EXPECT_TRUE(name->isCursorVisible()) << "typing shows the cursor at once";
  app.stage().setKeyboardFocus(nullptr);
  // This step is longer than the blink time, so a blink that kept running without focus would hide
  // the cursor.
  app.stage().act(0.6f);
  EXPECT_TRUE(name->isCursorVisible());
}

// Glyph quads drawn in the given colour.
int quadsIn(const RecordingBatch& batch, const Color& color) {
  int n = 0;
  for (auto& draw : batch.draws()) {
    // Colours are compared exactly, so any tint or fading on the way to the batch would make the
    // count drop to 0. Draws without a texture are not glyphs and are skipped.
    if (draw.info.texture && draw.color == color) ++n;
  }
  return n;
}

struct PlaceholderCase {
  const char* name;
  std::string text;
  bool focused;
  // The message "Name" has four glyphs, so 4 means shown in full and 0 means hidden.
  int hintQuads;
  int textQuads;
};

class PlaceholderTest : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(PlaceholderTest, MessageTextShowsOnlyWhileEmptyAndUnfocused) {
  const PlaceholderCase& c = GetParam();
  StageApp app;
  auto field = std::make_shared<TextField>(c.text, fieldStyle(scene_test::boxFont()));
  field->setMessageText("Name");
  field->setBounds(0, 0, 150, 16);
  app.stage().addActor(field);
  if (c.focused) app.stage().setKeyboardFocus(field.get());
  app.stage().draw();
  EXPECT_EQ(quadsIn(*app.fixture.batch, kHint), c.hintQuads);
  EXPECT_EQ(quadsIn(*app.fixture.batch, kText), c.textQuads);
}

// Focus hides the hint even while the field is empty, and text hides it with or without focus.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceholderTest,
                         ::testing::Values(PlaceholderCase{"EmptyUnfocused", "", false, 4, 0},
                                           PlaceholderCase{"EmptyFocused", "", true, 0, 0},
                                           PlaceholderCase{"WithText", "ab", false, 0, 2},
                                           PlaceholderCase{"WithTextFocused", "abc", true, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFieldDrawTest, PasswordModeDrawsOneMaskGlyphPerCharacter) {
  StageApp app;
  auto field = std::make_shared<TextField>("abc", fieldStyle(scene_test::boxFont()));
  field->setBounds(0, 0, 150, 16);
  app.stage().addActor(field);
  app.stage().draw();
  // The left texture coordinate serves as the identity of a glyph: different letters sit at
  // different places in the font texture.
  std::set<float> plain;
  for (auto& d : app.fixture.batch->draws()) {
    if (d.color == kText) plain.insert(d.info.u);
  }
  EXPECT_EQ(plain.size(), 3u) << "three different glyphs";

  // Without this the three draws of the plain text would be counted again and spoil both checks
  // below.
  app.fixture.batch->clearRecords();
  field->setPasswordMode(true);
  field->setPasswordCharacter(U'*');
  app.stage().draw();
  std::set<float> masked;
  // A set merges equal entries, so the number of glyphs needs its own counter: three draws, one
  // distinct picture.
  int count = 0;
  for (auto& d : app.fixture.batch->draws()) {
    if (d.color == kText) {
      masked.insert(d.info.u);
      ++count;
    }
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(masked.size(), 1u) << "every character drawn as the mask";
}

TEST(TextFieldDrawTest, BackgroundAndTextColourFollowFocusAndDisabled) {
  const Color focusedText(0.4f, 0.8f, 0.2f, 1);
  const Color disabledText(0.5f, 0.5f, 0.5f, 1);
  struct Case {
    const char* name;
    bool focused, disabled;
    bool focusedBackground;  // else the plain background
    Color text;
  };
  for (const Case& c : {Case{"Idle", false, false, false, kText}, Case{"Focused", true, false, true, focusedText},
                        Case{"Disabled", false, true, false, disabledText},
                        Case{"DisabledWhileFocused", true, true, false, disabledText}}) {
    StageApp app;
    TextFieldStyle style = fieldStyle(scene_test::boxFont());
    // A second probe, separate from the plain background, lets the record show which of the two
    // was drawn.
    style.focusedBackground = probe(0, 0, 2);
    style.focusedFontColor = focusedText;
    style.disabledFontColor = disabledText;
    auto field = std::make_shared<TextField>("abc", style);
    field->setBounds(0, 0, 150, 16);
    app.stage().addActor(field);
    if (c.focused) app.stage().setKeyboardFocus(field.get());
    // Disabling comes after focusing, so the last case is a field that really had the focus when
    // it was disabled. Disabled wins there for both background and text colour.
    field->setDisabled(c.disabled);
    app.stage().draw();
    // The style holds its drawables by shared pointer, so these are the same probes the field
    // draws with.
    auto* plain = static_cast<widget_test::ProbeDrawable*>(style.background.get());
    auto* focused = static_cast<widget_test::ProbeDrawable*>(style.focusedBackground.get());
    EXPECT_EQ(focused->rects.size(), c.focusedBackground ? 1u : 0u) << c.name;
    EXPECT_EQ(plain->rects.size(), c.focusedBackground ? 0u : 1u) << c.name;
    EXPECT_EQ(quadsIn(*app.fixture.batch, c.text), 3) << c.name;
  }
}

TEST(TextFieldDrawTest, LongTextScrollsToKeepTheCursorInside) {
  StageApp app;
  auto field = std::make_shared<TextField>("", fieldStyle(scene_test::boxFont()));
  field->setBounds(0, 0, 64, 16);  // 60 pixels inside: ten glyphs
  app.stage().addActor(field);
  app.stage().setKeyboardFocus(field.get());
  // Twenty glyphs of 6 pixels need 120, twice the room inside, so the text has to scroll.
  app.type(U"abcdefghijklmnopqrst");
  app.stage().draw();
  auto* cursor = static_cast<widget_test::ProbeDrawable*>(field->getStyle().cursor.get());
  // Asserted rather than expected, because back() on an empty vector below is undefined.
  ASSERT_FALSE(cursor->rects.empty());
  // The field starts at x 0, so the inner area runs from 2 to 62 in stage coordinates.
  EXPECT_LE(cursor->rects.back().x, 62);
  EXPECT_GE(cursor->rects.back().x, 2);
  EXPECT_LE(quadsIn(*app.fixture.batch, kText), 10);
}

TEST(TextAreaTest, EnterInsertsALineAndUpDownMoveBetweenLines) {
  StageApp app;
  auto area = std::make_shared<TextArea>("", fieldStyle(scene_test::boxFont()));
  area->setPrefRows(3);
  // Three lines of 12 pixels plus the background's padding of 2 above and below make 40.
  EXPECT_EQ(area->getPrefHeight(), 3 * 12 + 4);
  area->setBounds(0, 0, 150, area->getPrefHeight());
  app.stage().addActor(area);
  app.stage().setKeyboardFocus(area.get());
  app.type(U"abc");
  app.key(Keys::ENTER, U'\r');
  app.type(U"de");
  EXPECT_EQ(area->getText(), "abc\nde");
  app.key(Keys::UP);
  // The cursor was at 6, column 2 of "de", and keeps that column on the line above.
  EXPECT_EQ(area->getCursorPosition(), 2);
  app.key(Keys::END);
  EXPECT_EQ(area->getCursorPosition(), 3);
  app.key(Keys::DOWN);
  // Column 3 does not exist on "de", so the cursor stops at that line's end: 4 + 2 = 6.
  EXPECT_EQ(area->getCursorPosition(), 6);
  EXPECT_EQ(area->getLines().size(), 2u);
}

TEST(TextAreaTest, CtrlEnterIsLeftToTheFormAndAddsNoLine) {
  StageApp app;
  auto area = std::make_shared<TextArea>("", fieldStyle(scene_test::boxFont()));
  app.stage().addActor(area);
  int submits = 0;
  struct CtrlEnter : InputListener {
    int* submits;
    bool keyDown(InputEvent&, int keycode) override {
      fw::Input& input = Application::current().getInput();
      bool ctrl = input.isKeyPressed(Keys::CONTROL_LEFT) || input.isKeyPressed(Keys::CONTROL_RIGHT);
      // Returning false leaves a plain Enter to the area itself; returning true for Ctrl+Enter
      // claims the key.
      if (keycode != Keys::ENTER || !ctrl) return false;
      ++*submits;
      return true;
    }
  };
  auto listener = std::make_shared<CtrlEnter>();
  listener->submits = &submits;
  area->addListener(listener);
  app.stage().setKeyboardFocus(area.get());
  app.type(U"hi");
  // Control is held by hand around the key, since withCtrl sends no typed character and this test
  // needs the '\r' that follows Enter.
  app.input().keyDown(Keys::CONTROL_LEFT);
  app.key(Keys::ENTER, U'\r');
  app.input().keyUp(Keys::CONTROL_LEFT);
  EXPECT_EQ(submits, 1);
  EXPECT_EQ(area->getText(), "hi");
  app.key(Keys::ENTER, U'\r');
  EXPECT_EQ(submits, 1);
  // The typed '\r' is stored as '\n', and the one Enter adds one line although it sends both a
  // key-down and a character.
  EXPECT_EQ(area->getText(), "hi\n");
}

TEST(TextAreaTest, LongLinesWrapAtSpaces) {
  auto area = std::make_shared<TextArea>("aaaa bbbb cccc", fieldStyle(scene_test::boxFont()));
  // 4 is the padding of both sides and 60 is ten glyphs of 6.
  area->setSize(4 + 6 * 10, 40);  // ten glyphs a line
  auto& lines = area->getLines();
  ASSERT_EQ(lines.size(), 2u);
  // Lines are pairs of start and end with the end left out. The space at the wrap stays on the
  // first line, so "aaaa bbbb " takes 0 to 10 and "cccc" takes 10 to 14, with no character lost
  // between them.
  EXPECT_EQ(lines[0], std::make_pair(0, 10));
  EXPECT_EQ(lines[1], std::make_pair(10, 14));
}

}  // namespace
}  // namespace fw

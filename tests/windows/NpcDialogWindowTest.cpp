// The conversation window on a stage: its answers (icons, gaps, unknown
// codes), the NPC's lines, the mobile layout and closing.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"
#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "WindowTestSupport.h"
#include "core/ClientSettings.h"
#include "framework/core/Keys.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "ui/UiAssets.h"
#include "windows/NpcDialogWindow.h"

namespace velmar::windowtest {
namespace {

// U+00EE U+0080 and a code: inline icon code - 0x81 when the catalogue has it.
const std::string kIcon0 = "\xC3\xAE\xC2\x80\xC2\x81";
// 0x9F - 0x81 is 30, one past the last icon index 29, so the lookup misses and the tests can
// expect these bytes to stay in the text unchanged.
const std::string kNoSuchIcon = "\xC3\xAE\xC2\x80\xC2\x9F";  // code 0x9F: the 31st icon of 30

// What the window's three callbacks reported: how often it asked to be closed, the answer numbers
// in the order they were tapped, and how often it said it was gone.
struct Recorded {
  int closeRequests = 0;
  std::vector<int> replies;
  int closed = 0;
};

class NpcDialogWindowTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture and write into recorded, so a test can tell a request to
  // close from the end of the closing.
  std::shared_ptr<NpcDialogWindow> open(const std::vector<std::string>& lines,
                                        const std::vector<std::string>& replies) {
    return NpcDialogWindow::show(
        *view.stage, settings, "Mira", lines, replies, [this] { ++recorded.closeRequests; },
        [this](int reply) { recorded.replies.push_back(reply); }, [this] { ++recorded.closed; });
  }
  // Advances in steps of 1/60 second, as frames would, so that slides run through their middle
  // states; 0.3 seconds is about 18 steps.
  void act(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) view.stage->act(1.0f / 60);
  }
  // Answers come in table order, so index i is the reply at i in the list and the farewell is
  // last. The pointers belong to the window, so fetch them again after update().
  std::vector<fw::TextButton*> answers(NpcDialogWindow& window) { return all<fw::TextButton>(window.repliesTable()); }

  // Members are built from the top and destroyed in reverse, so the application exists before the
  // assets and the stage and outlives both.
  test::TestApplication app{fw::ApplicationType::Desktop, 1280, 720};
  test::ToolkitAssets assets;
  fw::scene_test::StageFixture view{1280, 720};
  ClientSettings settings{ClientConfig()};
  Recorded recorded;
};

TEST_F(NpcDialogWindowTest, AnswersShowTextIconsAndGapsAndReportTheirNumbers) {
  // The last literal is split because a hex escape takes all the hex digits that follow: written
  // in one piece, the 1 and 2 would become part of the escape and the number would vanish.
  auto window = open({"Hello"}, {"Buy", kIcon0, "x" + kNoSuchIcon, "Price\x01" "12"});
  act(0.3f);
  auto buttons = answers(*window);
  // The four replies and the farewell that the window adds itself.
  ASSERT_EQ(buttons.size(), 5u);

  // Plain text.
  EXPECT_EQ(buttons[0]->getText(), "Buy");
  // Only an icon: the icon, no text.
  auto icons = all<fw::Image>(buttons[1]);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0]->getDrawable() != nullptr, true);
  // An icon answer may still hold a label, but it must be empty, or the raw code would show beside
  // the picture.
  for (const std::string& text : labelTexts(buttons[1])) EXPECT_EQ(text, "");
  // A code without an icon is text as it stands.
  EXPECT_EQ(buttons[2]->getText(), "x" + kNoSuchIcon);
  EXPECT_TRUE(all<fw::Image>(buttons[2]).empty());
  // Word, gap, number: the word at the left edge, the number at the right.
  fw::Label* word = labelWithText(buttons[3], "Price");
  fw::Label* number = labelWithText(buttons[3], "12");
  ASSERT_NE(word, nullptr);
  ASSERT_NE(number, nullptr);
  // The button's content edges, inside its padding and in stage units, so that they can be
  // compared with the labels however deeply those are nested or scaled.
  const float left = buttons[3]->localToStageCoordinates(fw::Vector2(buttons[3]->getPadLeft(), 0)).x;
  const float right =
      buttons[3]->localToStageCoordinates(fw::Vector2(buttons[3]->getWidth() - buttons[3]->getPadRight(), 0)).x;
  EXPECT_NEAR(word->localToStageCoordinates(fw::Vector2(0, 0)).x, left, 1.0f);
  EXPECT_NEAR(number->localToStageCoordinates(fw::Vector2(number->getWidth(), 0)).x, right, 1.0f);
  // Farewell last, in the catalogue's words (the key when it has none).
  EXPECT_EQ(buttons[4]->getText(), "id_npc_farewell");

  // Replies are numbered from 1 by their place in the list, so indices 0 and 3 report 1 and 4. The
  // farewell at index 4 reports 0, whatever the number of replies.
  for (int i : {0, 3, 4}) tapOn(*view.stage, *buttons[static_cast<size_t>(i)]);
  EXPECT_EQ(recorded.replies, (std::vector<int>{1, 4, 0}));
}

TEST_F(NpcDialogWindowTest, NoRepliesLeaveOnlyFarewell) {
  auto window = open({}, {});
  auto buttons = answers(*window);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->getText(), "id_npc_farewell");
}

TEST_F(NpcDialogWindowTest, TheNpcsLinesDropIconsAndShowGapsAsBlanks) {
  // The icon goes without leaving a blank, since the space after "Take" is part of the text, while
  // the gap code turns into one. The unknown code stays as text, as it does in an answer.
  auto window = open({"Take " + kIcon0 + "this\x01now", "x" + kNoSuchIcon}, {});
  EXPECT_EQ(labelTexts(window->linesTable()), (std::vector<std::string>{"Take this now", "x" + kNoSuchIcon}));
  EXPECT_TRUE(all<fw::Image>(window->linesTable()).empty());

  // An update replaces name, lines and answers instead of adding to them: one line is left, and
  // "Yes" with a new farewell makes two buttons.
  window->update("Mira the Baker", {"Bread?"}, {"Yes"});
  EXPECT_EQ(window->nameLabel()->getText(), "Mira the Baker");
  EXPECT_EQ(labelTexts(window->linesTable()), (std::vector<std::string>{"Bread?"}));
  EXPECT_EQ(answers(*window).size(), 2u);
}

TEST_F(NpcDialogWindowTest, PanelSizeAndScaleFollowTheStageShape) {
  struct Case {
    int width, height;
    bool mobile;
    float widthShare, heightShare, scale;
  };
  // Both cases run under the same desktop application, so the stage's shape alone must choose the
  // layout. The expected panels are 640 x 576 for the wide stage and 588 x 850 for the tall one.
  for (const Case& c : {Case{1280, 720, false, 0.5f, 0.8f, 1.0f}, Case{600, 1000, true, 0.98f, 0.85f, 1.6f}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    fw::scene_test::StageFixture stage{c.width, c.height};
    // The window must also open without callbacks, which is why all three are null here.
    auto window = NpcDialogWindow::show(*stage.stage, settings, "Mira", {"Hi"}, {"Bye"}, nullptr, nullptr, nullptr);
    for (int i = 0; i < 30; ++i) stage.stage->act(1.0f / 60);
    EXPECT_EQ(window->isMobileLayout(), c.mobile);
    EXPECT_FLOAT_EQ(window->fontScale(), c.scale);
    EXPECT_FLOAT_EQ(window->panel()->getWidth(), c.width * c.widthShare);
    EXPECT_FLOAT_EQ(window->panel()->getHeight(), c.height * c.heightShare);
    // Centred once slid in.
    EXPECT_NEAR(window->panel()->getX(), (c.width - window->panel()->getWidth()) / 2, 0.5f);
  }
}

TEST_F(NpcDialogWindowTest, ClosingSlidesOutOnceAndKeysAskToCloseUntilThen) {
  auto window = open({"Hi"}, {"Yes"});
  act(0.3f);
  EXPECT_TRUE(view.stage->keyDown(fw::Keys::ESCAPE));
  EXPECT_TRUE(view.stage->keyDown(fw::Keys::BACK));
  EXPECT_EQ(recorded.closeRequests, 2) << "the window asks; its owner decides";

  // The second call comes during the slide and must neither restart it nor lead to a second closed
  // report; the count at the end of the test checks this.
  window->close();
  window->close();
  EXPECT_NE(window->root(), nullptr) << "still sliding";
  view.stage->keyDown(fw::Keys::ESCAPE);
  // The answers are still on the stage while it slides, so a tap can reach one and has to be
  // ignored.
  tapOn(*view.stage, *answers(*window)[0]);
  EXPECT_EQ(recorded.closeRequests, 2) << "no request while sliding out";
  EXPECT_TRUE(recorded.replies.empty());
  act(0.25f);
  EXPECT_EQ(window->root(), nullptr);
  EXPECT_TRUE(view.stage->getRoot()->getChildren().empty());
  // Closing a window that has already gone does nothing; the extra time would bring out a late
  // second report.
  window->close();
  act(0.25f);
  EXPECT_EQ(recorded.closed, 1);
}

TEST_F(NpcDialogWindowTest, FailingCallbacksLeaveTheSceneWhole) {
  // Each callback throws, so an exception the window let through would surface in the tap, the key
  // press or the stage's step that set it off.
  auto window = NpcDialogWindow::show(
      *view.stage, settings, "Mira", {}, {"Yes"}, [] { throw std::runtime_error("request"); },
      [](int) { throw std::runtime_error("reply"); }, [] { throw std::runtime_error("closed"); });
  act(0.3f);
  EXPECT_NO_THROW(tapOn(*view.stage, *answers(*window)[0]));
  EXPECT_NO_THROW(view.stage->keyDown(fw::Keys::ESCAPE));
  window->close();
  // The closed callback throws during this step, and the window's root must leave the stage all
  // the same.
  EXPECT_NO_THROW(act(0.3f));
  EXPECT_TRUE(view.stage->getRoot()->getChildren().empty());
}

}  // namespace
}  // namespace velmar::windowtest

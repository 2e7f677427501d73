/*
 * Drives the confirm dialog through the shared screen fixture. Most tests open a dialog with two
 * callbacks, let its slide-in settle, then read its buttons and panel or tap them; the last one
 * gets its dialog from the options menus instead. A tap only starts the slide-out, so a callback's
 * effect can be checked only after another settle. Sizes are compared in the stage's world units,
 * which change when the window is resized.
 */
#include "ScreensTestSupport.h"

#include "framework/scene/Container.h"
#include "framework/scene/Table.h"
#include "screens/ConfirmDialogScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/OptionsMenus.h"

namespace velmar::test {
namespace {

class ConfirmDialogScreenTest : public ScreensTest {
 protected:
  std::shared_ptr<ConfirmDialogScreen> open(std::function<void()> ok, std::function<void()> cancel, bool showCancel,
                                            const std::string& message = "Really?") {
    auto screen = ConfirmDialogScreen::create(game, std::string("Title"), message, std::move(ok), std::move(cancel),
                                              showCancel);
    game.setScreen(screen);
    settle();
    return screen;
  }
};

TEST_F(ConfirmDialogScreenTest, ButtonsFollowTheirTasksAndSitAtTheEnds) {
  struct Row {
    bool ok, cancel, showCancel;
    bool okShown, cancelShown;
  } rows[] = {
      {true, true, true, true, true},
      {true, false, true, true, false},  // Cancel asked for but without a task
      {false, true, true, false, true},
      {true, true, false, true, false},
  };
  auto task = [] {};
  for (const Row& r : rows) {
    // Passing nullptr makes an empty std::function, which is how a missing task reaches the
    // dialog. The cast gives both arms of the conditional a type they can share.
    auto s = open(r.ok ? std::function<void()>(task) : nullptr, r.cancel ? std::function<void()>(task) : nullptr,
                  r.showCancel);
    EXPECT_EQ(s->getOkButton() != nullptr, r.okShown);
    EXPECT_EQ(s->getCancelButton() != nullptr, r.cancelShown);
    const float panelRight = s->getPanel().getWidth();
    if (auto* ok = s->getOkButton()) {
      // The button's right edge is converted into panel coordinates, so the check holds however
      // deeply the button is nested in tables.
      EXPECT_GT(ok->localToAscendantCoordinates(&s->getPanel(), {ok->getWidth(), 0}).x, panelRight - 40) << "OK right";
    }
    if (auto* cancel = s->getCancelButton()) {
      EXPECT_LT(cancel->localToAscendantCoordinates(&s->getPanel(), {0, 0}).x, 40) << "Cancel left";
    }
  }
}

TEST_F(ConfirmDialogScreenTest, OkTwiceRunsItsTaskOnceAfterTheSlide) {
  int runs = 0;
  auto s = open([&] { ++runs; }, [] {}, true);
  // Drops whatever opening the dialog played, so the list compared below holds only what came
  // after.
  assets.sounds.clear();
  tap(*s->getOkButton());
  tap(*s->getOkButton());
  EXPECT_EQ(runs, 0) << "after the slide-out";
  settle();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(assets.sounds, (std::vector<int>{3, 2, 3}));
}

TEST_F(ConfirmDialogScreenTest, ALongMessageScrollsInsideAPanelCappedInEitherOrientation) {
  std::string message;
  // 400 copies of 20 characters give 8000, far more than fits in the panel at either size.
  for (int i = 0; i < 400; ++i) message += "a long line of text ";
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    app->resize(w, h);
    auto s = open([] {}, [] {}, true, message);
    const float H = s->getStage().getViewport().getWorldHeight();
    // The half unit leaves room for rounding in the layout.
    EXPECT_LE(s->getPanel().getHeight(), 0.85f * H + 0.5f) << w << "x" << h;
    auto* ok = s->getOkButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_GE(ok->localToStageCoordinates({0, 0}).y, 0) << "the buttons stay on screen";
  }
}

TEST_F(ConfirmDialogScreenTest, TurningTheDeviceRebuildsWithoutANewSlide) {
  auto s = open([] {}, [] {}, true);
  app->resize(720, 1280);
  EXPECT_TRUE(s->isPortrait());
  // No frame runs between the resize and this check, so a slide started by the rebuild would still
  // be pending here.
  EXPECT_FALSE(s->getPanel().hasActions());
  const float W = s->getStage().getViewport().getWorldWidth();
  EXPECT_FLOAT_EQ(s->getPanel().getWidth(), 0.9f * W);
  EXPECT_FLOAT_EQ(s->getPanel().getX(), (W - s->getPanel().getWidth()) / 2);
}

TEST_F(ConfirmDialogScreenTest, TheDeleteDialogRunsTheRemovalOnOkAndReturnsToTheMainMenuEitherWay) {
  for (bool confirm : {true, false}) {
    int removals = 0;
    auto dialog = OptionsMenus::createDeleteCharacterDialog(game, [&] { ++removals; });
    game.setScreen(dialog);
    settle();
    tap(confirm ? *dialog->getOkButton() : *dialog->getCancelButton());
    settle();
    EXPECT_EQ(removals, confirm ? 1 : 0);
    EXPECT_NE(current<MainMenuScreen>(), nullptr);
  }
}

}  // namespace
}  // namespace velmar::test

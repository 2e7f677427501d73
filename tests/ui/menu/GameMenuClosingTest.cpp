/*
 * Drives GameMenuOverlay on a test stage and checks the ways a menu ends: a tap on close or back,
 * a BACK or ESCAPE key, close(), dismiss(), a new show(), or the loss of its stage. close() starts
 * a slide of about 0.2 seconds in which the menu still counts as open, and its callback runs when
 * the slide is over. dismiss() removes the menu at once and drops a callback that is still
 * waiting. The overlay's state is static, so a disposer or hook left in it would carry over into
 * the next test.
 */
#include <stdexcept>

#include "MenuTestSupport.h"
#include "framework/core/Keys.h"
#include "framework/core/Log.h"
#include "framework/graphics/Pixmap.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/TextField.h"
#include "ui/StageMenuPresenter.h"

namespace velmar::menutest {
namespace {

int count(const std::vector<int>& sounds, int id) { return static_cast<int>(std::count(sounds.begin(), sounds.end(), id)); }

// Takes the last ImageButton found in the panel, so an image button placed after the close button
// would be returned instead. The result is null when the panel has none; check it before a tap.
fw::ImageButton* closeButton() {
  auto buttons = all<fw::ImageButton>(GameMenuOverlay::panel.get());
  // Back (first, when built) and close (last) sit in the header bar.
  return buttons.empty() ? nullptr : buttons.back();
}

// Gives a new texture on each call, so that the tests can tell textures apart by address.
std::shared_ptr<fw::Texture> texture() {
  fw::Pixmap p(2, 2);
  return std::make_shared<fw::Texture>(p);
}

class GameMenuClosingTest : public ::testing::Test {
 protected:
  // The disposers set in these tests capture locals of the test body by reference. Those are gone
  // by now, so the static disposer must be taken out before anything else can call it.
  void TearDown() override { GameMenuOverlay::setTextureDisposer(nullptr); }
  MenuStage menu;
  int closed = 0;
};

TEST_F(GameMenuClosingTest, TwoQuickTapsOnCloseCloseOnceAndTheCallbackRunsAfterTheSlide) {
  menu.show(GameMenuBuilder(nullptr).setTitle("Bag").setOnClose([&] { ++closed; }).build());
  menu.settle();
  fw::ImageButton* close = closeButton();
  ASSERT_NE(close, nullptr);
  menu.tap(*close);
  // This tap comes while closing is already set, so it must neither start a second slide nor play
  // the sound again.
  menu.tap(*close);
  EXPECT_TRUE(GameMenuOverlay::closing);
  EXPECT_EQ(count(menu.assets.sounds, 2), 1);
  // The slide is still running after 0.15 s and over after 0.15 + 0.1 = 0.25 s, so the two steps
  // enclose its end.
  menu.run(0.15f);
  EXPECT_EQ(closed, 0) << "the callback waits for the slide";
  EXPECT_TRUE(GameMenuOverlay::isOpen()) << "open while sliding away";
  menu.run(0.1f);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(GameMenuOverlay::isOpen());
  menu.run(0.5f);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(count(menu.assets.sounds, 2), 1);
  // With the menu gone the focus rests on the root, not on an actor that has left the stage.
  EXPECT_EQ(menu.stage().getKeyboardFocus(), menu.stage().getRoot());
}

// The key goes to onClose if it is set, otherwise to the cancel callback, and with neither the
// menu stays. The two differ in time: onClose waits for the end of the slide, while the cancel has
// run by the time keyDown() returns.
TEST_F(GameMenuClosingTest, BackAndEscapeKeys) {
  struct Case {
    const char* name;
    bool onClose;
    bool cancelText;
    bool withField;
    bool expectClosed;
    int expectOnClose;
    int expectCancel;
  } cases[] = {
      {"onClose set", true, false, false, true, 1, 0},
      {"confirm dialog: the cancel runs, then it slides away", false, true, false, true, 0, 1},
      {"neither: swallowed, the menu stays", false, false, false, false, 0, 0},
      {"onClose wins over the cancel", true, true, false, true, 1, 0},
      {"while the input field has the focus", true, false, true, true, 1, 0},
  };
  for (int keycode : {fw::Keys::BACK, fw::Keys::ESCAPE}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (keycode == fw::Keys::BACK ? " / BACK" : " / ESCAPE"));
      int onClose = 0, cancelled = 0;
      GameMenuBuilder builder(nullptr);
      if (c.onClose) builder.setOnClose([&] { ++onClose; });
      // The field and the confirm pair replace each other in the builder, so a case can have only
      // one of them.
      if (c.withField) {
        builder.setInputField("Name", 0, 0, false, false, "", nullptr);
      } else if (c.cancelText) {
        builder.setConfirmButtons("Yes", "No", nullptr, [&] { ++cancelled; });
      }
      menu.show(builder.build());
      menu.settle();
      if (c.withField) {
        ASSERT_NE(GameMenuOverlay::inputField, nullptr);
        // The tap moves the focus to the field, so the key below has to work for the menu even
        // while the field is taking keys.
        menu.tap(*GameMenuOverlay::inputField);
        ASSERT_EQ(menu.stage().getKeyboardFocus(), GameMenuOverlay::inputField.get());
      }
      EXPECT_TRUE(menu.stage().keyDown(keycode)) << "BACK and ESCAPE are always handled";
      EXPECT_EQ(cancelled, c.expectCancel) << "the cancel runs at once";
      EXPECT_EQ(GameMenuOverlay::closing, c.expectClosed);
      // 0.3 s is past the end of the slide, so a waiting onClose has run by now.
      menu.run(0.3f);
      EXPECT_EQ(onClose, c.expectOnClose);
      EXPECT_EQ(GameMenuOverlay::isOpen(), !c.expectClosed);
      // Only the swallowed case still has a menu here; for the others this call runs with none
      // open.
      GameMenuOverlay::dismiss();
    }
  }
  // Other keys pass through.
  menu.show(GameMenuBuilder(nullptr).setOnClose([&] { ++closed; }).build());
  EXPECT_FALSE(menu.stage().keyDown(fw::Keys::A));
  EXPECT_FALSE(GameMenuOverlay::closing);
}

TEST_F(GameMenuClosingTest, DismissOrANewShowDuringTheSlideDropsThePendingCallback) {
  for (bool byShow : {false, true}) {
    SCOPED_TRACE(byShow ? "new show" : "dismiss");
    closed = 0;
    menu.show(GameMenuBuilder(nullptr).setOnClose([&] { ++closed; }).build());
    menu.settle();
    // The spec's onClose and the callback given here raise the same counter, so a zero at the end
    // shows that neither ran.
    GameMenuOverlay::close([&] { ++closed; });
    menu.run(0.1f);
    if (byShow) {
      // Showing in the middle of a slide must also reset the closing flag, or the new menu would
      // count as one that is on its way out.
      menu.show(GameMenuBuilder(nullptr).setTitle("Next").build());
      EXPECT_TRUE(GameMenuOverlay::isOpen());
      EXPECT_FALSE(GameMenuOverlay::closing);
    } else {
      GameMenuOverlay::dismiss();
      EXPECT_FALSE(GameMenuOverlay::isOpen());
    }
    // This goes well past the time the old slide would have ended, so a callback that was left
    // waiting would show up in the counter.
    menu.run(1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(GameMenuOverlay::isOpen(), byShow);
    GameMenuOverlay::dismiss();
  }
}

TEST_F(GameMenuClosingTest, AFailingCallbackIsLoggedAndLeavesNoOverlay) {
  fw::ScopedLogCapture log;
  menu.show(GameMenuBuilder(nullptr).build());
  menu.settle();
  // Counted while the menu is up: after the failure exactly one child, the overlay's root, must be
  // gone.
  const size_t children = menu.stage().getRoot()->getChildren().size();
  // The exception must not reach the frame loop that runs the callback. It is logged, and the menu
  // is removed all the same.
  GameMenuOverlay::close([] { throw std::runtime_error("server gone"); });
  menu.run(0.3f);
  EXPECT_FALSE(GameMenuOverlay::isOpen());
  EXPECT_EQ(menu.stage().getRoot()->getChildren().size(), children - 1);
  EXPECT_TRUE(log.sink().contains("GameMenuOverlay", "menu close callback failed"));
}

TEST_F(GameMenuClosingTest, TheCallbackStillReadsTheInputText) {
  std::string seen;
  menu.show(GameMenuBuilder(nullptr).setInputField("Name", 0, 0, false, false, "Ayla", nullptr).build());
  menu.settle();
  // The callback runs before the input field is let go, so it can still read the text. Once the
  // close is complete, getInputText() gives an empty string.
  GameMenuOverlay::close([&] { seen = GameMenuOverlay::getInputText(); });
  menu.run(0.3f);
  EXPECT_EQ(seen, "Ayla");
  EXPECT_EQ(GameMenuOverlay::getInputText(), "") << "no field, no text";
}

TEST_F(GameMenuClosingTest, TrackedTexturesGoWithTheMenuHoweverItEnds) {
  std::vector<const fw::Texture*> disposed;
  // The disposer notes each texture and disposes of it itself, so the checks below can see both
  // the order and the result.
  GameMenuOverlay::setTextureDisposer([&](fw::Texture& t) {
    disposed.push_back(&t);
    t.dispose();
  });
  enum class End { close, dismiss, show };
  for (End end : {End::close, End::dismiss, End::show}) {
    disposed.clear();
    menu.show(GameMenuBuilder(nullptr).build());
    auto a = texture(), b = texture();
    GameMenuOverlay::trackTexture(a);
    // A null texture is skipped: only a and b reach the disposer, in the order in which they were
    // tracked.
    GameMenuOverlay::trackTexture(nullptr);
    GameMenuOverlay::trackTexture(b);
    if (end == End::close) {
      GameMenuOverlay::close();
      // The panel is still on the stage during the slide, so its textures have to last until the
      // end. The two steps add up to 0.3 s, which is past it.
      menu.run(0.1f);
      EXPECT_TRUE(disposed.empty()) << "not while the menu slides";
      menu.run(0.2f);
    } else if (end == End::dismiss) {
      GameMenuOverlay::dismiss();
    } else {
      // The new show() ends the old menu and takes its textures along. No texture is tracked for
      // the new one, so the list ends up empty here too.
      menu.show(GameMenuBuilder(nullptr).build());
    }
    EXPECT_EQ(disposed, (std::vector<const fw::Texture*>{a.get(), b.get()}));
    EXPECT_TRUE(a->isDisposed() && b->isDisposed());
    EXPECT_TRUE(GameMenuOverlay::trackedTextures.empty());
  }
}

TEST_F(GameMenuClosingTest, ATextureThatFailsToGoDoesNotKeepTheOthers) {
  auto a = texture(), bad = texture(), c = texture();
  GameMenuOverlay::setTextureDisposer([&](fw::Texture& t) {
    if (&t == bad.get()) throw std::runtime_error("driver lost");
    t.dispose();
  });
  menu.show(GameMenuBuilder(nullptr).build());
  for (auto& t : {a, bad, c}) GameMenuOverlay::trackTexture(t);
  GameMenuOverlay::dismiss();
  EXPECT_TRUE(a->isDisposed());
  // This one is tracked after the failing texture, so it is disposed of only if the exception is
  // caught for each texture and not once for the whole list.
  EXPECT_TRUE(c->isDisposed());
  EXPECT_TRUE(GameMenuOverlay::trackedTextures.empty());
}

TEST_F(GameMenuClosingTest, BackFromTheRowActionPaneThenBackWithOnBackSlidesLeft) {
  int back = 0;
  // Two actions are needed here, as a single one would run on the tap without opening the pane.
  menu.show(GameMenuBuilder(nullptr)
                .addTextRow(7, 0, "Sword", "", "", nullptr)
                .addRowAction(7, "Sell", nullptr)
                .addRowAction(7, "Drop", nullptr)
                .setOnBack([&] { ++back; })
                .build());
  menu.settle();
  menu.tap(*rowOf(GameMenuOverlay::panel.get(), "Sword"));
  ASSERT_TRUE(GameMenuOverlay::isRowActionPaneShown());
  ASSERT_NE(GameMenuOverlay::backButton, nullptr);
  // The back button has two uses. While the pane is open it returns to the rows and clears the
  // selection, without closing anything; only with the pane gone does the next tap start the slide
  // that ends in onBack.
  menu.tap(*GameMenuOverlay::backButton);
  EXPECT_FALSE(GameMenuOverlay::isRowActionPaneShown());
  EXPECT_EQ(GameMenuOverlay::getSelectedRowId(), -1);
  EXPECT_FALSE(GameMenuOverlay::closing);

  const float y = GameMenuOverlay::panel->getY();
  menu.tap(*GameMenuOverlay::backButton);
  EXPECT_TRUE(GameMenuOverlay::closing);
  menu.run(0.1f);
  // A panel at rest is centred at (stage width - panel width) / 2, so a smaller x means that it
  // has moved left.
  EXPECT_LT(GameMenuOverlay::panel->getX(), (menu.stage().getWidth() - GameMenuOverlay::panel->getWidth()) / 2);
  EXPECT_FLOAT_EQ(GameMenuOverlay::panel->getY(), y) << "out to the left, not up";
  EXPECT_EQ(back, 0);
  // 0.1 + 0.15 = 0.25 s is past the end of the slide, so onBack has run and the menu is gone.
  menu.run(0.15f);
  EXPECT_EQ(back, 1);
  EXPECT_FALSE(GameMenuOverlay::isOpen());
}

TEST_F(GameMenuClosingTest, CloseSlidesUpOutOfView) {
  menu.show(GameMenuBuilder(nullptr).build());
  menu.settle();
  const float x = GameMenuOverlay::panel->getX();
  GameMenuOverlay::close();
  // This stops just short of the end of the slide, while there is still a panel to measure. The y
  // axis points up, so a y this close to the stage height puts nearly all of the panel above the
  // top edge.
  menu.run(0.19f);
  EXPECT_FLOAT_EQ(GameMenuOverlay::panel->getX(), x);
  EXPECT_GT(GameMenuOverlay::panel->getY(), menu.stage().getHeight() - 5);
}

// A footer action or a back action that opens the next menu (a settings
// panel from a game menu) keeps it open.
TEST_F(GameMenuClosingTest, AnActionThatShowsTheNextMenuKeepsIt) {
  auto next = GameMenuBuilder(nullptr).setTitle("Settings").build();
  for (bool fromBack : {false, true}) {
    SCOPED_TRACE(fromBack ? "onBack" : "closing footer option");
    GameMenuBuilder first(nullptr);
    first.setTitle("Game");
    if (fromBack) {
      first.setOnBack([&] { menu.show(next); });
    } else {
      // A footer option closes its menu when picked. Once the action has shown another menu, that
      // close must not be applied to the new one.
      first.addFooterOption(1, "Settings", [&] { menu.show(next); });
    }
    menu.show(first.build());
    menu.settle();
    if (fromBack) {
      menu.tap(*GameMenuOverlay::backButton);
    } else {
      menu.tap(*rowOf(GameMenuOverlay::panel.get(), "Settings"));
    }
    // One second is enough for a slide started by mistake to end and remove the new menu.
    menu.run(1);
    ASSERT_TRUE(GameMenuOverlay::isOpen());
    // The specs are compared by pointer, so this very spec must be on show and not merely one with
    // the same title.
    EXPECT_EQ(GameMenuOverlay::currentSpec, next);
    EXPECT_FALSE(GameMenuOverlay::closing);
    const float w = GameMenuOverlay::panel->getWidth();
    EXPECT_FLOAT_EQ(GameMenuOverlay::panel->getX(), (menu.stage().getWidth() - w) / 2) << "in place, not sliding";
    GameMenuOverlay::dismiss();
  }
}

TEST_F(GameMenuClosingTest, ACloseCallbackThatShowsAMenuKeepsIt) {
  auto next = GameMenuBuilder(nullptr).setTitle("Next").build();
  menu.show(GameMenuBuilder(nullptr).build());
  // The callback runs as part of ending the old menu, so what is left of that ending must not
  // touch the menu shown here.
  GameMenuOverlay::close([&] { menu.show(next); });
  menu.run(0.5f);
  EXPECT_TRUE(GameMenuOverlay::isOpen());
  EXPECT_EQ(GameMenuOverlay::currentSpec, next);
}

TEST(GameMenuStageLifetime, ForgetStageThenANewStage) {
  {
    auto first = std::make_unique<MenuStage>();
    auto tracked = texture();
    first->show(GameMenuBuilder(nullptr).setOnClose([] {}).build());
    GameMenuOverlay::trackTexture(tracked);
    GameMenuOverlay::close();
    // This must come while the stage still exists. It drops the menu, its textures and the stage
    // pointer at once, even though close() has just started a slide.
    GameMenuOverlay::forgetStage(&first->stage());
    EXPECT_FALSE(GameMenuOverlay::isOpen());
    EXPECT_TRUE(tracked->isDisposed());
    EXPECT_EQ(GameMenuOverlay::stage, nullptr);
    first.reset();  // the stage goes
    // Both calls must cope with having no stage, as the one they worked on has been destroyed.
    GameMenuOverlay::clear();
    GameMenuOverlay::dismiss();
  }
  MenuStage second;
  second.show(GameMenuBuilder(nullptr).setTitle("Again").build());
  EXPECT_TRUE(GameMenuOverlay::isOpen());
  EXPECT_EQ(GameMenuOverlay::root->getStage(), &second.stage());
  GameMenuOverlay::dismiss();
  EXPECT_FALSE(GameMenuOverlay::isOpen());
}

TEST(GameMenuStageLifetime, ForgettingAnotherStageLeavesTheMenu) {
  MenuStage shown, other;
  shown.show(GameMenuBuilder(nullptr).build());
  // Only the stage that holds the menu counts, so forgetting a different one must leave the menu
  // open.
  GameMenuOverlay::forgetStage(&other.stage());
  EXPECT_TRUE(GameMenuOverlay::isOpen());
  GameMenuOverlay::dismiss();
}

TEST(GameMenuStageLifetime, StageMenuPresenterShowsOnItsStageAndGoesWithIt) {
  MenuStage ui;
  auto presenter = std::make_unique<StageMenuPresenter>(ui.stage(), nullptr);
  presenter->show(presenter->newBuilder().setInputField("Name", 0, 0, false, false, "Kai", nullptr).build());
  EXPECT_TRUE(GameMenuOverlay::isOpen());
  EXPECT_EQ(GameMenuOverlay::root->getStage(), &ui.stage());
  EXPECT_EQ(presenter->getInputText(), "Kai");
  EXPECT_EQ(presenter->getSelectedRowId(), GameMenuOverlay::getSelectedRowId());
  presenter->dismiss();
  EXPECT_FALSE(GameMenuOverlay::isOpen());
  EXPECT_EQ(presenter->getInputText(), "") << "no menu: no text, no failure";
  presenter->show(presenter->newBuilder().build());
  // The presenter goes while its stage lives on, so its own destruction has to take the open menu
  // away.
  presenter.reset();
  EXPECT_FALSE(GameMenuOverlay::isOpen());
}

TEST(GameMenuStageLifetime, ThePinnedPopupHookRunsAfterTheMenuIsLifted) {
  MenuStage ui;
  bool menuWasFront = false;
  GameMenuOverlay::setPinnedPopupHook([&] {
    // The child order is read inside the hook, because only its state at that moment tells whether
    // the menu was already in front. The last child is drawn on top.
    menuWasFront = GameMenuOverlay::root && ui.stage().getRoot()->getChildren().back() == GameMenuOverlay::root;
  });
  // With another actor on the stage, the menu has to come after it in the child list to be in
  // front.
  ui.stage().addActor(std::make_shared<fw::Actor>());
  ui.show(GameMenuBuilder(nullptr).build());
  // The hook captures locals by reference, so it is removed before they go out of scope.
  GameMenuOverlay::setPinnedPopupHook(nullptr);
  EXPECT_TRUE(menuWasFront);
  GameMenuOverlay::dismiss();
}

}  // namespace
}  // namespace velmar::menutest

/*
 * Checks where the touch layout puts the menu, chat and marketplace buttons and the info text box.
 * Each test sets up the stage size and settings, runs relayout and then reads the actors back,
 * because settings and open windows take effect in that pass. Landscape gives a row of buttons and
 * a text box, mirrored on request, while portrait gives a column of buttons and hides the box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "framework/scene/Container.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Stack.h"
#include "hud/frame/InfoTextBox.h"
#include "hud/frame/TopButtons.h"
#include "hud/touch/MobileGameUI.h"
#include "hud/touch/TouchHudSymbols.h"

namespace velmar::test {
namespace {

constexpr float kTolerance = 0.01f;

struct Expected {
  const char* name;
  fw::ImageButton* button;
  float x, y;
};

// A failed ASSERT leaves only this helper, so the calling test still runs its remaining checks.
void expectButtons(const std::vector<Expected>& expected, float scale) {
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.button, nullptr);
    const ActorBounds b = HudFixture::bounds(*e.button);
    EXPECT_NEAR(b.x, e.x, kTolerance);
    EXPECT_NEAR(b.y, e.y, kTolerance);
    EXPECT_NEAR(e.button->getScaleX(), scale, kTolerance);
    EXPECT_TRUE(e.button->isVisible());
    EXPECT_TRUE(e.button->isTouchable());
  }
}

class TouchTopRow : public ::testing::Test {
 protected:
  TouchTopRow() : fixture(fw::ApplicationType::iOS, 1334, 750) { fixture.settings.setTileSize(64); }

  MobileGameUI& hud() { return fixture.makeTouchHud(false); }
  TopButtons& buttons() { return *hud().topButtons(); }
  fw::Stack& textBox() { return *hud().infoTextBox()->box(); }

  HudFixture fixture;
};

TEST_F(TouchTopRow, LandscapeRowAboveTheBackpackAndTheTextBoxUnderTheStatusPanel) {
  hud().relayout(1334, 750);
  SCOPED_TRACE(fixture.dumpBounds());
  // A 64 pixel slot is 103.125 wide at this scale, and with a gap of 2 the buttons step by
  // 105.125. The third ends at 1226.875 + 103.125 = 1330, which is 4 short of the right edge.
  const float M = 1.611328125f;
  expectButtons({{"menu", buttons().menuButton(), 1016.625f, 424.5f},
                 {"chat", buttons().chatButton(), 1121.75f, 424.5f},
                 {"marketplace", buttons().marketplaceButton(), 1226.875f, 424.5f}},
                M);

  // In the grid column from the top of the equipment up to 2 below the
  // portrait, scaled like the slots.
  fw::Stack& box = textBox();
  ASSERT_TRUE(box.isVisible());
  EXPECT_EQ(box.getTouchable(), fw::Touchable::childrenOnly);
  EXPECT_NEAR(box.getX(), 4, kTolerance);
  EXPECT_NEAR(box.getY(), 319.375f, kTolerance);
  EXPECT_NEAR(box.getScaleX(), M, kTolerance);
  // Three slots and the two gaps between them: 3 * 103.125 + 2 * 2 = 313.375.
  EXPECT_NEAR(box.getWidth() * M, 313.375f, kTolerance);
  EXPECT_NEAR(box.getY() + box.getHeight() * M, hud().portraitButton()->getY() - 2, kTolerance);
  // Its frame and text fill it.
  EXPECT_NEAR(hud().infoTextBox()->background()->getWidth(), box.getWidth(), kTolerance);
  EXPECT_NEAR(hud().infoTextBox()->container()->getHeight(), box.getHeight(), kTolerance);
}

TEST_F(TouchTopRow, MirroredTheTextBoxMovesRightUnderTheMinimapColumn) {
  // Has to be set before relayout, which is what reads it.
  fixture.settings.setLandscapeHudMirrored(true);
  hud().relayout(1334, 750);
  const float M = 1.611328125f;
  expectButtons({{"menu", buttons().menuButton(), 4, 424.5f},
                 {"chat", buttons().chatButton(), 4 + 105.125f, 424.5f},
                 {"marketplace", buttons().marketplaceButton(), 4 + 2 * 105.125f, 424.5f}},
                M);
  fw::Stack& box = textBox();
  ASSERT_TRUE(box.isVisible());
  // The box keeps its width and 4 of margin at the other side: 1334 - 4 - 313.375 = 1016.625.
  EXPECT_NEAR(box.getX(), 1016.625f, kTolerance);
  EXPECT_NEAR(box.getY() + box.getHeight() * M, 750 - 313.375f - 6, kTolerance);
}

TEST_F(TouchTopRow, PortraitColumnAtTheLeftEdgeAndNoTextBoxUntilLandscapeAgain) {
  hud().relayout(750, 1334);
  // Slots are 93.75 here, so the column steps by 95.75: 4, 99.75, 195.5. Chat is the topmost,
  // unlike its middle place in the row.
  const float z = 1.46484375f;
  expectButtons({{"menu", buttons().menuButton(), 4, 4},
                 {"marketplace", buttons().marketplaceButton(), 4, 99.75f},
                 {"chat", buttons().chatButton(), 4, 195.5f}},
                z);
  EXPECT_FALSE(textBox().isVisible());
  EXPECT_EQ(textBox().getTouchable(), fw::Touchable::disabled);

  hud().relayout(1334, 750);
  EXPECT_TRUE(textBox().isVisible());
  EXPECT_EQ(textBox().getTouchable(), fw::Touchable::childrenOnly);
}

TEST_F(TouchTopRow, TheTextBoxNeedsMoreThanOneSlotOfRoom) {
  bool sawShown = false, sawHidden = false;
  for (int height : {750, 640, 560, 480, 420}) {
    SCOPED_TRACE(height);
    HudFixture sized(fw::ApplicationType::iOS, 1334, height);
    sized.settings.setTileSize(64);
    MobileGameUI& ui = sized.makeTouchHud(false);
    ui.relayout(1334, height);
    const TouchHudSymbols s = ui.symbolsFor(1334, static_cast<float>(height));
    // The box would reach from 6 above the column up to 2 below the portrait. Room of exactly one
    // slot is still too little, since the comparison is strict.
    const float room = ui.portraitButton()->getY() - 2 - (s.column + 6);
    const bool shown = ui.infoTextBox()->box()->isVisible();
    EXPECT_EQ(shown, room > s.slot) << "room " << room << ", slot " << s.slot;
    (shown ? sawShown : sawHidden) = true;
  }
  // If all the heights fell on one side, the loop would pass without testing the limit.
  EXPECT_TRUE(sawShown && sawHidden) << "the heights must cover both sides";
}

TEST_F(TouchTopRow, AnOpenShopTakesTheTopButtonsTouchesUntilItCloses) {
  hud().relayout(1334, 750);
  hud().openShopWindow("Depot", 1, 4, 8, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0});
  // The buttons' touchability is read after a fresh pass, both with the window open and after it
  // has closed.
  hud().relayout(1334, 750);
  ASSERT_TRUE(hud().isShopWindowOpen());
  for (fw::ImageButton* button : {buttons().menuButton(), buttons().chatButton(), buttons().marketplaceButton()}) {
    EXPECT_FALSE(button->isTouchable());
  }
  hud().closeShopWindow();
  hud().relayout(1334, 750);
  for (fw::ImageButton* button : {buttons().menuButton(), buttons().chatButton(), buttons().marketplaceButton()}) {
    EXPECT_TRUE(button->isTouchable());
  }
}

}  // namespace
}  // namespace velmar::test

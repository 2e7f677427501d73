/*
 * Checks the frame of the HUD: where its panels sit, how blocking and Escape work, how a logout or
 * resize is put off to a later frame, and how much room a notch takes. The tests build the HUD
 * through HudFixture, act on it by taps, keys or direct calls, and read widgets, the overlay or
 * the host's counters. Work that the HUD posts needs fixture.frame() to run, so a counter is read
 * both before and after it. The overlay is static and is cleared by the tests that open it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "HudFixture.h"
#include "framework/core/Keys.h"
#include "framework/core/Log.h"
#include "framework/scene/ClickListener.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "net/menus/GameMenuBuilder.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::test {
namespace {

// Counts the clicks that reach a widget, so a test can tell a swallowed tap from a delivered one.
class CountingClicks : public fw::ClickListener {
 public:
  void clicked(fw::InputEvent&, float, float) override { ++clicks; }
  int clicks = 0;
};

class GameUIFrame : public ::testing::Test {
 protected:
  GameUIFrame() { fixture.settings.setTileSize(64); }
  HudFixture fixture;
};

TEST_F(GameUIFrame, TheDesktopLayoutPlacesThePanelsFromTheStageEdges) {
  GameUI& hud = fixture.makeHud();
  const float tile = 64;
  for (auto [w, h] : {std::pair{1468, 918}, std::pair{800, 600}}) {
    // The first size is the one the HUD was built with; the second goes through relayout on the
    // same HUD, so stale positions would show.
    if (w != 1468) hud.relayout(w, h);
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + "\n" + fixture.dumpBounds());
    // 3 * 64 + 4 = 196, so the panel starts at 1272 on the wide stage and at 604 on the narrow
    // one.
    const float panelWidth = 3 * tile + 4;
    EXPECT_EQ(HudFixture::bounds(*hud.interfacePanel()), (ActorBounds{w - panelWidth, 0, panelWidth, float(h)}));

    ActorBounds portrait = HudFixture::bounds(*hud.portraitButton());
    EXPECT_GT(portrait.width, 0);
    EXPECT_EQ(portrait.x, 10);
    EXPECT_EQ(portrait.y + portrait.height, h - 10);

    ActorBounds background = HudFixture::bounds(*hud.statusBackground());
    ASSERT_GT(background.height, 0);
    EXPECT_EQ(background.x, portrait.x + portrait.width + 5);
    EXPECT_EQ(background.y, h - 10 - background.height);
    const float bx = background.x;
    const float by = background.y;
    ActorBounds health = HudFixture::bounds(*hud.healthBar());
    ActorBounds mana = HudFixture::bounds(*hud.manaBar());
    ActorBounds experience = HudFixture::bounds(*hud.experienceBar());
    // The bars and the level label are placed relative to the status background, so they have to
    // move with it.
    EXPECT_EQ(std::pair(health.x, health.y), std::pair(bx + 6, by + 40));
    EXPECT_EQ(health.height, GameUI::kHealthBarHeight);
    EXPECT_EQ(std::pair(mana.x, mana.y), std::pair(bx + 6, by + 21));
    EXPECT_EQ(mana.height, GameUI::kManaBarHeight);
    EXPECT_EQ(std::pair(experience.x, experience.y), std::pair(bx + 6, by + 10));
    EXPECT_EQ(experience.height, GameUI::kExperienceBarHeight);
    EXPECT_FALSE(hud.experienceText()->isVisible());
    ActorBounds level = HudFixture::bounds(*hud.levelLabel());
    EXPECT_EQ(std::pair(level.x, level.y), std::pair(bx + 111, by + 40));
    EXPECT_EQ(level.width, background.width - 111);

    ActorBounds backdrop = HudFixture::bounds(*hud.creatureBackdrop());
    ASSERT_GT(backdrop.width, 0);
    // Sits 2 to the left of the slot panel and 10 below the top of the stage.
    EXPECT_EQ(std::pair(backdrop.x, backdrop.y),
              std::pair(w - panelWidth - 2 - backdrop.width, h - 10 - backdrop.height));

    // The highlight sits centred on the portrait, 2 lower, just below it.
    ActorBounds highlight = HudFixture::bounds(*hud.portraitHighlight());
    EXPECT_EQ(highlight.width, tile);
    // The position is rounded to a whole number. A portrait 75 wide at x 10 would have its centre
    // at 47.5, and 47.5 - 32 = 15.5 rounds to 16.
    EXPECT_FLOAT_EQ(highlight.x + tile / 2, std::round(portrait.x + portrait.width / 2 - tile / 2) + tile / 2);
    // A lower index is drawn earlier, which puts the highlight beneath the portrait.
    EXPECT_LT(hud.portraitHighlight()->getZIndex(), hud.portraitButton()->getZIndex());
  }
}

TEST_F(GameUIFrame, ThePanelBackgroundIsFirstAndTheCatcherLast) {
  GameUI& hud = fixture.makeHud();
  // Children are drawn in list order and hit in reverse, so the first lies behind the rest and the
  // last gets touches before them.
  const auto& children = fixture.stage().getRoot()->getChildren();
  ASSERT_FALSE(children.empty());
  EXPECT_EQ(children.front().get(), hud.interfacePanel());
  EXPECT_EQ(children.back().get(), hud.inputCatcher());
  EXPECT_FALSE(hud.inputCatcher()->isVisible());
  EXPECT_EQ(HudFixture::bounds(*hud.inputCatcher()), (ActorBounds{0, 0, 1468, 918}));
}

TEST_F(GameUIFrame, ABlockedHudSwallowsTapsAndDropsTheKeyboardFocus) {
  GameUI& hud = fixture.makeHud();
  auto clicks = std::make_shared<CountingClicks>();
  hud.portraitButton()->addListener(clicks);
  // This tap shows that clicks reach the portrait, so an unchanged count later is due to the
  // block.
  fixture.tapCentreOf(*hud.portraitButton());
  ASSERT_EQ(clicks->clicks, 1);

  fixture.stage().setKeyboardFocus(hud.portraitButton());
  hud.setHudBlocked(true);
  EXPECT_TRUE(hud.isHudBlocked());
  EXPECT_TRUE(hud.inputCatcher()->isVisible());
  // The catcher has to stay last while visible, or widgets above it would still take taps.
  EXPECT_EQ(fixture.stage().getRoot()->getChildren().back().get(), hud.inputCatcher());
  EXPECT_EQ(HudFixture::bounds(*hud.inputCatcher()), (ActorBounds{0, 0, 1468, 918}));
  EXPECT_EQ(fixture.stage().getKeyboardFocus(), nullptr);
  fixture.tapCentreOf(*hud.portraitButton());
  EXPECT_EQ(clicks->clicks, 1);

  hud.setHudBlocked(false);
  EXPECT_FALSE(hud.inputCatcher()->isVisible());
  fixture.tapCentreOf(*hud.portraitButton());
  EXPECT_EQ(clicks->clicks, 2);
}

TEST_F(GameUIFrame, TheEscapeChain) {
  // The flags set up the state, and the last three fields are the expected answer. Blocking
  // outranks the dialogue: with a shop entry pending Escape is swallowed and the dialogue's action
  // doesn't run, and without one the logout question appears. A visible server menu makes the HUD
  // decline the key.
  struct Case {
    const char* name;
    bool blocked;
    bool shopPending;
    bool npcDialog;
    bool serverMenu;
    bool handled;
    bool npcActionRuns;
    bool logoutConfirmShown;
  } cases[] = {
      {"npc dialogue", false, false, true, false, true, true, false},
      {"server menu showing", false, false, false, true, false, false, false},
      {"nothing open", false, false, false, false, true, false, true},
      {"blocked, shop entry pending", true, true, true, false, true, false, false},
      {"blocked, no shop entry", true, false, false, false, true, false, true},
  };
  GameUI& hud = fixture.makeHud();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Removes the menu of the previous case, and the time that passes lets the overlay finish
    // before the next one.
    GameMenuOverlay::clear();
    fixture.act(0.5f);
    int npcRuns = 0;
    hud.setHudBlocked(k.blocked);
    hud.setShopEntryPending(k.shopPending);
    hud.setNpcDialogOpen(k.npcDialog);
    // The action refers to this pass's counter, so it has to be replaced in each pass before
    // Escape is handled. Closing the dialogue at the end of the pass keeps the old action from
    // running later.
    hud.setNpcDialogEscapeAction([&npcRuns] { ++npcRuns; });
    if (k.serverMenu) {
      GameMenuBuilder builder = GameMenuOverlay::newBuilder(&fixture.settings);
      builder.setTitle(std::string("Server menu")).addTextLine(std::string("text"), 0);
      GameMenuOverlay::show(fixture.stage(), builder.build());
    }
    // The overlay takes Escape itself while it shows: the HUD's answer is
    // asked directly.
    EXPECT_EQ(hud.handleEscape(), k.handled);
    EXPECT_EQ(npcRuns, k.npcActionRuns ? 1 : 0);
    if (k.npcActionRuns) {
      EXPECT_FALSE(hud.isNpcDialogOpen());
    }
    // The overlay shows for either menu, so the expected value joins both.
    EXPECT_EQ(GameMenuOverlay::isShowing(), k.logoutConfirmShown || k.serverMenu);
    EXPECT_FALSE(hud.isLoggingOut());
    hud.setHudBlocked(false);
    hud.setShopEntryPending(false);
    hud.setNpcDialogOpen(false);
  }
  // Through the stage: Escape with nothing open asks about the logout;
  // other keys are left to the rest of the stage.
  GameMenuOverlay::clear();
  fixture.act(0.5f);
  // False means that the key was not consumed and can go on to other listeners.
  EXPECT_FALSE(fixture.app->getInput().keyDown(fw::Keys::A));
  EXPECT_FALSE(GameMenuOverlay::isShowing());
  EXPECT_TRUE(fixture.app->getInput().keyDown(fw::Keys::ESCAPE));
  EXPECT_TRUE(GameMenuOverlay::isShowing());
  GameMenuOverlay::clear();
}

TEST_F(GameUIFrame, LogoutRunsOnceAndTheMainMenuFollowsNextFrame) {
  for (bool withClient : {false, true}) {
    SCOPED_TRACE(withClient ? "unconnected client" : "no client");
    // A fresh fixture in each pass, since a HUD that is already logging out can't show the first
    // logout again.
    HudFixture local;
    fw::ScopedLogCapture log;
    GameUI& hud = local.makeHud(withClient);
    hud.confirmLogout();
    // The second call must add nothing: the host counts a single main menu below.
    hud.confirmLogout();
    EXPECT_TRUE(hud.isLoggingOut());
    EXPECT_EQ(local.host.mainMenus, 0);
    // The frames that the posted logout needs within their task budget.
    for (int i = 0; i < 1000 && local.host.mainMenus == 0; ++i) local.frame();
    EXPECT_EQ(local.host.mainMenus, 1);
    // One more frame would bring out a second posted switch.
    local.frame();
    EXPECT_EQ(local.host.mainMenus, 1);
    // An unconnected client refuses the request: logged, the logout goes on.
    EXPECT_EQ(log.count(GameUI::kNetTag, "Falha ao enviar logout"), withClient ? 1u : 0u);
  }
}

TEST_F(GameUIFrame, TheLogoutConfirmationAsksBeforeLeaving) {
  GameUI& hud = fixture.makeHud();
  hud.showLogoutConfirm();
  EXPECT_TRUE(GameMenuOverlay::isShowing());
  // Showing the question doesn't start the logout.
  EXPECT_FALSE(hud.isLoggingOut());
  GameMenuOverlay::clear();
}

TEST_F(GameUIFrame, SettingsSaveResizesTheScreenNextFrame) {
  GameUI& hud = fixture.makeHud();
  hud.saveSettingsAndResize();
  // Nothing is resized inside the call itself; the next frame does it.
  EXPECT_EQ(fixture.host.resizes, 0);
  fixture.frame();
  EXPECT_EQ(fixture.host.resizes, 1);
}

TEST(GameUINotch, AllowanceByPlatformInsetAndDensity) {
  struct Case {
    const char* name;
    fw::ApplicationType type;
    float inset;
    float ppi;
    float allowance;
  } cases[] = {
      {"iOS, inset, 326 ppi", fw::ApplicationType::iOS, 44, 326, 125},
      {"iOS, inset, no ppi", fw::ApplicationType::iOS, 44, 0, 187.5f},
      {"iOS, no inset", fw::ApplicationType::iOS, 0, 326, 0},
      {"desktop with an inset", fw::ApplicationType::Desktop, 44, 326, 0},
  };
  // The inset and the density are set before the HUD is built, on a new fixture for each case.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HudFixture fixture(k.type, 1468, 918);
    fixture.app->setSafeInsetTop(k.inset);
    // A ppi of 0 in the table stands for a device that reports no density, which gives the larger
    // allowance of 187.5.
    if (k.ppi > 0) {
      fixture.app->setPixelsPerInch(fw::Application::PixelsPerInch{k.ppi, k.ppi});
    } else {
      fixture.app->setPixelsPerInch(std::nullopt);
    }
    GameUI& hud = fixture.makeHud();
    EXPECT_FLOAT_EQ(hud.getNotchAllowance(), k.allowance);
    // With a margin of 20 the offset is 10 more than the allowance, so 125 gives 135. Without an
    // allowance it stays 0 instead of 10.
    EXPECT_FLOAT_EQ(hud.getNotchOffset(20), k.allowance > 0 ? k.allowance + 10 : 0);
  }
}

TEST(GameUIIsSameOrInside, WalksTheParentChain) {
  // Three levels, so that finding outer from leaf takes more than one step up.
  auto outer = std::make_shared<fw::Group>();
  auto inner = std::make_shared<fw::Group>();
  auto leaf = std::make_shared<fw::Actor>();
  outer->addActor(inner);
  inner->addActor(leaf);
  auto stranger = std::make_shared<fw::Actor>();
  EXPECT_TRUE(GameUI::isSameOrInside(leaf.get(), leaf.get()));
  EXPECT_TRUE(GameUI::isSameOrInside(leaf.get(), outer.get()));
  EXPECT_FALSE(GameUI::isSameOrInside(outer.get(), leaf.get()));
  EXPECT_FALSE(GameUI::isSameOrInside(stranger.get(), outer.get()));
  EXPECT_FALSE(GameUI::isSameOrInside(leaf.get(), nullptr));
  // Two null pointers are equal but still give false, so comparing the pointers alone isn't
  // enough.
  EXPECT_FALSE(GameUI::isSameOrInside(nullptr, nullptr));
}

}  // namespace
}  // namespace velmar::test

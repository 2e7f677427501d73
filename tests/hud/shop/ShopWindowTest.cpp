/*
 * Drives the shop window from both sides: server messages enter as bytes through the client's
 * dispatcher, while taps, keys and direct calls play the user. Results are read from the window's
 * widgets, from the payloads SlotWire collected and from the UI calls the Recorder kept. Both
 * sent() and take() hand over what came in since their last call, so the order of the expectations
 * matters. Entries count from 0 in the window but from 1 on the wire. The last test checks the
 * layout arithmetic alone, with no HUD.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DispatchTestSupport.h"
#include "HudFixture.h"
#include "SlotWire.h"
#include "assets/Assets.h"
#include "framework/core/Keys.h"
#include "framework/scene/DragAndDrop.h"
#include "framework/scene/Group.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "hud/frame/InfoTextBox.h"
#include "hud/shop/ShopWindow.h"
#include "hud/frame/TopButtons.h"
#include "ui/GameMenuOverlay.h"
#include "hud/shop/ShopWindowLayout.h"
#include "hud/map/MinimapPanel.h"
#include "hud/slots/SlotBar.h"
#include "hud/slots/SlotMenu.h"
#include "framework/scene/Container.h"
#include "mapgen/ServerMessages.h"

namespace velmar::test {
namespace {

using dispatchtest::Recorder;
using dispatchtest::RecordingScreen;
using dispatchtest::RecordingUi;

// The fixture's HUD as the current game screen's, for server messages.
class HudScreen : public RecordingScreen {
 public:
  HudScreen(Recorder& r, GameUI& hud) : RecordingScreen(r), hud_(hud) {}
  GameHudPort* getGameUI() override { return &hud_; }

 private:
  // Owned by the fixture, which outlives this screen because Shop declares it first.
  GameUI& hud_;
};

// Builds message 177, which opens the window or refills an open one. The count byte is taken from
// ids alone, so badges must have the same length for the message to agree with its own count.
// Entries from index usable onward are locked: with 5 of 10, indices 5 to 9.
mapgen::MessageBytes shopMessage(const std::string& title, int page, int usable, const std::vector<int>& ids,
                                 const std::vector<int>& badges) {
  mapgen::MessageBytes m;
  m.u8(177).text(title).u8(page).u8(0).u8(usable).u8(static_cast<int>(ids.size()));
  for (int id : ids) m.u16(id);
  for (int badge : badges) m.u8(badge);
  return m;
}

class Shop : public ::testing::Test {
 protected:
  // makeHud() has already run once when this body starts, because the initializer of screen calls
  // it. The wire is built last, after the settings, the item pack and the dispatcher's UI are in
  // place.
  Shop() {
    fixture.settings.setTileSize(64);
    fixture.settings.setPlayerPosition(100, 100, 7);
    fixture.loadGeneratedPack();
    fixture.makeHud();
    fixture.client.dispatcher().setUi(&ui);
    wire = std::make_unique<SlotWire>(fixture);
  }
  // The dispatcher lives in the fixture, which is destroyed after ui. Without this reset it would
  // hold a pointer to a dead UI for the rest of the teardown.
  ~Shop() override { fixture.client.dispatcher().setUi(nullptr); }

  // A server frame through the client's dispatcher, then the posted tasks.
  void receive(const mapgen::MessageBytes& message) {
    auto payload = mapgen::frameOf({message.data()});
    fixture.client.dispatchFrame(payload.data(), payload.size());
    fixture.frame();
  }
  // Page 2 with ten entries, five of them usable. Index 2 holds an item that can be taken, index 8
  // holds one behind a lock, and the others are empty.
  void openTen() {
    std::vector<int> ids(10, 0);
    ids[2] = item(1);
    ids[8] = item(2);
    receive(shopMessage("Depot", 2, 5, ids, std::vector<int>(10, 0)));
  }
  static int item(int si) { return HudFixture::generatedSprite(si); }
  ShopWindow& shop() { return *fixture.hud().shopWindow(); }
  void tap(fw::Actor* actor) {
    fixture.stage().draw();
    fixture.tapCentreOf(*actor);
  }
  // Takes the recorded calls and keeps those that begin with showTopMessage. Taking empties the
  // recorder, so the other calls are lost to later checks.
  std::vector<std::string> topMessages() {
    std::vector<std::string> out;
    for (const auto& call : recorder.take()) {
      if (call.rfind("showTopMessage(", 0) == 0) out.push_back(call);
    }
    return out;
  }

  // The order of these members matters: screen needs recorder and the fixture's HUD, and ui needs
  // recorder and screen. Destruction runs the other way round, so the fixture goes last.
  HudFixture fixture;
  Recorder recorder;
  HudScreen screen{recorder, fixture.makeHud()};
  RecordingUi ui{recorder, screen};
  std::unique_ptr<SlotWire> wire;
};

TEST_F(Shop, TheServerOpensTheWindowOverTheBlockedHud) {
  ASSERT_TRUE(wire->ready());
  GameUI& hud = fixture.hud();
  // A slot menu is open when the shop message arrives, so the test also covers what the opening
  // does to it.
  hud.setSlot(1, item(1), 0);
  hud.openSlotMenu(1, 100, 100);
  openTen();
  ASSERT_TRUE(hud.isShopWindowOpen());
  // A closed menu passes, and so does one still fading out: it counts as open until its fade ends,
  // but then its group has an action running.
  EXPECT_FALSE(hud.isSlotMenuOpen() && hud.slotMenu()->menuGroup()->getActions().empty());
  EXPECT_EQ(shop().entryCount(), 10);
  EXPECT_EQ(shop().titleLabel()->getText(), "Depot (2)");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(shop().isLocked(i), i >= 5) << i;
  EXPECT_TRUE(shop().entryButton(7)->isDisabled());
  EXPECT_TRUE(shop().lockImage(7)->isVisible());
  // The catcher stops at the interface panel: slots stay reachable.
  EXPECT_TRUE(hud.inputCatcher()->isVisible());
  // The catcher spans the full stage height of 918 and ends where the interface panel begins.
  EXPECT_EQ(HudFixture::bounds(*hud.inputCatcher()), (ActorBounds{0, 0, hud.interfacePanel()->getX(), 918}));
  EXPECT_EQ(hud.minimap()->image()->getTouchable(), fw::Touchable::disabled);
}

TEST_F(Shop, EntryTapsTakeOrOpenTheMarket) {
  ASSERT_TRUE(wire->ready());
  openTen();
  tap(shop().entryButton(2));
  // Index 2 goes out as entry 3, followed by the first free backpack slot, which is 1 in an empty
  // backpack.
  EXPECT_EQ(wire->sent(), (Payloads{{164, 3, 1}}));
  tap(shop().entryButton(7));  // locked: the market
  // A locked entry sends 0 in place of a backpack slot, and it does so although index 7 holds no
  // item.
  EXPECT_EQ(wire->sent(), (Payloads{{164, 8, 0}}));
  tap(shop().entryButton(1));  // empty
  EXPECT_EQ(wire->sent(), Payloads{});

  std::vector<int> ids(16, 0);
  // Fills slots 1 to 9, the whole backpack. The equipment slots 10 to 16 stay empty and must not
  // count as free, so the same tap that worked above now sends nothing and shows a message.
  for (int i = 0; i < 9; ++i) ids[i] = item(1);
  fixture.hud().applySlotArrays(ids, std::vector<int>(16, 0));
  // Drops the calls recorded so far, so that topMessages() sees just what the next tap causes.
  recorder.take();
  tap(shop().entryButton(2));
  EXPECT_EQ(wire->sent(), Payloads{});
  fixture.frame();
  EXPECT_EQ(topMessages(), std::vector<std::string>{"showTopMessage(" +
                                                    Assets::translate("en", "id_no_free_backpack_position_found") + ")"});
}

TEST_F(Shop, SlotTapsStoreIntoTheFirstFreeEntry) {
  ASSERT_TRUE(wire->ready());
  fixture.hud().setSlot(4, item(1), 0);
  fixture.hud().setSkillSlot(101, item(2), 0, 0);
  // Three of four entries are usable and index 0 is taken, so the first free one is index 1, sent
  // as entry 2.
  receive(shopMessage("Depot", 0, 3, {item(1), 0, 0, 0}, {0, 0, 0, 0}));
  tap(fixture.hud().slotBar()->slotButton(4));
  EXPECT_EQ(wire->sent(), (Payloads{{165, 4, 2}}));
  tap(fixture.hud().slotBar()->slotButton(101));
  // Still entry 2: the window waits for the server to change its entries and does not fill one
  // itself after the first tap.
  EXPECT_EQ(wire->sent(), (Payloads{{165, 101, 2}}));
  tap(fixture.hud().slotBar()->slotButton(5));  // empty: nothing
  EXPECT_EQ(wire->sent(), Payloads{});

  // Index 3 is empty but lies beyond the three usable entries, so it does not count as free and
  // the store is refused with a message.
  receive(shopMessage("Depot", 0, 3, {item(1), item(1), item(2), 0}, {0, 0, 0, 0}));
  recorder.take();
  tap(fixture.hud().slotBar()->slotButton(4));
  EXPECT_EQ(wire->sent(), Payloads{});
  fixture.frame();
  EXPECT_EQ(topMessages(), std::vector<std::string>{"showTopMessage(" +
                                                    Assets::translate("en", "id_no_free_depot_position_found") + ")"});
}

// A page request blocks further ones until the server answers or 5000 ms have passed. The
// fixture's clock is moved by hand, which allows a check on either side of that limit.
TEST_F(Shop, PageButtonsWaitForTheServerButNotForever) {
  ASSERT_TRUE(wire->ready());
  openTen();
  tap(shop().nextButton());
  tap(shop().nextButton());
  // Two taps give one request, for page 2 + 1 = 3.
  EXPECT_EQ(wire->sent(), (Payloads{{169, 3}}));
  fixture.clock.advanceMillis(4999);
  tap(shop().previousButton());
  EXPECT_EQ(wire->sent(), Payloads{});
  fixture.clock.advanceMillis(1);
  tap(shop().previousButton());
  // The window still shows page 2, since no answer came, so going back asks for 2 - 1 = 1 and not
  // for 2.
  EXPECT_EQ(wire->sent(), (Payloads{{169, 1}}));
  // The server's answer frees the buttons at once.
  receive(shopMessage("Depot", 0, 5, std::vector<int>(10, 0), std::vector<int>(10, 0)));
  // Page 0 is the first one. The button is dimmed, and a direct call to previousPage() must not
  // send a request for a page below it.
  EXPECT_FLOAT_EQ(shop().previousButton()->getColor().a, 0.35f);
  shop().previousPage();
  EXPECT_EQ(wire->sent(), Payloads{});
  shop().nextPage();
  EXPECT_EQ(wire->sent(), (Payloads{{169, 1}}));
}

TEST_F(Shop, TitlesUpdatesAndReopening) {
  // From page 100 on, the title carries no page number; 99 is the last page that shows one.
  receive(shopMessage("Vault", 100, 5, std::vector<int>(10, 0), std::vector<int>(10, 0)));
  EXPECT_EQ(shop().titleLabel()->getText(), "Vault");
  receive(shopMessage("Vault", 99, 5, std::vector<int>(10, 0), std::vector<int>(10, 0)));
  EXPECT_EQ(shop().titleLabel()->getText(), "Vault (99)");

  // Kept to compare addresses later: a refill with the same entry count must reuse this button and
  // not build a new one.
  fw::ImageButton* entry = shop().entryButton(3);
  mapgen::MessageBytes one;
  // Message 178 sets a single entry: number 4 on the wire is index 3 here, followed by the item id
  // and the badge. Message 179 below clears it by the same number.
  one.u8(178).u8(4).u16(item(1)).u8(3);
  receive(one);
  EXPECT_EQ(shop().entryId(3), item(1));
  EXPECT_NE(entry->getStyle().imageUp, nullptr);
  mapgen::MessageBytes cleared;
  cleared.u8(179).u8(4);
  receive(cleared);
  EXPECT_EQ(shop().entryId(3), 0);
  EXPECT_EQ(entry->getStyle().imageUp, nullptr);
  // Entries outside the page are ignored.
  one = mapgen::MessageBytes();
  // The page has ten entries, so number 11 is one past the end.
  one.u8(178).u8(11).u16(item(1)).u8(0);
  receive(one);

  // The same count keeps the widgets; a wrong-length id list keeps the ids.
  receive(shopMessage("Vault", 1, 7, std::vector<int>(10, item(2)), std::vector<int>(10, 0)));
  EXPECT_EQ(shop().entryButton(3), entry);
  EXPECT_FALSE(shop().isLocked(6));
  EXPECT_EQ(shop().entryId(0), item(2));
}

// Three ways out are tried: Escape, the close button and a menu opened by the server. After each,
// sent() must hold exactly one 161, so a second report from the same closing would fail the test.
TEST_F(Shop, LeavingByEscapeOrAServerMenuTellsTheServerOnce) {
  ASSERT_TRUE(wire->ready());
  GameUI& hud = fixture.hud();
  openTen();
  fixture.key(fw::Keys::ESCAPE);
  EXPECT_FALSE(hud.isShopWindowOpen());
  EXPECT_FALSE(hud.inputCatcher()->isVisible());
  EXPECT_EQ(hud.minimap()->image()->getTouchable(), fw::Touchable::enabled);
  EXPECT_TRUE(fixture.client.isLeavingShop());
  EXPECT_EQ(wire->sent(), (Payloads{{161}}));

  openTen();
  tap(shop().closeButton());
  EXPECT_EQ(wire->sent(), (Payloads{{161}}));

  openTen();
  mapgen::MessageBytes begin;
  begin.u8(70).u16(9).u16(0).text("").text("Menu").u8(0);
  receive(begin);
  EXPECT_FALSE(hud.isShopWindowOpen());
  EXPECT_EQ(wire->sent(), (Payloads{{161}}));
}

TEST_F(Shop, NoDragStartsAndTheTopButtonsAndTextBoxRestWhileOpen) {
  ASSERT_TRUE(wire->ready());
  GameUI& hud = fixture.hud();
  hud.setSlot(4, item(1), 0);
  openTen();
  // With no sources or targets registered, a drag cannot begin. The drag below goes from a filled
  // slot to a shop entry, and it must not end as a tap on either of them.
  EXPECT_EQ(hud.dragAndDrop().sourceCount(), 0u);
  EXPECT_EQ(hud.dragAndDrop().targetCount(), 0u);
  fixture.stage().draw();
  const fw::Vector2 from = hud.slotBar()->slotButton(4)->localToStageCoordinates(fw::Vector2(32, 32));
  const fw::Vector2 to = shop().entryButton(2)->localToStageCoordinates(fw::Vector2(10, 10));
  fixture.drag(from.x, from.y, to.x, to.y, 10);
  EXPECT_FALSE(hud.dragAndDrop().isDragging());
  EXPECT_EQ(wire->sent(), Payloads{});

  for (fw::Actor* actor : {static_cast<fw::Actor*>(hud.topButtons()->marketplaceButton()),
                           static_cast<fw::Actor*>(hud.topButtons()->menuButton()),
                           static_cast<fw::Actor*>(hud.infoTextBox()->box())}) {
    tap(actor);
  }
  EXPECT_EQ(wire->sent(), Payloads{});
  EXPECT_FALSE(GameMenuOverlay::isShowing());

  fixture.key(fw::Keys::ESCAPE);
  EXPECT_EQ(wire->sent(), (Payloads{{161}}));
  // The same button that was silent above now sends its request, which shows that the open window
  // was what held it back.
  tap(hud.topButtons()->marketplaceButton());
  EXPECT_EQ(wire->sent(), (Payloads{{70, 0, 0, 0, 0, 0, 12, 0, 0, 0}}));
}

// A pending shop entry lets one opening through a blocked HUD, and the opening uses the flag up.
TEST_F(Shop, ABlockedHudIgnoresAnOpeningUnlessAShopEntryIsPending) {
  GameUI& hud = fixture.hud();
  hud.setHudBlocked(true);
  openTen();
  EXPECT_FALSE(hud.isShopWindowOpen());
  hud.setShopEntryPending(true);
  openTen();
  EXPECT_TRUE(hud.isShopWindowOpen());
  EXPECT_FALSE(hud.isShopEntryPending());
  // Blocking again hides the window without leaving the shop.
  hud.setHudBlocked(true);
  EXPECT_FALSE(hud.isShopWindowOpen());
  EXPECT_EQ(wire->sent(), Payloads{});
}

// The expected values are worked out by hand from the layout's rules. On the desktop the width is
// 7 x 64 + 32 = 480 and the height 76.8 + 12 + 512 + 16 = 616.8, which centres the window at x 494
// and y 150.6 on a stage of 1468 x 918. On touch screens y lies 30 above the centred position.
TEST(ShopLayout, WindowPlacesByScreen) {
  struct Case {
    const char* what;
    float a, b;
    bool touch;
    float cell, width, height, x, y;
    int rows;
  };
  // Tile 64, zoom 1.4, a short title.
  const Case cases[] = {
      // Header 0.6 x 64 = 38.4, eight rows of 60 % of the height.
      {"desktop", 1468, 918, false, 64, 7 * 64 + 16 + 16, 2 * 38.4f + 12 + 8 * 64 + 16, (1468 - 480) / 2.0f,
       (918 - 616.8f) / 2, 8},
      // Cells 1.35 x larger, five rows, cut to 90 % of the height, then widened by 5 %.
      {"phone landscape", 1334, 750, true, 64 * 1.4f * 1.35f, 7 * 120.96f * 1.05f + 26 + 60, 750 * 0.9f,
       (1334 - (7 * 120.96f * 1.05f + 26 + 60)) / 2, (750 - 675) / 2.0f + 30, 5},
      {"phone portrait", 750, 1334, true, 64 * 1.4f, 750 * 0.95f, 1334 * 0.5f, (750 - 712.5f) / 2,
       (1334 - 667) / 2.0f + 30, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopWindowLayout::Inputs in;
    in.stageWidth = c.a;
    in.stageHeight = c.b;
    in.touch = c.touch;
    // Short enough that the title does not decide the width in these cases.
    in.titleWidth = 60;
    ShopWindowLayout l = ShopWindowLayout::compute(in);
    EXPECT_NEAR(l.cell, c.cell, 1e-3);
    EXPECT_EQ(l.visibleRows, c.rows);
    EXPECT_NEAR(l.width, c.width, 1e-3);
    EXPECT_NEAR(l.height, c.height, 1e-3);
    EXPECT_NEAR(l.x, c.x, 1e-3);
    EXPECT_NEAR(l.y, c.y, 1e-3);
    // These relations use the result's own margin, button and header, so they hold for each
    // screen: the close button ends 4 before the right margin, the next button ends at it, and the
    // pane gets the height left between both headers.
    EXPECT_NEAR(l.closeX, l.width - l.margin - l.button - 4, 1e-3);
    EXPECT_NEAR(l.nextX + l.pageWidth, l.width - l.margin, 1e-3);
    EXPECT_NEAR(l.paneHeight, l.height - 2 * l.margin - 2 * l.header - 12, 1e-3);
  }
  // A long title widens the desktop window.
  ShopWindowLayout::Inputs in;
  in.stageWidth = 1468;
  in.stageHeight = 918;
  in.titleWidth = 700;
  ShopWindowLayout l = ShopWindowLayout::compute(in);
  // 0.9 x 38.4 + 8 = 42.56 is kept free on each side of the title, so the width is 700 + 85.12 =
  // 785.12 instead of 480.
  EXPECT_NEAR(l.width, 700 + 2 * (0.9f * 38.4f + 8), 1e-3);
}

}  // namespace
}  // namespace velmar::test

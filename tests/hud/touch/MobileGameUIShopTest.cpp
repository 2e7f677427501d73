// The depot window on the touch HUD, in both orientations: the full-stage
// input catcher goes under the window, so its entries, page buttons and
// close button take taps; windows opened over the HUD stay over it when a
// counter changes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "SlotWire.h"
#include "framework/scene/Group.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/ImageButton.h"
#include "hud/status/CounterBar.h"
#include "hud/touch/MobileGameUI.h"
#include "hud/shop/ShopWindow.h"
#include "hud/slots/SlotBar.h"
#include "hud/map/WorldMapWindow.h"

namespace velmar::test {
namespace {

struct Orientation {
  const char* name;
  int width, height;
};
void PrintTo(const Orientation& o, std::ostream* out) { *out << o.name; }

class TouchShop : public ::testing::TestWithParam<Orientation> {
 protected:
  TouchShop() : fixture(fw::ApplicationType::iOS, GetParam().width, GetParam().height) {
    fixture.settings.setTileSize(64);
    fixture.settings.setPlayerPosition(100, 100, 7);
    fixture.loadGeneratedPack();
    hud.relayout(GetParam().width, GetParam().height);
    wire = std::make_unique<SlotWire>(fixture);
  }

  // Ten entries, five usable; items in entries 1 and 3.
  void openDepot(int page = 2) {
    std::vector<int> ids(10, 0);
    ids[0] = HudFixture::generatedSprite(1);
    ids[2] = HudFixture::generatedSprite(2);
    hud.openShopWindow("Depot", page, 5, 10, ids, std::vector<int>(10, 0));
    ASSERT_TRUE(hud.isShopWindowOpen());
  }
  ShopWindow& shop() { return *hud.shopWindow(); }
  // What a finger at the actor's centre lands on.
  fw::Actor* hitAtCentreOf(const fw::Actor& actor) {
    fixture.stage().draw();
    const fw::Vector2 at = actor.localToStageCoordinates(fw::Vector2(actor.getWidth() / 2, actor.getHeight() / 2));
    return fixture.stage().hit(at.x, at.y, true);
  }
  static bool isWithin(const fw::Actor* hit, const fw::Actor& ancestor) {
    for (const fw::Actor* a = hit; a != nullptr; a = a->getParent()) {
      if (a == &ancestor) return true;
    }
    return false;
  }

  HudFixture fixture;
  MobileGameUI& hud = fixture.makeTouchHud();
  std::unique_ptr<SlotWire> wire;
};

TEST_P(TouchShop, TheWindowsButtonsTakeTapsOverTheCatcher) {
  ASSERT_TRUE(wire->ready());
  openDepot();
  // The catcher still covers the whole stage below the window.
  EXPECT_EQ(HudFixture::bounds(*hud.inputCatcher()),
            (ActorBounds{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}));
  for (fw::Actor* button : std::vector<fw::Actor*>{shop().entryButton(0), shop().previousButton(),
                                                   shop().nextButton(), shop().closeButton()}) {
    EXPECT_TRUE(isWithin(hitAtCentreOf(*button), *button)) << "a finger on it reaches it";
  }

  fixture.tapCentreOf(*shop().entryButton(0));
  EXPECT_EQ(wire->sent(), (Payloads{{164, 1, 1}})) << "entry 1 into backpack slot 1";

  fixture.tapCentreOf(*shop().nextButton());
  EXPECT_EQ(wire->sent(), (Payloads{{169, 3}}));
  openDepot(3);  // the server's answer
  EXPECT_EQ(shop().page(), 3);
  fixture.tapCentreOf(*shop().previousButton());
  EXPECT_EQ(wire->sent(), (Payloads{{169, 2}}));

  fixture.tapCentreOf(*shop().closeButton());
  EXPECT_FALSE(hud.isShopWindowOpen());
  EXPECT_FALSE(hud.inputCatcher()->isVisible());
  EXPECT_EQ(wire->sent(), (Payloads{{161}}));
}

TEST_P(TouchShop, ACounterChangeKeepsTheOpenWindowsInFront) {
  fw::Actor* counters = hud.counterBar()->table();
  ASSERT_NE(counters, nullptr);
  hud.openWorldMap();
  ASSERT_TRUE(hud.isWorldMapOpen());
  fw::Actor* map = hud.worldMap()->window();
  ASSERT_NE(map, nullptr);
  // Counter C changes the bar's text without a whole pass.
  hud.setCounterC(987654321);
  EXPECT_GT(map->getZIndex(), counters->getZIndex()) << "the world map stays over the counter bar";
  hud.closeWorldMap();

  openDepot();
  hud.setCounterC(1);
  EXPECT_GT(shop().group()->getZIndex(), counters->getZIndex());
  EXPECT_GT(shop().group()->getZIndex(), hud.inputCatcher()->getZIndex());
  fw::Actor* inventory = hud.slotBar()->inventoryButton();
  EXPECT_GT(inventory->getZIndex(), hud.inputCatcher()->getZIndex());
  EXPECT_TRUE(isWithin(hitAtCentreOf(*shop().entryButton(0)), *shop().entryButton(0)));
  // Slot 3 is clear of the window both ways.
  fw::Actor* slot = hud.slotBar()->slotButton(3);
  EXPECT_TRUE(isWithin(hitAtCentreOf(*slot), *slot)) << "the backpack still stores into the depot";
}

INSTANTIATE_TEST_SUITE_P(BothWays, TouchShop,
                         ::testing::Values(Orientation{"landscape", 1334, 750}, Orientation{"portrait", 750, 1334}),
                         [](const ::testing::TestParamInfo<Orientation>& info) { return info.param.name; });

}  // namespace
}  // namespace velmar::test

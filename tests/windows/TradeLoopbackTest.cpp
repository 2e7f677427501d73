// A trade from the fake server's menu frames to what the window shows, and
// its buttons back to the server as footer choices of their menus.
#include <gtest/gtest.h>

#include "HudLoopback.h"
#include "ServerMenuMessages.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Table.h"
#include "windows/TradeItemClickListener.h"
#include "windows/TradeWindow.h"

namespace velmar::windowtest {
namespace {

namespace menu = dispatchtest::servermenu;

// The same rows serve both stages. As the tests find them, row 1 is the own side with its state, 2
// an item, 40 the gold, 51 the partner and 99 the line about both. Only the word for an accepted
// offer depends on the menu: CONFIRMED for 5116, otherwise AGREED.
std::vector<uint8_t> aliceOffers(int menuId, const std::string& title) {
  return mapgen::payloadOf({
      menu::begin(menuId, title),
      menu::body({
          {1, 0, 0, 0, {}, "You", "", menuId == 5116 ? "CONFIRMED" : "AGREED"},
          {2, 1, 77, 0, {}, "Sunblade Rarity: Golden", "", "Old chest"},
          {3, 1, 0, 0, {}, "No picture, no item"},
          {40, 0, 0, 0, {}, "150 gold"},
          {51, 0, 0, 0, {}, "Alice", "", "thinking"},
          {99, 0, 0, 0, {}, "Both of you are choosing."},
      }),
      menu::footer({}),
  });
}

class TradeLoopback : public HudLoopback {
 protected:
  // Finds the trade window among the stage's top children by a heading it shows, since offers and
  // requests have different ones. It returns null while there is none, so the waits below test
  // window() before shows().
  fw::Actor* window() {
    auto* root = stage().getRoot();
    for (const auto& child : root->getChildren()) {
      if (labelWithText(child.get(), "YOU GIVE") || labelWithText(child.get(), "Trade Request")) return child.get();
    }
    return nullptr;
  }
  // Recognises item cells by their click listener. Empty cells carry one too, so the result has a
  // fixed length and an index is a place in the grid.
  std::vector<fw::Table*> itemFrames() {
    std::vector<fw::Table*> frames;
    for (fw::Table* table : all<fw::Table>(window())) {
      for (const auto& listener : table->getListeners()) {
        if (dynamic_cast<TradeItemClickListener*>(listener.get())) frames.push_back(table);
      }
    }
    return frames;
  }
  bool shows(const std::string& text) { return labelWithText(window(), text) != nullptr; }
};

TEST_F(TradeLoopback, TheOfferStageShowsBothSidesAndSendsItsButtons) {
  connection->send(aliceOffers(5112, "Trade with Alice"));
  ASSERT_TRUE(waitFor([&] { return gameUi->isTradeWindowOpen() && window() != nullptr; }));
  EXPECT_TRUE(shows("Trade with Alice"));
  EXPECT_TRUE(shows("YOU GIVE"));
  EXPECT_TRUE(shows("ALICE GIVES"));
  EXPECT_TRUE(shows("AGREED")) << "the own offer is accepted";
  EXPECT_TRUE(shows("not yet")) << "the partner's is not";
  EXPECT_TRUE(shows("150 gold"));
  EXPECT_TRUE(shows("Both of you are choosing."));
  EXPECT_TRUE(shows("AGREED - waiting"));

  // One own item (the option without an icon adds none), framed in the Golden colour.
  auto frames = itemFrames();
  // Eight cells for each side, the own ones first, however few items are offered.
  ASSERT_EQ(frames.size(), 16u);
  auto* frame = dynamic_cast<fw::TextureRegionDrawable*>(frames[0]->getBackground().get());
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->getTint());
  // The rarity comes from the item's text: "Rarity: Golden" leads to the colour of rarity 3.
  EXPECT_EQ(*frame->getTint(), TradeWindow::rarityColour(3));
  // The next cell must be an empty one; had the row without an icon become an item, it would sit
  // here.
  auto* empty = dynamic_cast<fw::TextureRegionDrawable*>(frames[1]->getBackground().get());
  ASSERT_TRUE(empty && empty->getTint());
  EXPECT_EQ(*empty->getTint(), TradeWindow::kNoRarity);

  // The menu was sent with an empty footer, so the codes 7 and 6 come from the window's own
  // buttons and not from options the server listed.
  ASSERT_TRUE(press("Clear"));
  EXPECT_EQ(nextFooterChoice(), (std::pair<int, int>{5112, 7}));
  ASSERT_TRUE(press("Cancel"));
  EXPECT_EQ(nextFooterChoice(), (std::pair<int, int>{5112, 6}));
  EXPECT_TRUE(gameUi->isTradeWindowOpen()) << "the server decides";
}

TEST_F(TradeLoopback, TheConfirmStageShowsWhatYouReceiveAndSendsItsOwnMenu) {
  connection->send(aliceOffers(5116, "Confirm trade with Alice"));
  // Waits for a heading of the confirm stage as well, because an open window alone does not show
  // that this stage has been built.
  ASSERT_TRUE(waitFor([&] { return gameUi->isTradeWindowOpen() && window() != nullptr && shows("YOU RECEIVE"); }));
  EXPECT_TRUE(shows("CONFIRMED"));
  EXPECT_TRUE(shows("not yet"));
  EXPECT_TRUE(shows("CONFIRMED - waiting"));
  EXPECT_FALSE(shows("Clear"));
  ASSERT_TRUE(press("Back to offers"));
  // The code is the same 6 that Cancel sends in the offer stage; the menu id 5116 is what tells
  // the two apart.
  EXPECT_EQ(nextFooterChoice(), (std::pair<int, int>{5116, 6}));
  // The button stays pressable after confirming and sends code 1 again instead of being blocked by
  // the client.
  ASSERT_TRUE(press("CONFIRMED - waiting"));
  EXPECT_EQ(nextFooterChoice(), (std::pair<int, int>{5116, 1}));
}

TEST_F(TradeLoopback, ARequestIsDeclinedAndAnotherMenuHidesTheWindow) {
  // A request needs just one row: its text is the name of the player asking and its last field the
  // line below it.
  connection->send(mapgen::payloadOf({menu::begin(5111, "Trade"), menu::body({{1, 0, 0, 0, {}, "Bob", "", "Level 12"}}),
                                      menu::footer({})}));
  ASSERT_TRUE(waitFor([&] { return gameUi->isTradeWindowOpen() && window() != nullptr && shows("Bob"); }));
  EXPECT_TRUE(shows("Level 12"));
  EXPECT_TRUE(shows("wants to trade with you"));
  ASSERT_TRUE(press("DECLINE"));
  EXPECT_EQ(nextFooterChoice(), (std::pair<int, int>{5111, 6}));

  // Any other menu hides the trade window.
  connection->send(mapgen::payloadOf({menu::begin(42, "Shop"), menu::body({{7, 1, 5, 0, {}, "Sword"}}),
                                      menu::footer({{5, '5', false, "Buy"}})}));
  // No closing message for the trade is sent; the arrival of a menu with another id is enough.
  ASSERT_TRUE(waitFor([&] { return !gameUi->isTradeWindowOpen(); }));
}

}  // namespace
}  // namespace velmar::windowtest

// Crafting over loopback: the server's shelf and recipe messages open the
// HUD's window, and the player's choices reach the server as craft actions.
#include <gtest/gtest.h>

#include "HudLoopback.h"
#include "windows/CraftingWindow.h"

namespace velmar::windowtest {
namespace {

using gametest::msg;

class CraftingLoopback : public HudLoopback {
 protected:
  // Six recipes; recipe 4 is the only one of category 1.
  std::vector<uint8_t> shelf() {
    // A first byte of 0 marks a shelf, where recipe() sends 1. The count of 6 must match the loop
    // below, or the reader loses its place.
    auto m = msg(202).u8(0).text("Alchemy").u8(6);
    for (int i = 0; i < 6; ++i) m.u16(300 + i).text("Brew " + std::to_string(i)).u8(1).u8(i == 4 ? 1 : 0).u8(0);
    return mapgen::payloadOf({m});
  }
  std::vector<uint8_t> recipe() {
    // The single ingredient carries 3 held and 5 needed, which the window shows as "3 / 5".
    auto m = msg(202).u8(1).text("Brew 4").u16(304).text("Bubbly.").u8(1).text("").u8(0).u8(1);
    m.u16(5).text("Herb").u16(3).u16(5);
    return mapgen::payloadOf({m});
  }
  // The pair is (action, index): these tests see 0 for a choice, 2 for back and 3 for close. No
  // frame, or fewer than two bytes after the opcode, gives nullopt.
  std::optional<std::pair<int, int>> nextCraftAction() {
    auto bytes = next(171);
    if (!bytes || bytes->size() < 2) return std::nullopt;
    return std::pair<int, int>((*bytes)[0], (*bytes)[1]);
  }
  bool shows(const std::string& text) { return labelWithText(stage().getRoot(), text) != nullptr; }
};

TEST_F(CraftingLoopback, ARecipeIsChosenByItsShelfIndexUnderAnyFilter) {
  connection->send(shelf());
  ASSERT_TRUE(waitFor([&] { return gameUi->isCraftingWindowOpen() && shows("Brew 4"); }));
  ASSERT_TRUE(press("Brew 4"));
  EXPECT_EQ(nextCraftAction(), (std::pair<int, int>{0, 4}));

  // Through category 1's tab, where it is the first: still index 4.
  connection->send(shelf());
  ASSERT_TRUE(waitFor([&] { return shows("Brew 4"); }));
  auto* window = dynamic_cast<CraftingWindow*>(gameUi->getCraftingWindow());
  ASSERT_NE(window, nullptr);
  // The tab that counts one recipe.
  fw::Actor* categoryOne = nullptr;
  // Climbs from the count's label to the nearest touchable ancestor with listeners, because the
  // label itself need not be what takes the tap. The first hit is kept.
  for (fw::Label* label : all<fw::Label>(window->root())) {
    if (label->getText() != "1") continue;
    for (fw::Actor* a = label; a != nullptr && categoryOne == nullptr; a = a->getParent()) {
      if (a->isTouchable() && !a->getListeners().empty()) categoryOne = a;
    }
  }
  ASSERT_NE(categoryOne, nullptr);
  tapOn(stage(), *categoryOne);
  EXPECT_EQ(window->currentFilter(), 1);
  // Brew 0 is of category 0, so its absence shows that the filter took effect.
  EXPECT_FALSE(shows("Brew 0"));
  ASSERT_TRUE(press("Brew 4"));
  // Sending the position within the filtered grid would give 0 here instead of 4.
  EXPECT_EQ(nextCraftAction(), (std::pair<int, int>{0, 4}));
}

TEST_F(CraftingLoopback, BackKeepsTheRecipeAndCloseHidesThenTellsTheServer) {
  connection->send(recipe());
  ASSERT_TRUE(waitFor([&] { return gameUi->isCraftingWindowOpen() && shows("3 / 5"); }));
  ASSERT_TRUE(press("Back"));
  EXPECT_EQ(nextCraftAction(), (std::pair<int, int>{2, 0}));
  // Ten frames give the client time to react to its own tap; the recipe must still be there.
  frames(10);
  EXPECT_TRUE(shows("3 / 5")) << "until the server sends the shelf";

  connection->send(shelf());
  ASSERT_TRUE(waitFor([&] { return shows("Close"); }));
  ASSERT_TRUE(press("Close"));
  // Checked before the server's copy of the action is read, so the hiding does not wait for an
  // answer.
  EXPECT_FALSE(gameUi->isCraftingWindowOpen());
  EXPECT_EQ(nextCraftAction(), (std::pair<int, int>{3, 0}));
}

}  // namespace
}  // namespace velmar::windowtest

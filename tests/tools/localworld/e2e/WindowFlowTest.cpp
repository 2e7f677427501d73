/*
 * Opens the windows the local world offers (signpost menu, talk, trade, tailor, depot chest and
 * workbench) by walking, tapping or bumping, then works their controls as a player would. What the
 * client sent since a mark is compared with what that path should send, and the opened panel is
 * compared with a named picture through looksLike. Controls with a label are found by their text,
 * the others through the type of their listener with actorsListeningWith. The fixed frame waits
 * let windows settle before a picture or a click.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LocalWorldFlow.h"
#include "ui/GameMenuOverlay.h"
#include "hud/shop/DepotNextPageListener.h"
#include "hud/shop/DepotPrevPageListener.h"
#include "hud/shop/DepotSlotClickListener.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/TextField.h"
#include "hud/slots/SlotBar.h"
#include "hud/shop/ShopCloseListener.h"
#include "windows/CraftingBackListener.h"
#include "windows/CraftingBrewListener.h"
#include "windows/DragTolerantClickListener.h"

namespace velmar::e2e {
namespace {

// What the client sends, as the local world logs it.
constexpr int kMenuFooter = 70;
constexpr int kMenuRow = 71;
constexpr int kMenuNote = 72;
constexpr int kLookTile = 130;
constexpr int kLookCreature = 140;
constexpr int kTalkToNpc = 152;
constexpr int kNpcReply = 154;
constexpr int kEnterShop = 160;
constexpr int kLeaveShop = 161;
constexpr int kSaveOutfit = 170;
// One code serves every workbench action in the test below; the first payload byte tells them
// apart.
constexpr int kCraft = 171;
constexpr int kPage = 169;
constexpr int kTakeFromDepot = 164;
constexpr int kStoreInDepot = 165;

// Goes into failure messages, so that a wait that timed out tells what was on screen instead.
std::string screenTexts(WindowDriver& driver) { return ::testing::PrintToString(driver.visibleTexts()); }

// The text helpers return an AssertionResult, so the caller chooses between ASSERT and EXPECT and
// a failure still names the text.
class WindowFlow : public LocalWorldFlow {
 protected:
  // frames is an upper limit: the wait ends as soon as the text is found.
  static ::testing::AssertionResult shows(WindowDriver& driver, const std::string& text, int frames = 600) {
    if (driver.waitUntil([&] { return driver.findByText(text) != nullptr; }, frames)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no \"" << text << "\" among " << screenTexts(driver);
  }
  // This also succeeds for a text that was never there, so check with shows first that it
  // appeared, as the talk test does with the greeting.
  static ::testing::AssertionResult gone(WindowDriver& driver, const std::string& text) {
    if (driver.waitUntil([&] { return driver.findByText(text) == nullptr; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" is still shown";
  }
  static ::testing::AssertionResult clickText(WindowDriver& driver, const std::string& text) {
    if (auto r = shows(driver, text); !r) return r;
    driver.waitFrames(20);  // a window slides in before it takes clicks
    // Looked up again after the wait instead of reusing an earlier result, since the window has
    // moved on by twenty frames.
    if (!driver.click(driver.findByText(text))) return ::testing::AssertionFailure() << "\"" << text << "\" is off screen";
    return ::testing::AssertionSuccess();
  }
  // A tap on a free tile in view walks there.
  // Bumping into an object looks at it, which is what opens it.
  void lookAtNorth(WindowDriver& driver) {
    // Taken right before the key press, so earlier looks do not count. The player must already
    // stand directly south of the object, or the key would just walk.
    const size_t before = session.receivedCount();
    driver.pressKey(SDLK_w);
    ASSERT_TRUE(driver.waitUntil([&] { return count(kLookTile, before) == 1; })) << "a look at the object north";
  }
};

TEST_F(WindowFlow, TheSignpostsMenuTakesATypedNoteAndARowGoesToTheWorld) {
  play("signpost", [&](WindowDriver& driver) {
    const size_t mark = session.receivedCount();
    // This leaves the player on kStartX + 1 with the signpost on the next tile east, so the second
    // press bumps instead of walking.
    ASSERT_TRUE(step(driver, SDLK_d, TilePosition(kStartX + 1, kStartY, kFloor)));
    driver.pressKey(SDLK_d);  // into the signpost
    ASSERT_TRUE(driver.waitUntil([] { return GameMenuOverlay::isShowing(); })) << screenTexts(driver);
    for (const char* text : {"Signpost", "Roads of the meadow", "Way", "Sight", "North", "the huts", "East", "the pond",
                             "Leave a note", "Pick a road to hear where it leads.", "Ok"}) {
      EXPECT_TRUE(shows(driver, text));
    }
    driver.waitFrames(60);  // the rows slide in
    shot(driver, "menu");
    // Compared before anything is typed, while the note field is still untouched.
    EXPECT_TRUE(looksLike(driver, panelAround(driver.findByText("Roads of the meadow")), "signpost_menu"));

    // The note field takes the focus from a tap, as on a phone; Ok sends it.
    ASSERT_TRUE(GameMenuOverlay::inputField);
    ASSERT_TRUE(driver.click(GameMenuOverlay::inputField.get()));
    driver.typeText("by the pond");
    driver.waitFrames(2);
    EXPECT_EQ(GameMenuOverlay::getInputText(), "by the pond");
    ASSERT_TRUE(clickText(driver, "Ok"));
    ASSERT_TRUE(driver.waitUntil([&] { return count(kMenuNote, mark) == 1; })) << "Ok sends the note";
    // Index 0 exists because the ASSERT above has already seen one note arrive.
    const std::vector<uint8_t> note = session.payloadsSince(mark, kMenuNote)[0];
    const std::string typed = "by the pond";
    // A search and not a comparison, so other bytes may stand around the text in the payload.
    EXPECT_NE(std::search(note.begin(), note.end(), typed.begin(), typed.end()), note.end()) << "the typed text";
    EXPECT_TRUE(driver.waitUntil([] { return !GameMenuOverlay::isShowing(); })) << "Ok closes the menu";
    driver.waitFrames(20);
    shot(driver, "note");  // the answer floats over the signpost

    // A second bump into the same tile looks only after a step away.
    ASSERT_TRUE(step(driver, SDLK_a, TilePosition(kStartX, kStartY, kFloor)));
    ASSERT_TRUE(step(driver, SDLK_d, TilePosition(kStartX + 1, kStartY, kFloor)));
    driver.pressKey(SDLK_d);
    ASSERT_TRUE(driver.waitUntil([] { return GameMenuOverlay::isShowing(); })) << screenTexts(driver);
    driver.waitFrames(60);
    ASSERT_TRUE(clickText(driver, "East"));
    // Still counted from the first mark, so 1 also means that Ok on the first menu sent no row.
    ASSERT_TRUE(driver.waitUntil([&] { return count(kMenuRow, mark) == 1; })) << "the row goes to the world";
    const auto rows = session.payloadsSince(mark, kMenuRow);
    // The id fills the last four of the 13 bytes, low byte first, so 2, 0, 0, 0 reads as 2. The
    // size is asserted beforehand because begin() + 9 would run past the end of a shorter payload.
    ASSERT_EQ(rows[0].size(), 13u);
    EXPECT_EQ(std::vector<uint8_t>(rows[0].begin() + 9, rows[0].end()), (std::vector<uint8_t>{2, 0, 0, 0}))
        << "the East row's id";
    EXPECT_TRUE(driver.waitUntil([] { return !GameMenuOverlay::isShowing(); })) << "a row closes the menu";
    driver.waitFrames(20);
    shot(driver, "answered");
    // The steps between the two looks are left out; the list names just the messages whose order
    // matters here.
    EXPECT_TRUE(received({kLookTile, kMenuNote, kLookTile, kMenuRow}, mark));
  });
}

TEST_F(WindowFlow, ElderMarensRepliesLeadThroughHerTreeToTheEnd) {
  play("npc", [&](WindowDriver& driver) {
    const size_t mark = session.receivedCount();
    ASSERT_TRUE(driver.clickTile(TilePosition(98, 99, kFloor))) << "a tap on the elder walks up and talks";
    ASSERT_TRUE(shows(driver, "Welcome, traveller. The meadow is quiet today."));
    EXPECT_TRUE(shows(driver, "Elder Maren"));
    EXPECT_TRUE(shows(driver, "What is there to do here?"));
    EXPECT_TRUE(received({kTalkToNpc}, mark));
    driver.waitFrames(60);
    shot(driver, "first");
    EXPECT_TRUE(looksLike(driver, panelAround(driver.findByText("Welcome, traveller. The meadow is quiet today.")),
                          "npc_dialogue"));

    ASSERT_TRUE(clickText(driver, "Who are you?"));
    // The new reply shows that the talk has moved on, and only then is the greeting checked as
    // gone.
    ASSERT_TRUE(shows(driver, "And the bench?"));
    EXPECT_TRUE(gone(driver, "Welcome, traveller. The meadow is quiet today."));
    driver.waitFrames(20);
    shot(driver, "second");
    ASSERT_TRUE(clickText(driver, "And the bench?"));
    ASSERT_TRUE(clickText(driver, "Thank you."));
    EXPECT_TRUE(gone(driver, "Elder Maren")) << "the last reply ends the talk";
    EXPECT_TRUE(driver.waitUntil([&] { return !hud(driver)->isNpcDialogOpen(); }));
    driver.waitFrames(20);
    shot(driver, "end");
    const auto replies = session.payloadsSince(mark, kNpcReply);
    // Three replies were clicked, so three payloads are due. Each is the single byte 1 although
    // the labels differ, so the byte alone does not tell which reply was meant.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], std::vector<uint8_t>{1});
    EXPECT_EQ(replies[1], std::vector<uint8_t>{1});
    EXPECT_EQ(replies[2], std::vector<uint8_t>{1});
  });
}

TEST_F(WindowFlow, TobinsTradeRunsFromAcceptThroughAgreeAndConfirmToTheCloseAndASecondIsDeclined) {
  play("trade", [&](WindowDriver& driver) {
    const size_t mark = session.receivedCount();
    ASSERT_TRUE(driver.clickTile(TilePosition(103, 99, kFloor))) << "a tap on Tobin walks up and looks at him";
    ASSERT_TRUE(shows(driver, "Trade Request"));
    EXPECT_TRUE(shows(driver, "Tobin"));
    EXPECT_TRUE(received({kLookCreature}, mark));
    driver.waitFrames(60);
    shot(driver, "request");
    EXPECT_TRUE(looksLike(driver, panelAround(driver.findByText("Trade Request")), "trade_request"));

    ASSERT_TRUE(clickText(driver, "ACCEPT"));
    ASSERT_TRUE(shows(driver, "Trade with Tobin"));
    EXPECT_TRUE(shows(driver, "TOBIN GIVES"));
    driver.waitFrames(20);
    shot(driver, "offers");
    ASSERT_TRUE(clickText(driver, "AGREE"));
    ASSERT_TRUE(shows(driver, "Confirm trade with Tobin"));
    driver.waitFrames(20);
    shot(driver, "confirm");
    ASSERT_TRUE(clickText(driver, "CONFIRM TRADE"));
    ASSERT_TRUE(driver.waitUntil([&] { return !hud(driver)->isTradeWindowOpen(); })) << screenTexts(driver);
    driver.waitFrames(20);
    shot(driver, "done");
    // The trade's buttons all send the same code, so the number of messages is what shows that
    // each press went out.
    EXPECT_EQ(count(kMenuFooter, mark), 3) << "accept, agree, confirm";

    // A fresh mark keeps the first trade's three footer messages out of the count, which must be 1
    // for the decline.
    const size_t second = session.receivedCount();
    ASSERT_TRUE(driver.clickTile(TilePosition(103, 99, kFloor)));
    ASSERT_TRUE(clickText(driver, "DECLINE"));
    ASSERT_TRUE(driver.waitUntil([&] { return !hud(driver)->isTradeWindowOpen(); })) << screenTexts(driver);
    EXPECT_TRUE(received({kLookCreature, kMenuFooter}, second));
    EXPECT_EQ(count(kMenuFooter, second), 1);
  });
}

TEST_F(WindowFlow, TheTailorsMarkOpensTheShopAndASavedPickDressesThePlayer) {
  play("outfit", [&](WindowDriver& driver) {
    // Four steps, kStartY - 1 to kStartY - 4, end one tile south of the tailor's mark. The message
    // mark is taken after them, right before the step that opens the shop.
    for (int y = kStartY - 1; y >= kStartY - 4; --y) ASSERT_TRUE(step(driver, SDLK_w, TilePosition(kStartX, y, kFloor)));
    const size_t mark = session.receivedCount();
    driver.pressKey(SDLK_w);  // onto the mark
    ASSERT_TRUE(shows(driver, "Tailor"));
    EXPECT_TRUE(received({kEnterShop}, mark));
    for (const char* tab : {"Hair", "Head", "Body", "Extras", "Save"}) EXPECT_TRUE(shows(driver, tab));
    driver.waitFrames(60);
    shot(driver, "shop");
    EXPECT_TRUE(looksLike(driver, panelAround(driver.findByText("Tailor")), "outfit_shop"));

    ASSERT_TRUE(clickText(driver, "Body"));
    driver.waitFrames(20);
    const auto offers = actorsListeningWith<DragTolerantClickListener>(driver);
    // Fatal on purpose: back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(offers.empty()) << "the body tab's offers";
    ASSERT_TRUE(driver.click(offers.back()));
    driver.waitFrames(20);
    shot(driver, "picked");
    EXPECT_TRUE(looksLike(driver, panelAround(driver.findByText("Tailor")), "outfit_shop_picked"))
        << "the preview wears the pick";
    ASSERT_TRUE(clickText(driver, "Save"));
    // Save leads to two messages, the outfit and then the leave. Waiting for the later one means
    // both can be checked below.
    ASSERT_TRUE(driver.waitUntil([&] { return count(kLeaveShop, mark) == 1; }));
    EXPECT_TRUE(received({kEnterShop, kSaveOutfit, kLeaveShop}, mark));
    EXPECT_TRUE(gone(driver, "Tailor")) << "leaving closes the shop";
    driver.waitFrames(20);
    shot(driver, "dressed");
  });
}

TEST_F(WindowFlow, TheDepotChestTurnsItsPagesBothWaysStoresAndGivesBackAnItemAndCloses) {
  play("depot", [&](WindowDriver& driver) {
    // Two legs that end on 87, 98, directly south of the chest, as lookAtNorth needs.
    ASSERT_TRUE(walkTo(driver, TilePosition(92, 100, kFloor)));
    ASSERT_TRUE(walkTo(driver, TilePosition(87, 98, kFloor)));
    const size_t mark = session.receivedCount();
    lookAtNorth(driver);
    ASSERT_TRUE(driver.waitUntil([&] { return hud(driver)->isShopWindowOpen(); })) << screenTexts(driver);
    // The title carries the page number, so the test can wait on it to know that a page turn has
    // been answered.
    ASSERT_TRUE(shows(driver, "Depot chest (1)"));
    driver.waitFrames(60);
    shot(driver, "chest");
    EXPECT_TRUE(looksLike(driver, panelAround(driver.findByText("Depot chest (1)")), "depot_chest"));

    const auto next = actorsListeningWith<DepotNextPageListener>(driver);
    // Exactly one, so that next[0] can only be the button meant.
    ASSERT_EQ(next.size(), 1u);
    ASSERT_TRUE(driver.click(next[0]));
    ASSERT_TRUE(shows(driver, "Depot chest (2)")) << "the second page";
    // The payload is the page wanted, not a direction: {2} now, with {1} following once the test
    // turns back.
    EXPECT_EQ(session.payloadsSince(mark, kPage), (std::vector<std::vector<uint8_t>>{{2}}));
    driver.waitFrames(20);
    shot(driver, "page-2");
    EXPECT_TRUE(received({kLookTile, kPage}, mark));

    const auto previous = actorsListeningWith<DepotPrevPageListener>(driver);
    ASSERT_EQ(previous.size(), 1u);
    ASSERT_TRUE(driver.click(previous[0]));
    ASSERT_TRUE(shows(driver, "Depot chest (1)")) << "back on the first page";
    EXPECT_EQ(session.payloadsSince(mark, kPage), (std::vector<std::vector<uint8_t>>{{2}, {1}}));

    // With the chest open a tap on a bag slot stores its item in the first
    // free entry (the second: the first holds the chest's own); a tap on that
    // entry takes it back into the freed slot.
    SlotBar* bag = hud(driver)->slotBar();
    ASSERT_NE(bag, nullptr);
    // Slot 4 must start full, or the wait for it to empty would pass at once.
    ASSERT_TRUE(bag->holdsSomething(4)) << "the world's items fill the bag";
    ASSERT_TRUE(driver.click(bag->slotButton(4)));
    ASSERT_TRUE(driver.waitUntil([&] { return !bag->holdsSomething(4); })) << "the item leaves the bag";
    // Source first, then target: bag slot 4 goes into depot entry 2.
    EXPECT_EQ(session.payloadsSince(mark, kStoreInDepot), (std::vector<std::vector<uint8_t>>{{4, 2}}));
    driver.waitFrames(20);
    shot(driver, "stored");
    const auto entries = actorsListeningWith<DepotSlotClickListener>(driver);
    ASSERT_GE(entries.size(), 2u);
    // Messages count entries from 1 and this vector counts from 0, so entries[1] is the entry sent
    // as 2.
    ASSERT_TRUE(driver.click(entries[1]));
    ASSERT_TRUE(driver.waitUntil([&] { return bag->holdsSomething(4); })) << "the item comes back";
    // The same pair turned round: entry 2 goes back to slot 4.
    EXPECT_EQ(session.payloadsSince(mark, kTakeFromDepot), (std::vector<std::vector<uint8_t>>{{2, 4}}));

    const auto close = actorsListeningWith<ShopCloseListener>(driver);
    ASSERT_EQ(close.size(), 1u);
    ASSERT_TRUE(driver.click(close[0]));
    EXPECT_TRUE(driver.waitUntil([&] { return !hud(driver)->isShopWindowOpen(); })) << "the close button leaves the chest";
  });
}

TEST_F(WindowFlow, TheWorkbenchListsItsRecipesAndAnswersEachAction) {
  play("bench", [&](WindowDriver& driver) {
    // South of the signpost: the way north of it passes Tobin, who does not step aside.
    ASSERT_TRUE(walkTo(driver, TilePosition(104, 101, kFloor)));
    ASSERT_TRUE(walkTo(driver, TilePosition(106, 100, kFloor)));
    // The last leg ends directly south of the workbench, ready for the bump north.
    ASSERT_TRUE(walkTo(driver, TilePosition(111, 104, kFloor)));
    const size_t mark = session.receivedCount();
    lookAtNorth(driver);
    ASSERT_TRUE(driver.waitUntil([&] { return hud(driver)->isCraftingWindowOpen(); })) << screenTexts(driver);
    for (const char* text : {"Workbench", "Meadow tea", "Wool cloak", "Reed flute", "Close"}) EXPECT_TRUE(shows(driver, text));
    driver.waitFrames(60);
    shot(driver, "list");
    EXPECT_TRUE(looksLike(driver, panelAround(driver.findByText("Workbench")), "workbench_list"));

    ASSERT_TRUE(clickText(driver, "Wool cloak"));
    ASSERT_TRUE(shows(driver, "Keeps the rain off on the long roads."));
    driver.waitFrames(30);
    shot(driver, "recipe");
    const auto brew = actorsListeningWith<CraftingBrewListener>(driver);
    ASSERT_FALSE(brew.empty()) << screenTexts(driver);
    ASSERT_TRUE(driver.click(brew[0]));
    // Two by now: choosing the recipe sent the first message, the brew button the second.
    ASSERT_TRUE(driver.waitUntil([&] { return count(kCraft, mark) == 2; }));
    driver.waitFrames(20);
    // Looked up only after the brew has been sent, so it finds the button as the window stands
    // then.
    const auto back = actorsListeningWith<CraftingBackListener>(driver);
    ASSERT_FALSE(back.empty()) << screenTexts(driver);
    ASSERT_TRUE(driver.click(back[0]));
    ASSERT_TRUE(shows(driver, "Reed flute")) << "back on the list";
    ASSERT_TRUE(clickText(driver, "Close"));
    ASSERT_TRUE(driver.waitUntil([&] { return !hud(driver)->isCraftingWindowOpen(); }));
    // Back and Close bring the count from 2 to 4. The window can close before the last message is
    // logged, so the count gets its own wait.
    ASSERT_TRUE(driver.waitUntil([&] { return count(kCraft, mark) == 4; }));
    driver.waitFrames(20);
    shot(driver, "closed");
    // Pick the cloak (recipe 1), make it, back to the list, walk away.
    const auto actions = session.payloadsSince(mark, kCraft);
    ASSERT_EQ(actions.size(), 4u);
    // The first byte is the action, the second the recipe. The other three payloads are compared
    // by their first byte alone: 1 makes the item, 2 goes back to the list, 3 leaves.
    EXPECT_EQ(actions[0], (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(actions[1][0], 1);
    EXPECT_EQ(actions[2][0], 2);
    EXPECT_EQ(actions[3][0], 3);
  });
}

}  // namespace
}  // namespace velmar::e2e

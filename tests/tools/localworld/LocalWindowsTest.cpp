#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <string>
#include <vector>

#include "../../net/dispatch/DispatchTestSupport.h"
#include "LocalGameSession.h"
#include "LocalNpc.h"
#include "LocalOutfitShop.h"
#include "LocalPlayerKit.h"
#include "LocalTradePartner.h"
#include "LocalWorldFixture.h"
#include "WorldArtIds.h"
#include "framework/core/XmlElement.h"
#include "framework/core/XmlReader.h"

namespace velmar::localworld {
namespace {

using dispatchtest::Calls;

// The local world's windows over loopback: the real GameClient signs in,
// a recording game screen and HUD stand in for the windows, so each test
// reads what every server answer opened or changed.
class LocalWindowsTest : public LocalWorldTest {
 protected:
  dispatchtest::Recorder recorder;
  dispatchtest::RecordingScreen screen{recorder};
  dispatchtest::RecordingUi ui{recorder, screen};
  Calls calls;

  void SetUp() override {
    onGameCreated = [this](GameClient& client) {
      client.setPlayerEventListener(&screen);
      client.setEffectTimerListener(&screen);
      client.setInventoryListener(&screen);
      client.dispatcher().setUi(&ui);
    };
    LocalWorldTest::SetUp();
    // A desktop-sized view, so the huts west and east of the start are in it.
    gameSettings.viewWidth = 29;
    gameSettings.viewHeight = 21;
    signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
    ASSERT_TRUE(inFrames([&] { return worldEvents.mapReplaced.load() > 0; }));
    // The opening ends with the skill; the calls stay for the test to read.
    ASSERT_TRUE(inFrames([&] {
      for (std::string& call : recorder.take()) calls.push_back(std::move(call));
      return std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("onSkillSlot(", 0) == 0; });
    }));
  }

  // Frames run until a call starting with `prefix` arrives after the ones
  // already taken; that call and those before it are taken.
  std::optional<std::string> next(const std::string& prefix) {
    std::optional<std::string> found;
    inFrames([&] {
      for (std::string& call : recorder.take()) calls.push_back(std::move(call));
      auto it = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
      if (it == calls.end()) return false;
      found = *it;
      calls.erase(calls.begin(), it + 1);
      return true;
    });
    return found;
  }
  // True when nothing starting with `prefix` arrives over a few frames.
  bool nothingLike(const std::string& prefix) {
    for (int i = 0; i < 30; ++i) {
      app.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::string& call : recorder.take()) calls.push_back(std::move(call));
    return std::none_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
  // View coordinates of a world position while the player stands at the start.
  std::pair<int, int> view(int x, int y) const {
    return {x - (100 - gameSettings.viewWidth / 2), y - (100 - gameSettings.viewHeight / 2)};
  }
  // The world's log of client opcodes from the first `opcode` on.
  std::vector<int> receivedFrom(int opcode) {
    auto ops = world->receivedGameOpcodes();
    auto it = std::find(ops.begin(), ops.end(), opcode);
    return std::vector<int>(it, ops.end());
  }
};

TEST_F(LocalWindowsTest, ALoginBringsStatsEverySlotFilledAndOneSkill) {
  EXPECT_EQ(next("onPlayerStats("), "onPlayerStats(84,100,40,60,0,1250,2000,0,3,0)");
  auto slots = next("onAllSlots(");
  ASSERT_TRUE(slots);
  std::string ids = "[";
  for (int i = 0; i < LocalPlayerKit::kSlotCount; ++i) {
    if (i) ids += ' ';
    ids += std::to_string(LocalPlayerKit::itemId(i));
  }
  EXPECT_EQ(*slots, "onAllSlots(" + ids + "],[5 1 1 1 5 1 1 1 5 1 1 1 5 1 1 1])");
  EXPECT_EQ(next("onSkillSlot("), "onSkillSlot(101," + std::to_string(LocalPlayerKit::kSkillId) + ",1,0)");
}

// An item id the downloaded packs lack is drawn as an empty slot, so every id
// the world hands out (backpack, chest, trade, bench) must be one of theirs.
TEST_F(LocalWindowsTest, EveryItemTheWorldHandsOutIsAnItemOfItsDownloadedPacks) {
  std::set<int> defined;
  const std::string name = std::to_string(LocalWorld::kGraphicsPack);
  std::ifstream in(data() / ("pack" + name) / (name + ".xml"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto root = fw::XmlReader::parse(text);
  const fw::XmlElement* items = root->getChildByName("items");
  ASSERT_NE(items, nullptr) << name;
  for (const fw::XmlElement* x : items->getChildrenByName("x")) {
    defined.insert(LocalWorld::kGraphicsPack * 256 + x->getIntAttribute("si"));
  }
  std::set<int> backpack;
  const LocalPlayerKit kit;
  for (int n = 0; n < LocalPlayerKit::kSlotCount; ++n) backpack.insert(kit.slot(n).itemId);
  EXPECT_EQ(backpack.size(), static_cast<size_t>(LocalPlayerKit::kSlotCount)) << "sixteen different pictures";
  // Every item a message of this session named.
  std::set<int> handedOut(backpack);
  for (int n : {worldart::item::kCoins, worldart::item::kKey, worldart::item::kHorseshoe, worldart::item::kTea,
                worldart::item::kCloak, worldart::item::kFlute, worldart::item::kClover, worldart::item::kWaterFlask,
                worldart::item::kWool, worldart::item::kReed, worldart::item::kTwine}) {
    handedOut.insert(LocalPlayerKit::itemId(n));
  }
  for (int id : handedOut) EXPECT_TRUE(defined.count(id)) << "item " << id;
}

TEST_F(LocalWindowsTest, TheElderTalksThroughHerTreeAndAFarewellEndsIt) {
  game->requestChatWithNpc(LocalNpc::kCreatureId);
  EXPECT_EQ(next("npc.show("),
            "npc.show(Elder Maren,[Welcome, traveller. The meadow is quiet today.],[])");
  EXPECT_EQ(next("npc.update("), "npc.update(Elder Maren,[Welcome, traveller. The meadow is quiet today.],"
                                 "[Who are you?|What is there to do here?])");
  game->sendNpcReply(7);  // no such reply: the talk stays where it is
  game->sendNpcReply(1);
  EXPECT_EQ(next("npc.update("), "npc.update(Elder Maren,[I keep the village. The chest in the western hut holds "
                                 "what you leave there.],[])");
  EXPECT_EQ(next("npc.update("), "npc.update(Elder Maren,[I keep the village. The chest in the western hut holds "
                                 "what you leave there.],[And the bench?])");
  game->sendNpcReply(1);
  EXPECT_TRUE(next("npc.update(Elder Maren,[Try the bench"));
  game->sendNpcReply(1);  // "Thank you." ends the talk
  EXPECT_TRUE(next("npc.close("));
  EXPECT_FALSE(game->dispatcher().windows().currentNpcDialog());
  game->requestChatWithNpc(LocalNpc::kCreatureId);
  EXPECT_TRUE(next("npc.show("));
  game->sendNpcReply(0);
  EXPECT_TRUE(next("npc.close("));
  EXPECT_EQ(receivedFrom(152), (std::vector<int>{152, 154, 154, 154, 154, 152, 154}));
}

TEST_F(LocalWindowsTest, TheTailorsMarkOpensTheShopAChoiceDressesThePlayerAndLeavingResetsIt) {
  auto [col, row] = view(100, 96);
  game->requestEnterShop(col, row);  // beside the mark: nothing opens
  std::tie(col, row) = view(100, 95);
  game->requestEnterShop(col, row);
  auto shop = next("openOutfitShop(");
  ASSERT_TRUE(shop);
  const int first = LocalOutfitShop::partSprite(0, 0);
  EXPECT_EQ(shop->rfind("openOutfitShop(Tailor,[0 128 " + std::to_string(first) + " ", 0), 0u) << *shop;
  EXPECT_NE(shop->find("[0 0 " + std::to_string(first) + " 1 10 " + std::to_string(first + 1)), std::string::npos)
      << "every part list names its generated outfit sprites: " << *shop;
  EXPECT_TRUE(nothingLike("openOutfitShop(")) << "one shop for two requests";

  // Hair: the third entry; skin: the second; an id of no list keeps the body.
  size_t dressed = 0;
  {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    dressed = worldEvents.outfits.size();  // the outfit of the entry
  }
  game->requestSetOutfit({2, 17, 999, 48, 1, 80, 34, 112, 130});
  ASSERT_TRUE(inFrames([&] {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    return worldEvents.outfits.size() > dressed;
  }));
  {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    const std::vector<int>& o = worldEvents.outfits.back();
    // look, hair, skin, body, ...: the wire names the skin first, the
    // listener the hair, and each choice lands on its own part.
    EXPECT_EQ(o[0], 128);
    EXPECT_EQ(o[1], LocalOutfitShop::partSprite(0, 2)) << "hair";
    EXPECT_EQ(o[2], LocalOutfitShop::partSprite(1, 1)) << "skin";
    EXPECT_EQ(o[3], LocalOutfitShop::partSprite(2, 0)) << "an id of no list keeps the part";
    EXPECT_EQ(o[5], LocalOutfitShop::colourValue(0, 1)) << "hair colour";
    EXPECT_EQ(o[6], LocalOutfitShop::colourValue(1, 0)) << "80 is no skin colour's id";
    EXPECT_EQ(o[7], LocalOutfitShop::colourValue(2, 2)) << "body colour 1";
  }
  ASSERT_TRUE(inFrames([&] {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    return !worldEvents.tileEffects.empty();
  }));
  {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    const int centre = gameSettings.viewWidth / 2 + gameSettings.viewWidth * (gameSettings.viewHeight / 2);
    EXPECT_EQ(worldEvents.tileEffects.back(), (std::pair<int, int>{centre, worldart::effect::kSparkle}))
        << "the new outfit sparkles on the player's tile";
  }
  game->requestLeaveShop();
  EXPECT_TRUE(next("beginShopEntry(")) << "176 resets the player as it leaves the shop";
  EXPECT_EQ(receivedFrom(160), (std::vector<int>{160, 160, 170, 161}));
}

TEST_F(LocalWindowsTest, TheChestOpensItsFirstPageAndAnswersEveryTakeStoreAndPageTurn) {
  auto [col, row] = view(87, 97);
  game->requestLookTile(col, row);
  const std::string chestItem = std::to_string(LocalPlayerKit::itemId(worldart::item::kCoins));
  EXPECT_EQ(next("hud.openShopWindow("), "hud.openShopWindow(Depot chest,1,8,8,[" + chestItem +
                                             " 0 0 0 0 0 0 0],[3 0 0 0 0 0 0 0])");
  // Entries and bag slots count from 1 on the wire, as the HUD sends them.
  game->requestTakeDepotItem(1, 4);  // every bag slot is full: refused, nothing changes
  game->requestStoreDepotItem(4, 2);
  EXPECT_EQ(next("onSlotCleared("), "onSlotCleared(4)");
  EXPECT_EQ(next("hud.updateShopSlot("), "hud.updateShopSlot(2," + std::to_string(LocalPlayerKit::itemId(3)) + ",1)");
  game->requestTakeDepotItem(1, 4);
  EXPECT_EQ(next("onSlot("), "onSlot(4," + chestItem + ",3)");
  EXPECT_EQ(next("hud.updateShopSlot("), "hud.updateShopSlot(1,0,0)");
  game->requestStoreDepotItem(0, 3);   // no slot 0
  game->requestTakeDepotItem(9, 4);    // no ninth entry on a page
  EXPECT_TRUE(nothingLike("hud.updateShopSlot("));
  game->requestSwitchDepotPage(2);
  EXPECT_EQ(next("hud.openShopWindow("), "hud.openShopWindow(Depot chest,2,8,8,[0 0 " +
                                             std::to_string(LocalPlayerKit::itemId(worldart::item::kKey)) +
                                             " 0 0 0 0 0],[0 0 1 0 0 0 0 0])");
  // The window locks its page buttons until an answer: a page beyond either
  // end is answered with the nearest one.
  const std::pair<int, int> turns[] = {{3, 2}, {9, 2}, {0, 1}, {1, 1}};
  for (auto [asked, shown] : turns) {
    game->requestSwitchDepotPage(asked);
    EXPECT_TRUE(next("hud.openShopWindow(Depot chest," + std::to_string(shown) + ",")) << "page " << asked;
  }
  EXPECT_EQ(receivedFrom(164), (std::vector<int>{164, 165, 164, 165, 164, 169, 169, 169, 169, 169}));
}

TEST_F(LocalWindowsTest, EveryWorkbenchActionIsAnswered) {
  auto [col, row] = view(111, 103);
  game->requestLookTile(col, row);
  auto list = next("hud.showCraftingList(");
  ASSERT_TRUE(list);
  EXPECT_NE(list->find("[Meadow tea|Wool cloak|Reed flute],[1 1 1],[0 0 0],[0 0 0])"), std::string::npos) << *list;

  struct Case {
    int action;
    int argument;
    std::string answer;  // the start of the call it leads to
  };
  const Case cases[] = {
      {1, 0, "showTopMessage(Pick a recipe first.)"},
      {0, 1, "hud.showCraftingRecipe(Wool cloak,"},
      {1, 0, "showTopMessage(You made Wool cloak.)"},
      {4, 0, "hud.showCraftingRecipe(Wool cloak,"},
      {0, 9, "showTopMessage(There is no such recipe.)"},
      {2, 0, "hud.showCraftingList(Workbench,"},
      {8, 0, "showTopMessage(The workbench cannot do that.)"},
      {3, 0, "showTopMessage(You step away from the workbench.)"},
  };
  for (const Case& c : cases) {
    game->sendCraftAction(c.action, c.argument);
    auto answer = next(c.answer);
    ASSERT_TRUE(answer) << "action " << c.action << " " << c.argument;
    if (c.action == 4) {
      EXPECT_EQ(answer->substr(answer->size() - 3), ",1)") << "the mark shows: " << *answer;
    }
    if (c.action == 2) {
      EXPECT_NE(answer->find(",[0 1 0],[0 1 0])"), std::string::npos) << "made once, marked: " << *answer;
    }
  }
  game->sendCraftAction(0, 0);  // the bench is left: nothing opens
  EXPECT_TRUE(nothingLike("hud.showCraftingRecipe("));
}

TEST_F(LocalWindowsTest, ATradeWithThePedlarRunsFromTheRequestToTheCloseAndHeAnswersAPrivateMessage) {
  game->requestLookCreature(LocalTradePartner::kCreatureId);
  // The window says "wants to trade with you" itself, and "From: " before the source.
  EXPECT_EQ(next("hud.showTradeRequest("), "hud.showTradeRequest(Tobin,He has a lucky horseshoe for sale.)");
  game->sendMenuFooterChoice(LocalTradePartner::kRequestMenu, 1);
  EXPECT_EQ(next("hud.updateTradeOffers("), "hud.updateTradeOffers(Trade with Tobin,)");
  ASSERT_EQ(screen.hud.lastPartner.items.size(), 1u);
  EXPECT_EQ(screen.hud.lastPartner.items[0].rarity, 1);
  EXPECT_EQ(screen.hud.lastPartner.items[0].source, "the road south");
  EXPECT_TRUE(screen.hud.lastPartner.accepted);
  game->sendMenuFooterChoice(LocalTradePartner::kOffersMenu, 4);
  EXPECT_EQ(next("hud.updateTradeOffers("), "hud.updateTradeOffers(Trade with Tobin,)");
  EXPECT_EQ(screen.hud.lastOwn.goldText, std::optional<std::string>("10 gold"));
  game->sendMenuFooterChoice(LocalTradePartner::kOffersMenu, 1);
  EXPECT_EQ(next("hud.showTradeOffers("), "hud.showTradeOffers(Confirm trade with Tobin,Both agreed: confirm to trade.)");
  EXPECT_FALSE(screen.hud.lastOwn.accepted) << "the player has agreed, not yet confirmed";
  EXPECT_TRUE(screen.hud.lastPartner.accepted);
  game->sendMenuFooterChoice(LocalTradePartner::kOffersMenu, 6);  // a menu no longer shown: ignored
  game->sendMenuFooterChoice(LocalTradePartner::kConfirmMenu, 1);
  EXPECT_TRUE(next("hud.hideTradeWindow(")) << "75 closes every window";
  EXPECT_TRUE(next("showTopMessage(The trade with Tobin is done.)"));

  game->requestLookCreature(LocalTradePartner::kCreatureId);
  EXPECT_TRUE(next("hud.showTradeRequest("));
  game->sendMenuFooterChoice(LocalTradePartner::kRequestMenu, 6);
  EXPECT_TRUE(next("hud.hideTradeWindow(")) << "a declined request closes too";

  game->sendChannelMessage("Tobin", "got anything good?");
  EXPECT_EQ(next("onChannelChat("), "onChannelChat(Tobin,Look at me if you want to trade, friend.)");
  game->sendChannelMessage("World", "hello all");
  EXPECT_TRUE(nothingLike("onChannelChat(")) << "the sender's own global line is not sent back";
  game->sendChannelMessage("Nobody", "hello?");
  EXPECT_EQ(next("onChatLine("), "onChatLine(,Nobody is not in the world.)");
  EXPECT_EQ(receivedFrom(140), (std::vector<int>{140, 70, 70, 70, 70, 70, 140, 70, 151, 151, 151}));
}

// A look at a tile where someone stands is a look at them; what is seen is
// said by a creature in view, so it reaches the local chat.
TEST_F(LocalWindowsTest, ALookAtATileLooksAtWhoeverStandsThereAndEveryLookIsSpokenInView) {
  auto [col, row] = view(LocalTradePartner::kX, LocalTradePartner::kY);
  game->requestLookTile(col, row);
  EXPECT_TRUE(next("hud.showTradeRequest(Tobin,"));
  game->sendMenuFooterChoice(LocalTradePartner::kRequestMenu, 6);
  EXPECT_TRUE(next("hud.hideTradeWindow("));

  struct Case {
    int x;
    int y;
    int speaker;
    std::string text;
  };
  const Case cases[] = {
      {LocalNpc::kX, LocalNpc::kY, LocalNpc::kCreatureId, LocalNpc::kGreeting},
      {101, 101, LocalGameSession::kPlayerCreatureId, "I see the meadow."},
      {100, 90, LocalGameSession::kPlayerCreatureId, "I see a wall."},
  };
  for (const Case& c : cases) {
    std::tie(col, row) = view(c.x, c.y);
    game->requestLookTile(col, row);
    EXPECT_TRUE(inFrames([&] {
      std::lock_guard<std::mutex> lock(worldEvents.mutex);
      return !worldEvents.speech.empty() && worldEvents.speech.back() == std::pair<int, std::string>{c.speaker, c.text};
    })) << c.x << "," << c.y;
  }
  game->requestChatWithNpc(LocalNpc::kCreatureId);
  EXPECT_TRUE(inFrames([&] {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    return worldEvents.speech.back() ==
           std::pair<int, std::string>{LocalNpc::kCreatureId, "Welcome, traveller. The meadow is quiet today."};
  })) << "her dialogue's lines are her speech too";
  EXPECT_TRUE(nothingLike("onChatLine(")) << "no line goes to the hidden guild tab";
}

TEST_F(LocalWindowsTest, TheSignpostsMenuHasABackActionAndItsAnswersAreSaidInView) {
  auto [col, row] = view(102, 100);
  game->requestLookTile(col, row);
  ASSERT_TRUE(next("menu.show(Signpost)"));
  ASSERT_TRUE(screen.menuPresenter.shown);
  EXPECT_TRUE(screen.menuPresenter.shown->onBack) << "its close entry is the menu's back action";
  EXPECT_EQ(screen.menuPresenter.shown->rows.size(), 3u);
  game->sendMenuOptionChoice(LocalGameSession::kSignpostMenuId, 0, 2);
  EXPECT_TRUE(inFrames([&] {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    return !worldEvents.speech.empty() &&
           worldEvents.speech.back() ==
               std::pair<int, std::string>{LocalGameSession::kPlayerCreatureId, "The sign says: that road leads to the pond."};
  }));
}

// The HUD's buttons, keys and game menu rows ask with menu 0: each gets an answer.
TEST_F(LocalWindowsTest, EveryChoiceOfTheHudsOwnMenuIsAnswered) {
  struct Case {
    int choice;
    std::string answer;  // the start of the call it leads to
  };
  const Case cases[] = {
      {LocalGameSession::kCharacterInfoChoice, "menu.show(Demo)"},
      {LocalGameSession::kPremiumChoice, "showTopMessage(Everyone is premium"},
      {LocalGameSession::kSupportChoice, "showTopMessage(The local world has no support"},
      {LocalGameSession::kQuestsChoice, "showTopMessage(No quests yet"},
      {LocalGameSession::kHudMarketChoice, "showTopMessage(The market is closed"},
      {LocalGameSession::kShopMarketChoice, "showTopMessage(The market is closed"},
      {LocalGameSession::kInventoryChoice, "showTopMessage(Your bag"},
      {77, "showTopMessage(The local world cannot do that.)"},
  };
  for (const Case& c : cases) {
    game->sendMenuFooterChoice(0, c.choice);
    EXPECT_TRUE(next(c.answer)) << "choice " << c.choice;
  }
}

}  // namespace
}  // namespace velmar::localworld

// The trade and crafting windows the HUD hosts through its window factory:
// made once on first use, fed in the order the windows rely on, and their
// open state is the HUD's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "hud/frame/HudCraftingView.h"
#include "hud/frame/HudTradeView.h"
#include "hud/frame/HudWindowFactory.h"

namespace velmar::test {
namespace {

// The factory and both windows write to this through a reference. The tests declare the fixture
// before the log, so the log is destroyed first and no destructor of these fakes may write to it.
struct WindowLog {
  std::vector<std::string> calls;
  int tradeWindowsMade = 0;
  int craftingWindowsMade = 0;
};

class LoggingTradeView : public HudTradeView {
 public:
  explicit LoggingTradeView(WindowLog& log) : log_(log) {}
  void showRequest(const std::string& name, const std::string& text) override {
    log_.calls.push_back("request " + name + "/" + text);
    open_ = true;
  }
  void refreshOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                     const std::string& status) override {
    // The quotes keep an empty title or status visible, and offers are logged by item count alone,
    // so one item against two reads 1/2.
    log_.calls.push_back("refresh '" + title + "' " + std::to_string(own.items.size()) + "/" +
                         std::to_string(partner.items.size()) + " '" + status + "'");
    open_ = true;
  }
  // Leaves open_ alone: the open state has to come from a request or refresh that ran earlier.
  void showOffers(const std::string& title, const TradeOffer&, const TradeOffer&, const std::string&) override {
    log_.calls.push_back("confirm '" + title + "'");
  }
  void hide() override {
    log_.calls.push_back("hide");
    open_ = false;
  }
  bool isOpen() const override { return open_; }

 private:
  WindowLog& log_;
  bool open_ = false;
};

class LoggingCraftingView : public HudCraftingView {
 public:
  explicit LoggingCraftingView(WindowLog& log) : log_(log) {}
  void showRecipeList(const std::string& title, const std::vector<int>& ids, const std::vector<std::string>&,
                      const std::vector<bool>& ready, const std::vector<int>& categories,
                      const std::vector<bool>& favourites) override {
    // Only the first entry of each list is logged, and at(0) throws on an empty one, so a test
    // must pass at least one recipe. Flags print as 0 or 1.
    log_.calls.push_back("list " + title + " ready=" + std::to_string(ready.at(0)) +
                         " category=" + std::to_string(categories.at(0)) +
                         " favourite=" + std::to_string(favourites.at(0)) + " id=" + std::to_string(ids.at(0)));
    open_ = true;
  }
  void showRecipeDetail(const std::string& name, int itemId, const std::string& description, bool brewAllowed,
                        const std::string& warning, const std::vector<int>&, const std::vector<std::string>&,
                        const std::vector<int>& have, const std::vector<int>& need, bool favourite) override {
    // The first ingredient stands for the rest, so have and need must not be empty.
    log_.calls.push_back("recipe " + name + " item=" + std::to_string(itemId) + " " + description +
                         " brew=" + std::to_string(brewAllowed) + " " + warning + " have=" +
                         std::to_string(have.at(0)) + " need=" + std::to_string(need.at(0)) +
                         " favourite=" + std::to_string(favourite));
    open_ = true;
  }
  bool isOpen() const override { return open_; }
  void hide() override { open_ = false; }

 private:
  WindowLog& log_;
  bool open_ = false;
};

class LoggingFactory : public HudWindowFactory {
 public:
  explicit LoggingFactory(WindowLog& log) : log_(log) {}
  // Each call builds a new window and counts it, so a count of 1 after several HUD calls shows
  // that the first window was kept.
  std::unique_ptr<HudTradeView> makeTradeWindow(fw::Stage&, GameUI&) override {
    ++log_.tradeWindowsMade;
    return std::make_unique<LoggingTradeView>(log_);
  }
  std::unique_ptr<HudCraftingView> makeCraftingWindow(fw::Stage&, GameUI&) override {
    ++log_.craftingWindowsMade;
    return std::make_unique<LoggingCraftingView>(log_);
  }

 private:
  WindowLog& log_;
};

TradeOffer offerOf(int items) {
  TradeOffer offer;
  // The items are default-constructed because just their number is logged. A negative count would
  // become a huge size in the cast.
  offer.items.resize(static_cast<size_t>(items));
  return offer;
}

TEST(GameUIWindows, TradeMenusReachOneWindowInTheOrderItNeeds) {
  HudFixture fixture;
  GameUI& hud = fixture.makeHud(false);
  WindowLog log;
  LoggingFactory factory(log);

  // Before a factory, and before the first trade menu, nothing is open.
  hud.hideTradeWindow();
  // A request made without a factory is not kept for later: the log compared at the end holds a
  // single request.
  hud.showTradeRequest("Alice", "lvl 3");
  EXPECT_FALSE(hud.isTradeWindowOpen());

  hud.setWindowFactory(&factory);
  hud.hideTradeWindow();
  EXPECT_EQ(log.tradeWindowsMade, 0) << "hiding makes no window";
  // This one call yields two log entries, the empty refresh and then the request. showTradeOffers
  // below likewise refreshes before it confirms.
  hud.showTradeRequest("Alice", "lvl 3");
  EXPECT_TRUE(hud.isTradeWindowOpen());
  hud.updateTradeOffers("Trade with Alice", offerOf(1), offerOf(2), "waiting");
  hud.showTradeOffers("Confirm trade with Alice", offerOf(1), offerOf(2), "");
  hud.hideTradeWindow();
  EXPECT_FALSE(hud.isTradeWindowOpen());

  EXPECT_EQ(log.tradeWindowsMade, 1);
  // The whole list is compared, so an extra, missing or reordered call fails. The single hide
  // entry comes from the last hideTradeWindow, as the earlier two had no window to reach.
  EXPECT_EQ(log.calls, (std::vector<std::string>{
                           "refresh '' 0/0 ''",  // no offers of an earlier trade stay behind a request
                           "request Alice/lvl 3",
                           "refresh 'Trade with Alice' 1/2 'waiting'",
                           "refresh 'Confirm trade with Alice' 1/2 ''",
                           "confirm 'Confirm trade with Alice'",
                           "hide",
                       }));
}

TEST(GameUIWindows, CraftingValuesMapOntoTheWindowInWireOrder) {
  HudFixture fixture;
  GameUI& hud = fixture.makeHud(false);
  WindowLog log;
  LoggingFactory factory(log);
  hud.setWindowFactory(&factory);
  EXPECT_FALSE(hud.isCraftingWindowOpen());

  // The flags differ on purpose, not ready but favourite, so swapping the two lists would change
  // the logged line.
  hud.showCraftingList("Shelf", {301}, {"Tea"}, {false}, {2}, {true});
  // Have is 3 and need is 5, brewing is allowed and favourite is off, so either pair would show a
  // swap.
  hud.showCraftingRecipe("Tea", 301, "Warm", true, "Hot!", {5}, {"Leaf"}, {3}, {5}, false);
  EXPECT_TRUE(hud.isCraftingWindowOpen());
  EXPECT_EQ(log.craftingWindowsMade, 1);
  EXPECT_EQ(log.calls, (std::vector<std::string>{
                           "list Shelf ready=0 category=2 favourite=1 id=301",
                           "recipe Tea item=301 Warm brew=1 Hot! have=3 need=5 favourite=0",
                       }));
}

TEST(GameUIWindows, ButtonsWithoutAClientSendNothingAndDoNotThrow) {
  HudFixture fixture;
  GameUI& hud = fixture.makeHud(false);
  // No exception is the whole check here; the values passed carry no meaning for the test.
  EXPECT_NO_THROW(hud.sendTradeOption(5112, 7));
  EXPECT_NO_THROW(hud.sendCraftAction(0, 4));
}

}  // namespace
}  // namespace velmar::test

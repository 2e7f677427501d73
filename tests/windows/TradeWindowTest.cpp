// The trade window on a stage: the request's countdown, the selection
// across updates, what an offer panel shows, and the phone's turn.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "WindowTestSupport.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Table.h"
#include "windows/TradeItemClickListener.h"
#include "windows/TradeOptionListener.h"
#include "windows/TradeWindow.h"

namespace velmar::windowtest {
namespace {

// Writes each choice into a list owned by the fixture, because the listener itself is handed over
// to the window and the tests keep no pointer to it.
class RecordingOptions : public TradeOptionListener {
 public:
  // Keeps a reference, so the list must outlive the listener; in the fixture it is declared before
  // the window for that reason.
  explicit RecordingOptions(std::vector<std::pair<int, int>>& sent) : sent_(sent) {}
  void option(int menuId, int code) override { sent_.emplace_back(menuId, code); }

 private:
  std::vector<std::pair<int, int>>& sent_;
};

// An item without a graphic. Two made from the same id and text are equal, which the selection
// tests rely on.
TradeItem item(int id, const std::string& text) { return TradeItem{id, text, "", 0}; }

// Fills in the items alone; name, amounts and note keep their defaults, which the window has to
// cope with.
TradeOffer offerOf(std::vector<TradeItem> items) {
  TradeOffer offer;
  offer.items = std::move(items);
  return offer;
}

class TradeWindowTest : public ::testing::Test {
 protected:
  // Type and size are parameters so that the phone's fixture can choose them before application
  // and stage are built.
  explicit TradeWindowTest(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1280,
                           int height = 720)
      : app(type, width, height), view(width, height) {}

  void act(float seconds, float step = 1.0f / 60) {
    // The small margin keeps rounding from adding a step: the sum of many 1/60 steps can end just
    // below the target. The countdown tests need the exact number of steps.
    for (float t = 0; t < seconds - 1e-4f; t += step) view.stage->act(step);
  }
  // The cells of an offer's grid: the touchable frames, own panel first.
  std::vector<fw::Table*> cells() {
    std::vector<fw::Table*> found;
    for (fw::Table* table : all<fw::Table>(window.content())) {
      for (const auto& listener : table->getListeners()) {
        if (dynamic_cast<TradeItemClickListener*>(listener.get()) != nullptr) found.push_back(table);
      }
    }
    return found;
  }

  test::TestApplication app;
  test::ToolkitAssets assets;
  fw::scene_test::StageFixture view;
  std::vector<std::pair<int, int>> sent;
  // Declared last and so destroyed first, while the stage and the list its listener writes to
  // still exist.
  TradeWindow window{*view.stage, std::make_unique<RecordingOptions>(sent)};
};

TEST_F(TradeWindowTest, AnUnansweredRequestHidesAfterThirtySecondsSendingNothing) {
  window.showRequest("Alice", "Level 12");
  EXPECT_NE(labelWithText(window.content(), "Expires in 30s"), nullptr);
  // Twenty-nine steps of one second leave 30 - 29 = 1, so the window must still be open; the next
  // step takes it to zero and hides it.
  act(29, 1.0f);
  EXPECT_TRUE(window.isOpen());
  EXPECT_NE(labelWithText(window.content(), "Expires in 1s"), nullptr);
  act(1, 1.0f);
  EXPECT_FALSE(window.isOpen());
  // The root still exists after the window hides and is merely invisible, so it can be asked here.
  EXPECT_FALSE(window.root()->isVisible());
  EXPECT_TRUE(sent.empty());
}

TEST_F(TradeWindowTest, DeclineStopsTheCountdownAndLeavesTheWindowToTheServer) {
  window.showRequest("Alice", "");
  act(3, 1.0f);
  tapOn(*view.stage, *pressable(window.content(), "DECLINE"));
  EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{5111, 6}}));
  act(40, 1.0f);
  EXPECT_TRUE(window.isOpen());
  // Three seconds had passed before the tap, so the countdown stands at 30 - 3 = 27, and 40 more
  // seconds neither lower it nor hide the window.
  EXPECT_EQ(window.secondsLeft(), 27);
}

TEST_F(TradeWindowTest, TheSelectionStaysWhileItsItemStaysAndGoesWithIt) {
  const TradeItem sword = item(5, "Sword");
  const TradeItem shield = item(6, "Shield");
  window.refreshOffers("Trade with Alice", offerOf({sword, shield}), offerOf({}), "");
  EXPECT_NE(labelWithText(window.content(), "Tap an item to see its rarity and stats."), nullptr);
  auto grid = cells();
  ASSERT_EQ(grid.size(), 16u) << "eight cells a side";
  tapOn(*view.stage, *grid[0]);
  ASSERT_TRUE(window.selectedItem());
  EXPECT_EQ(*window.selectedItem(), sword);

  // The same sword after an update, even on the partner's side: still selected (the last match).
  window.refreshOffers("Trade with Alice", offerOf({shield}), offerOf({sword}), "");
  // The sword left the first own cell for the partner's side. As the old cell no longer holds it,
  // the selection follows the item to where it is now.
  ASSERT_TRUE(window.selectedItem());
  EXPECT_EQ(*window.selectedItem(), sword);
  EXPECT_EQ(labelWithText(window.content(), "Tap an item to see its rarity and stats."), nullptr);

  // A changed text is another item.
  window.refreshOffers("Trade with Alice", offerOf({shield, item(5, "Sword +1")}), offerOf({}), "");
  EXPECT_FALSE(window.selectedItem());
  EXPECT_NE(labelWithText(window.content(), "Tap an item to see its rarity and stats."), nullptr);

  // A second tap on the selected item clears it; an empty cell selects nothing.
  grid = cells();
  tapOn(*view.stage, *grid[1]);
  ASSERT_TRUE(window.selectedItem());
  // The cells are fetched again here because the first tap may have rebuilt the grid, and the
  // older pointers would then be stale.
  tapOn(*view.stage, *cells()[1]);
  EXPECT_FALSE(window.selectedItem());
  // Index 7 is the last of the own eight cells and is empty, as the offer holds just two items.
  tapOn(*view.stage, *cells()[7]);
  EXPECT_FALSE(window.selectedItem());
  EXPECT_TRUE(sent.empty()) << "selecting is the client's own";
}

TEST_F(TradeWindowTest, TwoEqualItemsAreSelectedOneAtATime) {
  // The cells drawn with the selection's white frame.
  auto framed = [&] {
    std::vector<size_t> out;
    const auto grid = cells();
    for (size_t i = 0; i < grid.size(); ++i) {
      auto* frame = dynamic_cast<fw::TextureRegionDrawable*>(grid[i]->getBackground().get());
      // The background can be another kind of drawable or have no tint; neither counts as
      // selected.
      if (frame != nullptr && frame->getTint() == fw::Color(1, 1, 1, 1)) out.push_back(i);
    }
    return out;
  };
  using Cells = std::vector<size_t>;
  const TradeItem potion = item(7, "Potion");
  const TradeOffer own = offerOf({potion, potion});
  window.refreshOffers("Trade with Alice", own, offerOf({potion}), "");
  tapOn(*view.stage, *cells()[0]);
  EXPECT_EQ(framed(), Cells{0});
  tapOn(*view.stage, *cells()[1]);
  EXPECT_EQ(framed(), Cells{1}) << "the other potion takes the selection";
  // The own side takes indices 0 to 7, so 8 is the partner's first cell. Equal items on both sides
  // must still be told apart by their place.
  tapOn(*view.stage, *cells()[8]);
  EXPECT_EQ(framed(), Cells{8}) << "the partner's potion too";
  tapOn(*view.stage, *cells()[8]);
  EXPECT_EQ(framed(), Cells{});
  EXPECT_FALSE(window.selectedItem());

  // An update that keeps the slot's item keeps the slot, not the last equal one.
  tapOn(*view.stage, *cells()[0]);
  // All three potions are equal, so a search for the last match would move the frame to cell 8.
  // The selected cell is therefore looked at first and kept if its item is unchanged.
  window.refreshOffers("Trade with Alice", own, offerOf({potion}), "");
  EXPECT_EQ(framed(), Cells{0});
  ASSERT_TRUE(window.selectedItem());
  EXPECT_EQ(*window.selectedItem(), potion);
}

TEST_F(TradeWindowTest, ThePartnersHeadingIsUpperCasedInEveryScript) {
  // The pairs go beyond what upper-casing byte by byte could do: accented and Greek letters take
  // several bytes in UTF-8, and the German sharp s becomes two letters, so the heading grows
  // longer than the name.
  const std::pair<const char*, const char*> names[] = {
      {"alice", "ALICE GIVES"}, {"Ødegård", "ØDEGÅRD GIVES"}, {"Βάλια", "ΒΆΛΙΑ GIVES"}, {"Strauß", "STRAUSS GIVES"}};
  for (const auto& [name, heading] : names) {
    TradeOffer partner;
    partner.name = name;
    window.refreshOffers("Trade", offerOf({}), partner, "");
    EXPECT_NE(labelWithText(window.content(), heading), nullptr) << heading;
  }
}

TEST_F(TradeWindowTest, AnOfferShowsEightItemsItsAmountsAndNote) {
  std::vector<TradeItem> nine;
  // One item more than the eight cells of a side, so the ninth has no place and must be left out.
  for (int i = 0; i < 9; ++i) nine.push_back(item(900 + i, "Gem " + std::to_string(i)));
  TradeOffer own = offerOf(nine);
  own.bronzeText = "12 bronze";
  own.note = "Taxes apply";
  window.refreshOffers("Trade with Alice", own, offerOf({}), "");
  // Items without a graphic show "?": eight of the nine.
  int unknown = 0;
  for (const std::string& text : labelTexts(window.content())) unknown += text == "?" ? 1 : 0;
  EXPECT_EQ(unknown, 8);
  // The offer sets no gold text, so a dash stands in for it, while the bronze text that was set
  // appears as given.
  EXPECT_NE(labelWithText(window.content(), "Gold: -"), nullptr);
  EXPECT_NE(labelWithText(window.content(), "12 bronze"), nullptr);
  EXPECT_NE(labelWithText(window.content(), "Taxes apply"), nullptr);
  // The heading is the name followed by " GIVES", so an empty name leaves the leading space.
  EXPECT_NE(labelWithText(window.content(), " GIVES"), nullptr) << "a partner without a name";
}

TEST_F(TradeWindowTest, TheWindowStaysInFrontAndFitsTheStage) {
  window.refreshOffers("Trade", offerOf({}), offerOf({}), "");
  auto other = std::make_shared<fw::Group>();
  view.stage->addActor(other);
  // The other group was added later and lies in front at first; a single step must bring the
  // window back to the end of the children, which is drawn last.
  act(1.0f / 60);
  EXPECT_EQ(view.stage->getRoot()->getChildren().back().get(), window.root());
  // Never wider or taller than the stage.
  const fw::Table& content = *window.content();
  // Width and height are multiplied by the scale because the stage shows the scaled size. The
  // bounds are 1254.4 and 676.8 units, with half a unit allowed for rounding.
  EXPECT_LE(content.getWidth() * content.getScaleX(), 1280 * 0.98f + 0.5f);
  EXPECT_LE(content.getHeight() * content.getScaleY(), 720 * 0.94f + 0.5f);
  EXPECT_FLOAT_EQ(TradeWindow::scaleFor(300), 0.85f);
  EXPECT_FLOAT_EQ(TradeWindow::scaleFor(6200), 2.6f);
}

class TradeWindowOnAPhone : public TradeWindowTest {
 protected:
  // Starts in landscape at 900 x 500 as an Android application, so that the test can turn it to
  // portrait.
  TradeWindowOnAPhone() : TradeWindowTest(fw::ApplicationType::Android, 900, 500) {}
};

TEST_F(TradeWindowOnAPhone, TurningToPortraitStacksThePartnerAboveTheOwnOffer) {
  TradeOffer partner = offerOf({});
  partner.name = "Alice";
  window.refreshOffers("Trade with Alice", offerOf({}), partner, "");
  EXPECT_FALSE(window.isStacked());
  fw::Label* own = labelWithText(window.content(), "YOU GIVE");
  fw::Label* theirs = labelWithText(window.content(), "ALICE GIVES");
  ASSERT_TRUE(own && theirs);
  EXPECT_LT(stageCentre(*own).x, stageCentre(*theirs).x);

  // A turn reaches the window in two ways, through the stage's viewport and through the
  // application's size, so both are changed before any frame runs.
  view.viewport->update(500, 900, true);
  app->resize(500, 900);
  // Several rounds of stage step and application frame give the window time to notice the new
  // shape and lay itself out again.
  for (int i = 0; i < 5; ++i) {
    act(1.0f / 60);
    app.frame();
  }
  EXPECT_TRUE(window.isStacked());
  // The labels are looked up again, since the new layout may have replaced those found in
  // landscape.
  own = labelWithText(window.content(), "YOU GIVE");
  theirs = labelWithText(window.content(), "ALICE GIVES");
  ASSERT_TRUE(own && theirs);
  // Stage y grows upwards, so the greater y is the panel nearer the top.
  EXPECT_GT(stageCentre(*theirs).y, stageCentre(*own).y) << "the partner's panel first, from the top";
}

}  // namespace
}  // namespace velmar::windowtest

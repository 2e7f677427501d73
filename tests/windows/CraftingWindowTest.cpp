// The crafting window on a stage: the shelf's grid measures, the filter
// tabs, a recipe's ingredients and the phone's buttons.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "WindowTestSupport.h"
#include "framework/scene/Table.h"
#include "windows/CraftingWindow.h"
#include "windows/CraftingWindowListener.h"

namespace velmar::windowtest {
namespace {

// Writes each choice as a word into a log owned by the test, so one comparison checks both which
// calls came and their order. The log is held by reference and must outlive the window that owns
// this listener.
class RecordingChoices : public CraftingWindowListener {
 public:
  explicit RecordingChoices(std::vector<std::string>& log) : log_(log) {}
  void onRecipeSelected(int index) override { log_.push_back("select " + std::to_string(index)); }
  void onBrew() override { log_.push_back("brew"); }
  void onBack() override { log_.push_back("back"); }
  void onClose() override { log_.push_back("close"); }
  void onFavourite() override { log_.push_back("favourite"); }

 private:
  std::vector<std::string>& log_;
};

// Parallel arrays: index i describes the same recipe in all five.
struct Shelf {
  std::vector<int> ids;
  std::vector<std::string> names;
  std::vector<bool> ready;
  std::vector<int> categories;
  std::vector<bool> favourites;
};

// Readiness alternates and categories cycle through 0, 1 and 2, so six recipes give two of each
// category. The favourite is index 4, which needs a count of at least five.
Shelf shelfOf(int count, bool withFavourite) {
  Shelf s;
  for (int i = 0; i < count; ++i) {
    s.ids.push_back(300 + i);
    s.names.push_back("Recipe " + std::to_string(i));
    s.ready.push_back(i % 2 == 0);
    s.categories.push_back(i % 3);
    s.favourites.push_back(withFavourite && i == 4);
  }
  return s;
}

class CraftingWindowTest : public ::testing::Test {
 protected:
  explicit CraftingWindowTest(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1000,
                              int height = 800)
      : app(type, width, height), view(width, height) {}
  void showShelf(const Shelf& s) {
    window.showRecipeList("Alchemy", s.ids, s.names, s.ready, s.categories, s.favourites);
  }
  // One ingredient with 5 needed, so have alone decides between shortfall and enough.
  void showTea(int have, bool favourite) {
    window.showRecipeDetail("Tea", 301, "Warms you.", true, "", {5}, {"Leaf"}, {have}, {5}, favourite);
  }
  const fw::Color& colourOf(const std::string& text) {
    fw::Label* label = labelWithText(window.panel(), text);
    EXPECT_NE(label, nullptr) << text;
    // Static because a reference is returned: a missing label fails the expectation above, yet the
    // caller still gets a valid colour to compare.
    static const fw::Color none;
    return label ? label->getStyle().fontColor : none;
  }

  // Members are built in this order and destroyed in reverse. The window comes last because it
  // uses the stage and its listener writes to the log.
  test::TestApplication app;
  test::ToolkitAssets assets;
  fw::scene_test::StageFixture view;
  std::vector<std::string> log;
  CraftingWindow window{*view.stage, std::make_unique<RecordingChoices>(log)};
};

TEST_F(CraftingWindowTest, ThirteenRecipesOnADesktopFillSixColumnsInThreeRows) {
  showShelf(shelfOf(13, false));
  const CraftingWindow::ListLayout& l = window.listLayout();
  // The inner width is the panel's less 35, and 665 / 6 gives cells of 110.83. Thirteen recipes in
  // six columns fill two rows and leave one for a third.
  EXPECT_FLOAT_EQ(l.panelWidth, 700);
  EXPECT_FLOAT_EQ(l.innerWidth, 665);
  EXPECT_EQ(l.columns, 6);
  EXPECT_NEAR(l.cellWidth, 110.83f, 0.01f);
  EXPECT_EQ(l.rows, 3);
  EXPECT_TRUE(window.isOpen());
  // The last child of the root is drawn on top, so the window lies above the rest of the stage.
  EXPECT_EQ(view.stage->getRoot()->getChildren().back().get(), window.root());
  // Centred, within the height limit.
  EXPECT_NEAR(window.panel()->getX(), 150, 0.5f);
  EXPECT_LE(window.panel()->getHeight(), 640);
}

TEST_F(CraftingWindowTest, FavouritesTabFallsBackToAllWhenNoneAreLeft) {
  showShelf(shelfOf(6, false));
  ASSERT_NE(pressable(window.panel(), "+"), nullptr) << "the favourites tab has no recipe to show";
  tapOn(*view.stage, *pressable(window.panel(), "+"));
  EXPECT_EQ(window.currentFilter(), CraftingWindow::kFavourites);
  EXPECT_NE(labelWithText(window.panel(), "Nothing on this shelf."), nullptr);

  // The chosen tab survives a new shelf as long as a recipe passes it. Recipe 4 does here; the
  // next shelf has no favourite, and the filter goes back to kAll.
  showShelf(shelfOf(6, true));
  EXPECT_EQ(window.currentFilter(), CraftingWindow::kFavourites) << "still a favourite to show";
  EXPECT_NE(labelWithText(window.panel(), "+ Recipe 4"), nullptr);
  showShelf(shelfOf(6, false));
  EXPECT_EQ(window.currentFilter(), CraftingWindow::kAll);
  EXPECT_EQ(labelWithText(window.panel(), "Nothing on this shelf."), nullptr);
  EXPECT_TRUE(log.empty()) << "tabs are the client's own";
}

TEST_F(CraftingWindowTest, FiltersPassTheirRecipesAndShortArraysFail) {
  // Three recipes, but only two categories and one favourite flag. Recipe 2 has no category, so it
  // passes kAll and no category filter, not even 0; recipes 1 and 2 count as not favourite.
  window.showRecipeList("Shelf", {1, 2, 3}, {"a", "b", "c"}, {true, true, true}, {0, 2}, {true});
  struct Case {
    int filter;
    std::vector<bool> passes;
  };
  for (const Case& c : {Case{CraftingWindow::kAll, {true, true, true}}, Case{CraftingWindow::kFavourites, {true, false, false}},
                        Case{0, {true, false, false}}, Case{2, {false, true, false}}, Case{1, {false, false, false}}}) {
    SCOPED_TRACE(c.filter);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(window.passesFilter(i, c.filter), c.passes[i]) << i;
  }
  // Index 3 is past the last recipe, and even kAll refuses it.
  EXPECT_FALSE(window.passesFilter(3, CraftingWindow::kAll));
}

TEST_F(CraftingWindowTest, IngredientsShowShortfallsInRedAndEnoughInGreen) {
  showTea(3, false);
  EXPECT_EQ(colourOf("3 / 5"), fw::Color(1, 0.45f, 0.4f, 1));
  EXPECT_EQ(colourOf("Leaf"), fw::Color(1, 0.78f, 0.72f, 1));
  EXPECT_NE(labelWithText(window.panel(), "+ Favourite"), nullptr);
  // Holding exactly the 5 needed already counts as enough.
  showTea(5, true);
  EXPECT_EQ(colourOf("5 / 5"), fw::Color(0.45f, 0.95f, 0.45f, 1));
  EXPECT_EQ(colourOf("Leaf"), fw::Color(1, 1, 1, 1));
  EXPECT_NE(labelWithText(window.panel(), "- Favourite"), nullptr);

  // The three taps work one after another only because none of them closes the window or changes
  // its view.
  for (const char* text : {"Brew", "- Favourite", "Back"}) tapOn(*view.stage, *pressable(window.panel(), text));
  EXPECT_EQ(log, (std::vector<std::string>{"brew", "favourite", "back"}));
  EXPECT_TRUE(window.isOpen()) << "the server sends the next view";

  // Brewing not allowed: the button does nothing.
  window.showRecipeDetail("Tea", 301, "", false, "Needs a kettle", {}, {}, {}, {}, false);
  EXPECT_NE(labelWithText(window.panel(), "Needs a kettle"), nullptr);
  EXPECT_EQ(pressable(window.panel(), "Brew"), nullptr);
}

TEST_F(CraftingWindowTest, CloseHidesBeforeTellingTheListener) {
  // Logs a second "close" if the window is still open when the callback runs, so a single entry in
  // the log proves that hiding came first.
  class HiddenFirst : public RecordingChoices {
   public:
    // Takes a reference to the pointer because the listener must exist before the window it
    // watches; the test fills the pointer in afterwards.
    HiddenFirst(std::vector<std::string>& log, CraftingWindow*& window) : RecordingChoices(log), window_(window) {}
    void onClose() override {
      RecordingChoices::onClose();
      if (window_->isOpen()) RecordingChoices::onClose();
    }

   private:
    CraftingWindow*& window_;
  };
  CraftingWindow* self = nullptr;
  CraftingWindow closing(*view.stage, std::make_unique<HiddenFirst>(log, self));
  // Must be set before the tap, since onClose follows the pointer.
  self = &closing;
  closing.showRecipeList("Shelf", {1}, {"a"}, {true}, {0}, {false});
  tapOn(*view.stage, *pressable(closing.panel(), "Close"));
  EXPECT_EQ(log, (std::vector<std::string>{"close"}));
  EXPECT_FALSE(closing.isOpen());
  EXPECT_FALSE(closing.root()->isVisible());
}

// The second argument scales the result. A width of 425 gets the lowest factor, 0.85, a width of
// 1700 the highest, 2.6, and at 620 the factor is exactly 1.
TEST(CraftingFontScale, ClampsBetweenNarrowAndWidePanels) {
  EXPECT_FLOAT_EQ(CraftingWindow::fontScale(0.85f * 500, 2), 0.85f * 2);
  EXPECT_FLOAT_EQ(CraftingWindow::fontScale(0.85f * 2000, 2), 2.6f * 2);
  EXPECT_FLOAT_EQ(CraftingWindow::fontScale(620, 2), 2);
}

// Runs the same fixture as a phone with a stage of 2000 by 1000; the platform is fixed in the
// constructor, before the window is built.
class CraftingWindowOnAPhone : public CraftingWindowTest {
 protected:
  CraftingWindowOnAPhone() : CraftingWindowTest(fw::ApplicationType::iOS, 2000, 1000) {}
};

TEST_F(CraftingWindowOnAPhone, TheFavouriteButtonIsASignAndThePanelIsNotCapped) {
  // The sign tells what a tap would do: "+" while the recipe is not a favourite, "-" once it is.
  showTea(1, false);
  EXPECT_NE(pressable(window.panel(), "+"), nullptr);
  showTea(1, true);
  EXPECT_NE(pressable(window.panel(), "-"), nullptr);
  showShelf(shelfOf(13, false));
  // The desktop panel above is 700 wide on a stage of 1000; here it takes 1700 of 2000.
  EXPECT_FLOAT_EQ(window.listLayout().panelWidth, 1700);
  // 1665 / 158 is about 10.54, so cutting off the fraction would give 10 columns.
  EXPECT_EQ(window.listLayout().columns, 11) << "(1700 - 35) / 158 rounds to 11";
}

}  // namespace
}  // namespace velmar::windowtest

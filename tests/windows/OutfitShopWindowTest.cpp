// The outfit shop on a stage: its tabs and pick order, the grid, the
// panel's limits, drags that scroll instead of picking, its pictures'
// lifetime and the diagnostic output.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SceneTestSupport.h"
#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "WindowTestSupport.h"
#include "core/ClientSettings.h"
#include "framework/core/Keys.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Button.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "net/menus/GameMenuBuilder.h"
#include "ui/GameMenuOverlay.h"
#include "windows/OutfitShopWindow.h"

namespace velmar::windowtest {
namespace {

// Pictures made by the shop, watched without keeping them alive.
struct Pictures {
  // Gains an entry with each picture drawn and never loses one; pictures that are gone stay in the
  // list as expired pointers.
  std::vector<std::weak_ptr<fw::Texture>> made;
  // Counts the pictures that something still owns, which shows whether the shop let go of those it
  // no longer needs.
  size_t live() const {
    size_t n = 0;
    for (const auto& p : made) n += p.expired() ? 0 : 1;
    return n;
  }
};

// Builds a part offer list as flat triples of id, a middle number and visual. For (3, 300, 0x40)
// that is 300, 0, 0x40, then 301, 1, 0x41, then 302, 2, 0x42.
std::vector<int> partTriples(int count, int firstId, int firstVisual) {
  std::vector<int> list;
  for (int i = 0; i < count; ++i) {
    list.push_back(firstId + i);
    list.push_back(i);
    list.push_back(firstVisual + i);
  }
  return list;
}

// Builds a colour offer list as flat pairs of id and packed colour. The varying byte is the second
// lowest, which resolves to red: the third offer is packed as 0x1200 and becomes 0x120000.
std::vector<int> colourPairs(int count, int firstId) {
  std::vector<int> list;
  for (int i = 0; i < count; ++i) {
    list.push_back(firstId + i);
    list.push_back((0x10 + i) << 8);
  }
  return list;
}

class OutfitShopWindowTest : public ::testing::Test {
 protected:
  // Takes the size as parameters because application and stage must be built with the same one;
  // the limits checked below belong to 1000 x 800.
  explicit OutfitShopWindowTest(int width = 1000, int height = 800) : app(fw::ApplicationType::Desktop, width, height),
                                                                      view(width, height) {
    settings.setTileSize(64);
  }
  // A destructor's body runs before the members are destroyed, so the menu overlay, which is
  // reached through static functions, drops the stage while it still exists.
  ~OutfitShopWindowTest() override { GameMenuOverlay::forgetStage(view.stage.get()); }

  // Replaces the drawing of outfits with a white 4 x 4 picture and notes each outfit asked for.
  // Renderer and dump both point into the fixture, so a window with these options must not be used
  // after it.
  OutfitShopWindow::Options options() {
    OutfitShopWindow::Options o;
    o.renderer = [this](const ClientSettings&, const std::array<int, 11>& outfit) {
      drawn.push_back(outfit);
      fw::Pixmap pixmap(4, 4);
      pixmap.setColor(1, 1, 1, 1);
      pixmap.fill();
      auto texture = std::make_shared<fw::Texture>(pixmap);
      // Kept as a weak pointer only: once the renderer returns, the shop is the sole owner, and
      // live() falls as soon as it lets go.
      pictures.made.push_back(texture);
      return texture;
    };
    o.dump = &dump;
    return o;
  }
  std::shared_ptr<OutfitShopWindow> open(const std::string& title, int lookType = 128,
                                         std::vector<std::vector<int>> parts = {},
                                         std::vector<std::vector<int>> colours = {}) {
    // An empty outer list stands for the default offers of seven, two, three and no parts. A test
    // that wants a slot without offers passes a list holding empty lists.
    if (parts.empty()) parts = {partTriples(7, 100, 0x20), partTriples(2, 200, 0x30), partTriples(3, 300, 0x40), {}};
    if (colours.empty()) colours = {colourPairs(3, 10), colourPairs(2, 20), colourPairs(4, 30), colourPairs(5, 40), {}};
    // The look type is followed by four part visuals and then five colours, so part slot i is at 2
    // + i and colour slot i at 6 + i. The first three parts match the first default offer of their
    // slot; 0x50 matches none, and no colour matches either.
    const std::array<int, 11> outfit{0, lookType, 0x20, 0x30, 0x40, 0x50, 0x1000, 0x1100, 0x1200, 0x1300, 0x1400};
    auto window = OutfitShopWindow::show(*view.stage, settings, title, outfit, parts, colours, nullptr, options());
    act(0.3f);  // slid in
    return window;
  }
  void act(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) view.stage->act(1.0f / 60);
  }
  // The offers of the shown tab in grid order. A tap can switch the tab and replace its cells, so
  // the tests call this again for each tap.
  std::vector<fw::Button*> cells(OutfitShopWindow& window) {
    std::vector<fw::Button*> found;
    for (fw::Button* b : all<fw::Button>(window.grid())) found.push_back(b);
    return found;
  }
  // A press, a move and a release on the cell, in stage units.
  void dragOn(fw::Actor& actor, float dx, float dy) {
    // The centre is read after a draw, and sx and sy turn stage units into the coordinates touch
    // events take. The whole distance comes in one move, so the threshold sees exactly dx and dy.
    view.stage->draw();
    fw::Vector2 at = stageCentre(actor);
    view.stage->touchDown(view.sx(at.x), view.sy(at.y), 0, 0);
    view.stage->touchDragged(view.sx(at.x + dx), view.sy(at.y + dy), 0);
    view.stage->touchUp(view.sx(at.x + dx), view.sy(at.y + dy), 0, 0);
  }

  test::TestApplication app;
  test::ToolkitAssets assets;
  fw::scene_test::StageFixture view;
  ClientSettings settings{ClientConfig()};
  Pictures pictures;
  std::vector<std::array<int, 11>> drawn;
  std::ostringstream dump;
};

TEST_F(OutfitShopWindowTest, AMissingTitleReadsOutfitShop) {
  for (const std::string& title : {std::string(), std::string("Tailor")}) {
    auto window = open(title);
    EXPECT_NE(labelWithText(window->panel(), title.empty() ? "Outfit Shop" : title), nullptr);
    // The first shop is closed and has slid out before the next one opens, so the two never share
    // the stage.
    window->close();
    act(0.3f);
  }
}

TEST_F(OutfitShopWindowTest, ABodyPartAsksForBothBodyColoursThenReturnsToTheParts) {
  auto window = open("Tailor");
  tapOn(*view.stage, *window->tabs()[2]);
  EXPECT_EQ(window->shownSlot(), 2);
  EXPECT_EQ(cells(*window).size(), 3u);
  tapOn(*view.stage, *cells(*window)[1]);
  // Part slots and colour slots are numbered separately and both have a 2, so the slot alone would
  // not show that the tab changed.
  EXPECT_TRUE(window->isColourTab());
  EXPECT_EQ(window->shownSlot(), 2) << "body colour 1";
  tapOn(*view.stage, *cells(*window)[0]);
  EXPECT_TRUE(window->isColourTab());
  EXPECT_EQ(window->shownSlot(), 3) << "body colour 2";
  tapOn(*view.stage, *cells(*window)[3]);
  EXPECT_FALSE(window->isColourTab());
  EXPECT_EQ(window->shownSlot(), 2) << "back to the body parts";
  // Four part ids come first, then five colour ids. Body cell 1 gives 301, cell 0 of the first
  // body colour gives 30 and cell 3 of the second gives 40 + 3 = 43. The unpicked hair and skin
  // keep their matched 100 and 200, and the unmatched slots stay 0.
  EXPECT_EQ(window->state().savedIds(), (std::array<int, 9>{100, 200, 301, 0, 0, 0, 30, 43, 0}));
  EXPECT_EQ(window->state().part(2), 0x41);

  // Hair goes to hair colour once, then back.
  tapOn(*view.stage, *window->tabs()[0]);
  tapOn(*view.stage, *cells(*window)[6]);
  EXPECT_TRUE(window->isColourTab());
  EXPECT_EQ(window->shownSlot(), 0);
  tapOn(*view.stage, *cells(*window)[2]);
  // Hair has a single colour slot, so one colour pick is enough to return to the parts, where the
  // body needed two.
  EXPECT_FALSE(window->isColourTab());
  EXPECT_EQ(window->shownSlot(), 0);
  EXPECT_EQ(window->state().colour(0), 0x120000) << "the packed offer's second byte is red";
}

TEST_F(OutfitShopWindowTest, SevenOffersInFourColumnsMakeRowsOfFourAndThree) {
  auto window = open("Tailor");
  auto tables = all<fw::Table>(window->grid());
  ASSERT_GE(tables.size(), 2u);
  // The first table found in the grid area is not the one with the offers; the second holds one
  // cell for each.
  fw::Table* grid = tables[1];
  EXPECT_EQ(grid->getCells().size(), 7u);
  EXPECT_EQ(grid->getRows(), 2);
  EXPECT_EQ(grid->getColumns(), 4);
  // A slot with nothing on offer says so.
  tapOn(*view.stage, *window->tabs()[3]);
  EXPECT_NE(labelWithText(window->grid(), "No items."), nullptr);
  EXPECT_TRUE(cells(*window).empty());
  // The fifth default colour list is empty, so this tab has only its message to show, in words of
  // its own.
  window->showColourTab(4, false);
  EXPECT_NE(labelWithText(window->grid(), "No colors."), nullptr);
}

TEST_F(OutfitShopWindowTest, ADragOfMoreThanTenUnitsScrollsInsteadOfPicking) {
  auto window = open("Tailor");
  act(0.3f);
  struct Case {
    float dx, dy;
    bool picks;
  };
  // The limit holds in both directions and is exclusive: 11 units sideways or downwards scroll,
  // while exactly 10 still count as a tap.
  for (const Case& c : {Case{11, 0, false}, Case{0, -11, false}, Case{10, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    // Each case starts again from the skin parts, since a pick moves on to a colour tab; that move
    // is how the check below recognises a pick.
    window->showPartsTab(1);
    dragOn(*cells(*window)[1], c.dx, c.dy);
    EXPECT_EQ(window->isColourTab(), c.picks);
  }
}

TEST_F(OutfitShopWindowTest, ThePanelKeepsWithinItsLimits) {
  auto window = open("Tailor");
  const OutfitShopWindow::Layout& l = window->layout();
  EXPECT_FLOAT_EQ(l.widthLimit, 700);
  EXPECT_FLOAT_EQ(l.heightLimit, 720);
  // The panel is as wide as its content needs until it reaches the limit; the height follows the
  // same rule with 720.
  EXPECT_FLOAT_EQ(window->panel()->getWidth(), std::min(l.neededWidth, 700.0f));
  EXPECT_FLOAT_EQ(window->panel()->getHeight(), std::min(l.neededHeight, 720.0f));
  act(0.3f);
  EXPECT_NEAR(window->panel()->getX(), (1000 - window->panel()->getWidth()) / 2, 0.5f);

  // On a stage this small the limits stop shrinking: they are expected at 320 x 220, more than the
  // stage's own 300 x 200.
  fw::scene_test::StageFixture small{300, 200};
  auto cramped = OutfitShopWindow::show(*small.stage, settings, "Tailor", {0, 128, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {},
                                        {}, nullptr, options());
  EXPECT_FLOAT_EQ(cramped->panel()->getWidth(), std::min(cramped->layout().neededWidth, 320.0f));
  EXPECT_FLOAT_EQ(cramped->panel()->getHeight(), std::min(cramped->layout().neededHeight, 220.0f));
}

TEST_F(OutfitShopWindowTest, AnEnlargedSpriteLookDrawsNothing) {
  // With this look type the renderer is never called, for the preview or for a cell, yet all seven
  // offers keep their cells, just without a picture.
  auto window = open("Tailor", 2565);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(window->preview()->getDrawable(), nullptr);
  ASSERT_EQ(cells(*window).size(), 7u);
  for (fw::Button* cell : cells(*window)) EXPECT_TRUE(all<fw::Image>(cell).empty());
}

TEST_F(OutfitShopWindowTest, PicturesAreTheShopsOwnAndGoWithTheirGridAndTheShop) {
  auto window = open("Tailor");
  // Each cell shows the outfit with its choice; colours as drawn are never 0.
  ASSERT_FALSE(drawn.empty());
  // Cells are drawn in offer order, so the second picture belongs to the second hair offer, 0x20 +
  // 1, found at index 2 of the outfit.
  EXPECT_EQ(drawn[1][2], 0x21);
  EXPECT_EQ(window->ownedTextures(), 8u) << "seven cells and the preview";

  // Goes round the tabs with seven, two and three offers. Pictures of a tab that was left must be
  // freed, so the most alive at once is seven and the preview; a leak would add up over 50
  // changes.
  for (int flip = 0; flip < 50; ++flip) tapOn(*view.stage, *window->tabs()[flip % 3]);
  EXPECT_LE(pictures.live(), 8u) << "one tab and the preview at most";

  // A server menu shown and cleared meanwhile takes none of the shop's pictures.
  const size_t before = pictures.live();
  GameMenuOverlay::show(*view.stage, GameMenuOverlay::newBuilder(&settings).setTitle("Info").build());
  GameMenuOverlay::clear();
  EXPECT_EQ(pictures.live(), before);

  window->close();
  act(0.3f);
  EXPECT_EQ(window->root(), nullptr);
  // The test still holds the window here, so the pictures must be released by closing and not only
  // by the window's destructor.
  EXPECT_EQ(pictures.live(), 0u);
}

TEST_F(OutfitShopWindowTest, EscapeLeavesOnceAndSlidesOut) {
  auto window = open("Tailor");
  act(0.3f);
  EXPECT_TRUE(view.stage->keyDown(fw::Keys::ESCAPE));
  EXPECT_NE(window->root(), nullptr) << "sliding";
  act(0.3f);
  EXPECT_EQ(window->root(), nullptr);
  EXPECT_TRUE(view.stage->getRoot()->getChildren().empty());
}

// What the game screen's dispose does to its stage: the shop goes with its
// pictures whether it was sliding out then or is closed afterwards.
TEST_F(OutfitShopWindowTest, AClearedStageFreesTheShopSlidingOutOrClosedAfter) {
  for (bool slidingWhenCleared : {true, false}) {
    SCOPED_TRACE(slidingWhenCleared ? "sliding out" : "closed after");
    auto window = open("Tailor");
    // A weak pointer shows whether anything besides the test still owns the window, such as a
    // listener or an action that refers back to it.
    std::weak_ptr<OutfitShopWindow> watched = window;
    if (slidingWhenCleared) {
      window->close();
      // About three steps, too few to finish the slide, so the stage is cleared while the closing
      // is under way.
      act(0.05f);
      ASSERT_NE(window->root(), nullptr) << "still sliding";
    }
    // This drops the running slide, so whatever would have happened at its end never does; the
    // window must be freed without it.
    view.stage->getRoot()->clearActionsDeep();
    view.stage->clear();
    if (!slidingWhenCleared) {
      // Off the stage nothing would advance a slide, so closing has to finish at once, and the
      // root is gone without another step.
      window->close();
      EXPECT_EQ(window->root(), nullptr) << "no slide off the stage";
    }
    window.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(pictures.live(), 0u);
  }
}

TEST_F(OutfitShopWindowTest, TheDumpListsTheOffersTabsPicksAndSave) {
  auto window = open("Tailor", 128, {partTriples(2, 100, 0x20), {}, partTriples(1, 300, 0x4A), {}},
                     {{10, static_cast<int>(0x332211AA)}, {}, {30, 0x40}, {31, 0}, {}});
  // The picks follow the body's path: its part 300, then body colour 30, then body colour 31. Each
  // tap on cell 0 meets a newly shown tab.
  tapOn(*view.stage, *window->tabs()[2]);
  tapOn(*view.stage, *cells(*window)[0]);
  tapOn(*view.stage, *cells(*window)[0]);
  tapOn(*view.stage, *cells(*window)[0]);
  window->save();
  std::ifstream fixture(VELMAR_WINDOWS_FIXTURES "/outfit_shop_dump.txt");
  ASSERT_TRUE(fixture.good());
  std::stringstream expected;
  expected << fixture.rdbuf();
  // The output is compared as a whole, so a change to its wording, order or line ends needs the
  // same change in the fixture file.
  EXPECT_EQ(dump.str(), expected.str());
}

}  // namespace
}  // namespace velmar::windowtest

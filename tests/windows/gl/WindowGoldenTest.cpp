// Pictures of the in-game windows on a desktop and a phone held upright
// (the trade window also on its side), against goldens.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "core/ClientSettings.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Stage.h"
#include "gl/GlTestContext.h"
#include "windows/CraftingWindow.h"
#include "windows/CraftingWindowListener.h"
#include "windows/NpcDialogWindow.h"
#include "windows/OutfitShopWindow.h"
#include "windows/TradeOptionListener.h"
#include "windows/TradeWindow.h"

namespace velmar {
namespace {

using velmar::test::GlTestContext;

constexpr int kTolerance = 8;

// The name ends the golden's file name and labels failures; the type and size set up both the
// application and the viewport.
struct Screen {
  const char* name;
  fw::ApplicationType type;
  int width, height;
};
const Screen kDesktop{"desktop", fw::ApplicationType::Desktop, 800, 500};
const Screen kPortrait{"phone_portrait", fw::ApplicationType::iOS, 450, 800};
const Screen kLandscape{"phone_landscape", fw::ApplicationType::iOS, 800, 450};

// The windows take ownership of a listener, but a picture answers no presses, so these stubs
// ignore what they are told.
class NoTrade : public TradeOptionListener {
 public:
  void option(int, int) override {}
};
class NoCrafting : public CraftingWindowListener {
 public:
  void onRecipeSelected(int) override {}
  void onBrew() override {}
  void onBack() override {}
  void onClose() override {}
  void onFavourite() override {}
};

// The stage of that screen with what the step puts on it, after the slide-in.
using Scene = std::function<std::shared_ptr<void>(fw::Stage&, ClientSettings&)>;

// Renders one scene off a fresh application, stage and settings, so that pictures do not share
// state. The shared context is fetched first because the rest needs OpenGL to draw. The scene
// returns its window as an untyped shared pointer, which keeps any window type alive through the
// frames and the drawing.
fw::Pixmap picture(const Screen& s, const Scene& scene) {
  GlTestContext::shared();
  velmar::test::TestApplication app(s.type, s.width, s.height);
  velmar::test::ToolkitAssets assets;
  ClientSettings settings{ClientConfig()};
  auto viewport = std::make_shared<fw::ScreenViewport>();
  viewport->update(s.width, s.height, true);
  fw::Stage stage(viewport);
  std::shared_ptr<void> window = scene(stage, settings);
  // Thirty steps of 1/60 s are half a second of animation time, run without waiting, so the
  // picture does not depend on the machine's speed.
  for (int i = 0; i < 30; ++i) stage.act(1.0f / 60);
  fw::GlContext::clear(0.2f, 0.25f, 0.3f, 1);
  stage.draw();
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, s.width, s.height);
  // The pixels are already copied out; the window is let go while the stage it was built on still
  // exists, and only then is the stage disposed.
  window.reset();
  stage.dispose();
  return pixels;
}

// Compares one picture per screen with its own file: "npc_dialogue" on the desktop screen is
// looked up as npc_dialogue_desktop.png. A mismatch is reported without stopping, so the remaining
// screens are still compared.
void expectGolden(const std::string& name, std::initializer_list<Screen> screens, const Scene& scene) {
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(velmar::test::matchesGolden(picture(s, scene),
                                            VELMAR_WINDOWS_GOLDEN_DIR "/" + name + "_" + s.name + ".png", kTolerance));
  }
}

TEST(WindowGolden, NpcDialogueWithAnIconAnswer) {
  expectGolden("npc_dialogue", {kDesktop, kPortrait}, [](fw::Stage& stage, ClientSettings& settings) {
    // The last answer is put together from two strings because a hex escape takes in all hex
    // digits after it: written in one literal, the 1 and 2 would become part of \x01.
    return NpcDialogWindow::show(stage, settings, "Mira", {"Fresh bread, still warm.", "Anything else?"},
                                 {"Buy bread", "\xC3\xAE\xC2\x80\xC2\x81", std::string("Price\x01") + "12"}, nullptr,
                                 nullptr, nullptr);
  });
}

// Cells in the colour of their outfit's parts and colours.
OutfitShopWindow::Options flatPictures() {
  OutfitShopWindow::Options options;
  options.renderer = [](const ClientSettings&, const std::array<int, 11>& o) {
    fw::Pixmap pixmap(8, 8);
    // The low bytes of three outfit entries become red, green and blue. The outfit opened below
    // has 0x40, 0x80 and 0x60 there, which gives about 0.25, 0.50 and 0.38, so a change in any of
    // the three shows in the cell's colour.
    pixmap.setColor(static_cast<float>(o[2] & 0xFF) / 255, static_cast<float>(o[4] & 0xFF) / 255,
                    static_cast<float>(o[8] & 0xFF) / 255, 1);
    pixmap.fill();
    return std::make_shared<fw::Texture>(pixmap);
  };
  // The options keep only a pointer to this stream, so it is static to outlive the call.
  static std::ostringstream quiet;
  options.dump = &quiet;
  return options;
}

TEST(WindowGolden, OutfitShopPartsColoursAndAnEmptyTab) {
  struct Tab {
    const char* name;
    std::function<void(OutfitShopWindow&)> open;
  };
  const Tab tabs[] = {
      {"parts", [](OutfitShopWindow&) {}},
      {"colours", [](OutfitShopWindow& w) { w.showColourTab(2, false); }},
      {"empty", [](OutfitShopWindow& w) { w.showPartsTab(3); }},
  };
  // Three tabs on two screens make six goldens, such as outfit_shop_empty_desktop.png.
  for (const Tab& tab : tabs) {
    SCOPED_TRACE(tab.name);
    expectGolden(std::string("outfit_shop_") + tab.name, {kDesktop, kPortrait},
                 [&](fw::Stage& stage, ClientSettings& settings) {
                   std::vector<int> hair, colours;
                   // Three numbers per entry in one flat list, 21 in all. The last of each three
                   // runs from 0x20 to 0xB0 in steps of 0x18, so it stays within one byte and
                   // differs between entries.
                   for (int i = 0; i < 7; ++i) hair.insert(hair.end(), {100 + i, 0, 0x20 + 0x18 * i});
                   // Two numbers per entry. The second holds its value in the top byte: 0x20,
                   // 0x50, 0x80, 0xB0 and 0xE0. From the third entry on this sets the sign bit, so
                   // the int is negative.
                   for (int i = 0; i < 5; ++i) colours.insert(colours.end(), {10 + i, (0x30 * i + 0x20) << 24});
                   // The filled colour list stands at index 2 and the part list at index 3 is
                   // empty, matching the numbers that the "colours" and "empty" tabs ask for.
                   auto window = OutfitShopWindow::show(stage, settings, "Tailor",
                                                        {0, 128, 0x40, 0x30, 0x80, 0x50, 0, 0, 0x60, 0, 0},
                                                        {hair, {}, {}, {}}, {{}, {}, colours, {}, {}}, nullptr,
                                                        flatPictures());
                   // The tab is switched before the frames run, so the picture shows it settled.
                   // Returning the window hands its ownership to the picture.
                   tab.open(*window);
                   return window;
                 });
  }
}

// Builds an offer whose items have ids from 500 up. The last item field cycles through 0 to 4, so
// five items show each of these values once, zero included.
TradeOffer offer(const std::string& name, int items, bool accepted) {
  TradeOffer o;
  o.name = name;
  o.accepted = accepted;
  for (int i = 0; i < items; ++i) o.items.push_back(TradeItem{500 + i, "Gem " + std::to_string(i), "", i % 5});
  o.goldText = "150 gold";
  return o;
}

TEST(WindowGolden, TradeRequestAndOffers) {
  const std::initializer_list<Screen> screens{kDesktop, kPortrait, kLandscape};
  expectGolden("trade_request", screens, [](fw::Stage& stage, ClientSettings&) {
    auto window = std::make_shared<TradeWindow>(stage, std::make_unique<NoTrade>());
    window->showRequest("Alice", "Level 12");
    return window;
  });
  expectGolden("trade_offers", screens, [](fw::Stage& stage, ClientSettings&) {
    auto window = std::make_shared<TradeWindow>(stage, std::make_unique<NoTrade>());
    // The two sides differ in name, item count and acceptance, so swapping them would change the
    // picture.
    window->refreshOffers("Trade with Alice", offer("", 3, true), offer("Alice", 5, false), "Both of you choose.");
    return window;
  });
}

TEST(WindowGolden, CraftingShelfAndRecipe) {
  const std::initializer_list<Screen> screens{kDesktop, kPortrait};
  expectGolden("crafting_list", screens, [](fw::Stage& stage, ClientSettings&) {
    auto window = std::make_shared<CraftingWindow>(stage, std::make_unique<NoCrafting>());
    std::vector<int> ids, categories;
    std::vector<std::string> names;
    std::vector<bool> ready, favourites;
    // The five lists are parallel and grow together, one entry per recipe. The nine recipes give
    // five ready ones (even numbers), three in each category and a single favourite, number 2.
    for (int i = 0; i < 9; ++i) {
      ids.push_back(300 + i);
      names.push_back("Potion " + std::to_string(i));
      ready.push_back(i % 2 == 0);
      categories.push_back(i % 3);
      favourites.push_back(i == 2);
    }
    window->showRecipeList("Alchemy", ids, names, ready, categories, favourites);
    return window;
  });
  expectGolden("crafting_recipe", screens, [](fw::Stage& stage, ClientSettings&) {
    auto window = std::make_shared<CraftingWindow>(stage, std::make_unique<NoCrafting>());
    // The four ingredient lists are parallel as well: Herb goes with 5, 3 and 5, Water with 6, 2
    // and 2. One pair of amounts differs and the other is equal.
    window->showRecipeDetail("Healing potion", 301, "Restores health.", true, "Needs a fire", {5, 6},
                             {"Herb", "Water"}, {3, 2}, {5, 2}, true);
    return window;
  });
}

}  // namespace
}  // namespace velmar

/*
 * Draws menus on a GL context and compares the pixels with stored pictures. A spec goes from one
 * of the builder functions to expectGoldens, which has picture draw it once per screen size and
 * hands the result to the golden comparison. The GL context is shared by the process, while the
 * application, assets and stage are made anew for each picture, so the overlay has to forget a
 * stage before that stage goes.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Stage.h"
#include "gl/GlTestContext.h"
#include "net/menus/GameMenuBuilder.h"
#include "ui/GameMenuOverlay.h"

namespace velmar {
namespace {

using velmar::test::GlTestContext;

constexpr int kTolerance = 8;

// The overlay's own textures are made once per process.
GlTestContext& gl() { return GlTestContext::shared(); }

std::shared_ptr<const GameMenuSpec> shopMenu() {
  GameMenuBuilder b(nullptr);
  b.setTitle("Merchant").setHeader("Item", "Price", "Stock").setDescription(std::string("Gold 40\x01" "Page 1/2"));
  const char* names[] = {"Sword", "Shield", "Helmet", "Boots", "Ring"};
  for (int i = 0; i < 5; ++i) {
    // Ids run from 1 to 5 while i % 3 gives 0, 1, 2, 0, 1, so each of the three values is used at
    // least once; the first row also covers a stock of 0.
    b.addIconTextRow(i + 1, i % 3, names[i], std::to_string(10 * (i + 1)), std::to_string(i), 6, i * 7, nullptr);
  }
  b.addFooterOption(9, "Sell all", nullptr);
  return b.build();
}

std::shared_ptr<const GameMenuSpec> gridMenu() {
  GameMenuBuilder b(nullptr);
  b.setTitle("Skills").setGridLayout(true).setColumns(3);
  // Ids 900000 to 900003 keep these four rows clear of the skills' ids 1 to 6; the last one passes
  // 2 where the other three pass 0.
  for (int i = 0; i < 4; ++i) b.addIconRow(900000 + i, i == 3 ? 2 : 0, "Tab " + std::to_string(i), 6, 40 + i, nullptr);
  for (int i = 0; i < 6; ++i) b.addIconRow(i + 1, 0, "Skill " + std::to_string(i), 6, i * 5, nullptr);
  return b.build();
}

// A server dialogue with every section around three rows: a text line, a
// note field, column captions, a description and a back action.
std::shared_ptr<const GameMenuSpec> signpostMenu() {
  GameMenuBuilder b(nullptr);
  b.setTitle("Signpost").addTextLine("Roads of the meadow", 0);
  b.setInputField("Leave a note", 0, 40, false, false, "", nullptr);
  b.setHeader("Way", "Sight", "").setDescription("Pick a road to hear where it leads.");
  const char* ways[] = {"North", "East", "South"};
  const char* sights[] = {"the huts", "the pond", "the old barn"};
  for (int i = 0; i < 3; ++i) b.addIconTextRow(i + 1, 0, ways[i], sights[i], "", 6, 10 + i, nullptr);
  b.setOnBack([] {});
  return b.build();
}

std::shared_ptr<const GameMenuSpec> confirmDialog() {
  return GameMenuBuilder(nullptr).setTitle("Leave the world?").setConfirmButtons("Yes", "No", nullptr, nullptr).build();
}

fw::Pixmap picture(const std::shared_ptr<const GameMenuSpec>& spec, fw::ApplicationType type, int width, int height) {
  gl();
  velmar::test::TestApplication app(type, width, height);
  velmar::test::ToolkitAssets assets;
  auto viewport = std::make_shared<fw::ScreenViewport>();
  viewport->update(width, height, true);
  fw::Stage stage(viewport);
  GameMenuOverlay::show(stage, spec);
  // Half a second of stage time passes before drawing, in fixed steps, so the picture does not
  // depend on the speed of the machine.
  for (int i = 0; i < 30; ++i) stage.act(1.0f / 60);
  fw::GlContext::clear(0.2f, 0.25f, 0.3f, 1);
  stage.draw();
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, width, height);
  // The stage is a local, so the overlay must drop it while its address is still valid.
  GameMenuOverlay::forgetStage(&stage);
  stage.dispose();
  return pixels;
}

struct Screen {
  const char* name;
  fw::ApplicationType type;
  int width, height;
};
const Screen kScreens[] = {
    {"desktop", fw::ApplicationType::Desktop, 800, 500},
    {"phone_landscape", fw::ApplicationType::iOS, 800, 450},
    {"phone_portrait", fw::ApplicationType::iOS, 450, 800},
};

void expectGoldens(const std::string& menu, const std::shared_ptr<const GameMenuSpec>& spec) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    // "columns" on the desktop screen is compared with columns_desktop.png, so renaming a menu or
    // a screen means renaming its pictures.
    EXPECT_TRUE(velmar::test::matchesGolden(picture(spec, s.type, s.width, s.height),
                                            VELMAR_MENU_GOLDEN_DIR "/" + menu + "_" + s.name + ".png", kTolerance));
  }
}

TEST(GameMenuGolden, ServerMenuWithHeaderThreeColumnsAndIconRows) { expectGoldens("columns", shopMenu()); }

TEST(GameMenuGolden, GridWithAStrip) { expectGoldens("grid", gridMenu()); }

TEST(GameMenuGolden, DialogueWithATextLineANoteFieldAndThreeRows) { expectGoldens("dialogue", signpostMenu()); }

TEST(GameMenuGolden, ConfirmDialog) { expectGoldens("confirm", confirmDialog()); }

}  // namespace
}  // namespace velmar

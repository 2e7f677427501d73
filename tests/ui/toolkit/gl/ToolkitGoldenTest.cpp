/*
 * Draws popup messages and a menu screen through a GL context and compares the pixels with stored
 * PNG pictures. popupPicture and menuPicture each set up a test application and the toolkit's
 * assets, build a scene of the asked size, step it by fixed amounts of time, read the pixels back
 * and take the scene down again. The tests choose only the platform, size and picture. Popups sit
 * in static members shared by every stage, so popupPicture has to clear them before its stage
 * goes.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "gl/GlTestContext.h"
#include "ui/MenuEntry.h"
#include "ui/MenuScreen.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/PopupMessageUpOverlay.h"
#include "ui/SliderEntry.h"
#include "ui/ToggleMenuEntry.h"
#include "ui/UiStyles.h"

namespace velmar {
namespace {

using velmar::test::GlTestContext;

constexpr int kTolerance = 8;

// The skin's textures are made once per process and must stay valid. Each
// picture is drawn in the lower-left corner.
GlTestContext& gl() { return GlTestContext::shared(); }

// Three UTF-16 units, each holding a single byte value, of which n moves only the last: icon(3)
// ends in 0x84.
std::string icon(int n) {
  return fw::TextUtil::fromUtf16(std::u16string{char16_t(0xEE), char16_t(0x80), static_cast<char16_t>(0x81 + n)});
}

// Empties the static popup and group pointers, any of which may be null. Each actor leaves its
// parent before its pointer is reset; otherwise the next picture would start with actors from a
// stage that is gone.
void dropPopups() {
  for (auto* p : {&PopupMessageOverlay::currentPopup, &PopupMessageUpOverlay::currentPopup}) {
    if (*p) (*p)->remove();
    p->reset();
  }
  for (auto* g : {&PopupMessageOverlay::overlayGroup, &PopupMessageUpOverlay::overlayGroup}) {
    if (*g) (*g)->remove();
    g->reset();
  }
}

fw::Pixmap popupPicture(fw::ApplicationType type, int width, int height) {
  // Called for its effect alone: the shared context has to exist before the assets and the stage
  // use GL.
  gl();
  velmar::test::TestApplication app(type, width, height);
  velmar::test::ToolkitAssets assets;
  auto viewport = std::make_shared<fw::ScreenViewport>();
  viewport->update(width, height, true);
  fw::Stage stage(viewport);
  PopupMessageOverlay::show(stage, "Quest done " + icon(0) + " reward " + icon(3) + icon(4) +
                                       "\nNew line with a long word Supercalifragilistic");
  PopupMessageUpOverlay::show(stage, icon(7) + " Top message");
  // Five fixed steps make half a second, so the popups' state does not depend on the machine's
  // speed.
  for (int i = 0; i < 5; ++i) stage.act(0.1f);
  fw::GlContext::clear(0.2f, 0.25f, 0.3f, 1);
  stage.draw();
  // Read while the popups and the stage still exist, since the lines below take both down.
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, width, height);
  dropPopups();
  stage.dispose();
  return pixels;
}

TEST(ToolkitGolden, PopupWithInlineIconsOnTheDesktop) {
  EXPECT_TRUE(velmar::test::matchesGolden(popupPicture(fw::ApplicationType::Desktop, 640, 360),
                                          VELMAR_UI_GOLDEN_DIR "/popup_desktop.png", kTolerance));
}

TEST(ToolkitGolden, PopupWithInlineIconsOnAPhone) {
  EXPECT_TRUE(velmar::test::matchesGolden(popupPicture(fw::ApplicationType::iOS, 720, 1024),
                                          VELMAR_UI_GOLDEN_DIR "/popup_mobile.png", kTolerance));
}

fw::Pixmap menuPicture(int width, int height) {
  gl();
  velmar::test::TestApplication app(fw::ApplicationType::iOS, width, height);
  velmar::test::ToolkitAssets assets;
  // Needed only for the settings that the screen is given.
  ClientGame game{ClientGame::StartupSteps{}};
  std::vector<std::shared_ptr<MenuEntry>> entries{
      std::make_shared<MenuEntry>("Resolution", [] {}),
      std::make_shared<ToggleMenuEntry>("Show FPS", true, [](bool) {}),
      std::make_shared<ToggleMenuEntry>("Creature levels", false, [](bool) {}),
  };
  std::vector<std::shared_ptr<MenuEntry>> bottom{
      std::make_shared<MenuEntry>("id_back", [] {}),
      std::make_shared<SliderEntry>("Music", 0.0f, 1.0f, 0.05f, [] { return std::optional<float>(0.35f); }, nullptr,
                                    nullptr),
      std::make_shared<MenuEntry>("id_save", [] {}),
      std::make_shared<MenuEntry>("Defaults", [] {}),
  };
  // The slider's getter gives 0.35, which is seven steps of 0.05 from its lower end.
  MenuScreen screen(game.getSettings(), "Options", std::string("Display and sound"), entries, bottom, 8);
  for (int i = 0; i < 6; ++i) screen.render(0.1f);
  // After 0.6 seconds of frames, a last one with no time passing draws the state that is read
  // back.
  screen.render(0);
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, width, height);
  screen.dispose();
  return pixels;
}

TEST(ToolkitGolden, MenuScreenWithEveryEntryKindInLandscape) {
  EXPECT_TRUE(velmar::test::matchesGolden(menuPicture(800, 480), VELMAR_UI_GOLDEN_DIR "/menu_landscape.png",
                                          kTolerance));
}

TEST(ToolkitGolden, MenuScreenWithEveryEntryKindInPortrait) {
  EXPECT_TRUE(velmar::test::matchesGolden(menuPicture(480, 800), VELMAR_UI_GOLDEN_DIR "/menu_portrait.png",
                                          kTolerance));
}

}  // namespace
}  // namespace velmar

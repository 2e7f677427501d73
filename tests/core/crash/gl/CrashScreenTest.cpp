/*
 * Opens the crash screen on a GL context and a test application, then checks its layout, text,
 * input, pixels and skin. A test normally goes through the fixture, which writes the window size
 * to the settings, builds the screen and draws one frame; the result is then read from the actors,
 * the clipboard, the exit flag or the frame's pixels. The last test instead starts from an
 * exception and follows it through the crash session to the screen shown on the next frame. A
 * screen is disposed while the application it was opened under is still alive.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TempDir.h"
#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "TestApplication.h"
#include "gl/GlTestContext.h"
#include "glyphs/DejaVuSans.h"
#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "app/CrashScreen.h"
#include "app/CrashSession.h"
#include "framework/core/Keys.h"
#include "framework/core/Log.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Group.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stage.h"
#include "ui/UiStyles.h"

namespace velmar {
namespace {

using test::GlTestContext;

// The members depend on one another in declaration order: GL context, application, game, screen.
// C++ destroys them in reverse, so the context and application outlast the game and the screen.
class CrashScreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  CrashScreenTest() {
    game.getSettings().setWindowWidth(kWidth);
    game.getSettings().setWindowHeight(kHeight);
  }
  // Runs before any member is destroyed, so the GL context is still there for dispose. Tests that
  // dispose the screen themselves also reset the pointer, which keeps this from disposing it
  // twice.
  ~CrashScreenTest() override {
    if (screen) screen->dispose();
  }

  // The given size goes to the settings alone; resize below gets 800 x 600 whatever the arguments
  // are. A test that passes another size therefore sees the effect of the settings, not of the
  // resize.
  CrashScreen& open(std::optional<std::string> report, int width = kWidth, int height = kHeight) {
    game.getSettings().setWindowWidth(width);
    game.getSettings().setWindowHeight(height);
    auto font = fw::test::dejaVuSans(16);
    // The style function captures the font by value, so it stays usable after this method returns,
    // whenever the screen calls it.
    screen = std::make_unique<CrashScreen>(game, std::move(report),
                                           [font] { return CrashScreenStyle::codeBuilt(font); });
    // Callers measure actors and click on them right after this returns, so the screen is shown,
    // sized and drawn once here first.
    screen->show();
    screen->resize(kWidth, kHeight);
    screen->render(0);
    return *screen;
  }
  // Gives null when no actor has the name. click reads its argument without a check, so callers
  // assert the result first.
  fw::Actor* find(const std::string& name) { return screen->getStage()->getRoot()->findActor(name); }
  // Presses and releases the primary button over the middle of the actor.
  void click(fw::Actor* actor) {
    // Goes from the actor's own coordinates to the stage and from there to the screen, since input
    // events are given in screen pixels. The casts below drop the fraction, which costs less than
    // a pixel and so does not matter at the middle of a button.
    fw::Vector2 centre = actor->localToStageCoordinates(fw::Vector2(actor->getWidth() / 2, actor->getHeight() / 2));
    fw::Vector2 at = screen->getStage()->stageToScreenCoordinates(centre);
    fw::Input& input = app->getInput();
    input.touchDown(static_cast<int>(at.x), static_cast<int>(at.y), 0, 0);
    input.touchUp(static_cast<int>(at.x), static_cast<int>(at.y), 0, 0);
  }

  GlTestContext gl{kWidth, kHeight};
  test::TestApplication app{fw::ApplicationType::Desktop, kWidth, kHeight};
  ClientGame game{ClientGame::StartupSteps{}, ClientConfig::defaults()};
  std::unique_ptr<CrashScreen> screen;
};

TEST_F(CrashScreenTest, TheReportBoxFollowsTheStageSize) {
  struct Case {
    int width, height;
    float boxWidth, boxHeight;
  };
  // At 800 x 600 the box is 80 narrower and 220 lower than the window. The same margins at 1468 x
  // 918 would give 1388 x 698, so the expected 920 x 560 shows that the box stops growing on large
  // windows.
  for (const Case& c : {Case{800, 600, 720, 380}, Case{1468, 918, 920, 560}}) {
    open("report", c.width, c.height);
    fw::ScrollPane* pane = screen->getScrollPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_FLOAT_EQ(pane->getWidth(), c.boxWidth) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(pane->getHeight(), c.boxHeight) << c.width << "x" << c.height;
    // open replaces the pointer without calling dispose, so the round has to end its own screen.
    screen->dispose();
    screen.reset();
  }
}

TEST_F(CrashScreenTest, WithoutAReportTheBoxSaysSo) {
  open(std::nullopt);
  // The cast gives null both for a missing actor and for one that is not a label, so the assertion
  // covers both.
  auto* label = dynamic_cast<fw::Label*>(find("report"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getText(), "(no crash details)");
}

TEST_F(CrashScreenTest, CopyAndCloseByButtonAndByKey) {
  open("=== VELMAR CRASH REPORT ===\nThread: main\n");
  fw::Input& input = app->getInput();
  fw::Clipboard& clipboard = app->getClipboard();
  clipboard.setContents("before");

  // C alone is not a shortcut.
  EXPECT_FALSE(input.keyDown(fw::Keys::C));
  input.keyUp(fw::Keys::C);
  EXPECT_EQ(clipboard.getContents(), "before");

  for (int control : {fw::Keys::CONTROL_LEFT, fw::Keys::CONTROL_RIGHT}) {
    // Put back in each round; otherwise the text copied with the left Control key would let the
    // right one pass without copying anything.
    clipboard.setContents("before");
    input.keyDown(control);
    EXPECT_TRUE(input.keyDown(fw::Keys::C));
    input.keyUp(fw::Keys::C);
    input.keyUp(control);
    EXPECT_EQ(clipboard.getContents(), screen->getReport());
  }

  // Cleared of the keyboard's copy, so that the button has to fill it again.
  clipboard.setContents("before");
  ASSERT_NE(find("copy"), nullptr);
  click(find("copy"));
  EXPECT_EQ(clipboard.getContents(), screen->getReport());
  EXPECT_FALSE(input.keyDown(fw::Keys::A));
  // Checked before the close button is used, so the exit request found afterwards can come from
  // that click alone.
  EXPECT_FALSE(app->exitRequested());

  ASSERT_NE(find("close"), nullptr);
  click(find("close"));
  EXPECT_TRUE(app->exitRequested());
}

TEST_F(CrashScreenTest, EscapeClosesWithOrWithoutControl) {
  for (bool withControl : {false, true}) {
    // A new application for each round has no exit request and no held key left from the round
    // before. The screen opened while it lives takes its input from it and sends the exit request
    // to it.
    test::TestApplication fresh{fw::ApplicationType::Desktop, kWidth, kHeight};
    open("report");
    fw::Input& input = fresh->getInput();
    if (withControl) input.keyDown(fw::Keys::CONTROL_LEFT);
    EXPECT_TRUE(input.keyDown(fw::Keys::ESCAPE));
    EXPECT_TRUE(fresh->exitRequested()) << withControl;
    // The application of this round ends with the loop body, so the screen opened under it has to
    // go first.
    screen->dispose();
    screen.reset();
  }
}

TEST_F(CrashScreenTest, ALongReportScrollsVerticallyAndWraps) {
  // The runs of 600 letters hold no space, so they fit the width only if the label breaks inside a
  // word. The 120 frame lines below force vertical scrolling: to fit the 380 pixel box they would
  // have to be about 3 pixels high.
  std::string report = "first line\n" + std::string(600, 'x') + " " + std::string(600, 'y') + "\n";
  for (int i = 0; i < 120; ++i) report += "\tat frame" + std::to_string(i) + " (velmar+0x" + std::to_string(i) + ")\n";
  open(report);
  screen->render(0);
  fw::ScrollPane* pane = screen->getScrollPane();
  EXPECT_TRUE(pane->isScrollY());
  EXPECT_FALSE(pane->isScrollX());
  EXPECT_GT(pane->getMaxY(), 0);
  auto* label = dynamic_cast<fw::Label*>(find("report"));
  ASSERT_NE(label, nullptr);
  // The glyph layout is the text as wrapped; one pixel of excess is allowed for rounding.
  EXPECT_LE(label->getGlyphLayout().width, label->getWidth() + 1);
  EXPECT_LE(label->getWidth(), pane->getWidth());
}

TEST_F(CrashScreenTest, DrawsTheBackdropAndThePanel) {
  open("=== VELMAR CRASH REPORT ===\nTime: Mon Dec 21 12:14:42 UTC 2026\nThread: main\n\nstd::runtime_error: boom\n");
  screen->render(0);
  fw::Pixmap shot = gl.readPixels();
  shot.writePng("crash_screen.png");  // kept in the build folder
  // Both samples lie two pixels from the left edge, beside the panel: one near the top, the other
  // at row 597 of 0 to 599.
  uint32_t top = gl.pixel(2, 2);
  uint32_t bottom = gl.pixel(2, kHeight - 3);
  // The backdrop runs from a lighter top to the backdrop colour at the bottom.
  EXPECT_GT(test::blue(top), test::blue(bottom)) << test::rgbaText(top) << " " << test::rgbaText(bottom);
  EXPECT_NEAR(test::red(bottom), 13, 3);
  EXPECT_NEAR(test::green(bottom), 15, 3);
  EXPECT_NEAR(test::blue(bottom), 23, 3);
  // The panel stands out from the backdrop in the middle.
  uint32_t centre = gl.pixel(kWidth / 2, 30);
  EXPECT_NE(centre, bottom) << test::rgbaText(centre);
}

TEST_F(CrashScreenTest, TheClientsSkinOnceTheUiFontIsLoaded) {
  // Has to come before setFonts: the fonts are shared by the whole process, and the style can be
  // built once they are set.
  EXPECT_THROW(CrashScreenStyle::fromUiStyles(), std::runtime_error) << "no UI font yet";
  auto font = fw::test::dejaVuSans(16);
  Assets::fonts().setFonts(font, font, font);
  CrashScreenStyle style = CrashScreenStyle::fromUiStyles();
  // Shared pointers compare by address, so these checks demand the very drawables of UiStyles, not
  // equal copies. The conversion gives both sides the same pointer type.
  EXPECT_EQ(style.panelBackground, std::shared_ptr<fw::Drawable>(UiStyles::panelBackground));
  EXPECT_EQ(style.insetBackground, std::shared_ptr<fw::Drawable>(UiStyles::insetBackground));
  EXPECT_EQ(style.dividerLine, std::shared_ptr<fw::Drawable>(UiStyles::dividerLine));
  EXPECT_EQ(style.dividerMark, std::shared_ptr<fw::Drawable>(UiStyles::dividerMark));
  EXPECT_EQ(style.backdropTexture, UiStyles::backdropTexture);
  EXPECT_EQ(style.primaryButtonStyle.up, UiStyles::primaryButtonStyle.up);
  EXPECT_EQ(style.secondaryButtonStyle.up, UiStyles::secondaryButtonStyle.up);
  EXPECT_EQ(style.titleLabelStyle.fontColor, UiStyles::titleLabelStyle.fontColor);
  EXPECT_EQ(style.detailLabelStyle.font, font);
  EXPECT_NE(style.scrollPaneStyle.vScrollKnob, nullptr);
  EXPECT_EQ(style.subtitleLabelStyle.fontColor, UiStyles::colorInkFaded) << "readable on the cream panel";

  // Built by hand because open passes the code-built style.
  screen = std::make_unique<CrashScreen>(game, std::string("report"), [] { return CrashScreenStyle::fromUiStyles(); });
  screen->show();
  screen->resize(kWidth, kHeight);
  screen->render(0);
  // The skin's backdrop ends in its backdrop colour at the bottom.
  uint32_t bottom = gl.pixel(2, kHeight - 3);
  // Colour channels run from 0 to 1 here and from 0 to 255 in the pixels, hence the factor.
  fw::Color backdrop = UiStyles::backdropColor;
  EXPECT_NEAR(test::red(bottom), backdrop.r * 255, 3) << test::rgbaText(bottom);
  EXPECT_NEAR(test::green(bottom), backdrop.g * 255, 3) << test::rgbaText(bottom);
  EXPECT_NEAR(test::blue(bottom), backdrop.b * 255, 3) << test::rgbaText(bottom);
  screen->dispose();
  screen.reset();
  // Undone after the screen that draws with them is gone. Fonts left in place would break the
  // expected throw above if the test ran again in the same process.
  Assets::fonts().setFonts(nullptr, nullptr, nullptr);
}

TEST_F(CrashScreenTest, TheCrashPathShowsTheScreenOnTheNextFrame) {
  test::TempDir dir{"velmar-crash"};
  CrashSession::Environment env;
  env.crashDirectory = [&] { return dir.path(); };
  env.gameConnection = [] { return nullptr; };
  int exits = 0;
  // Counts instead of ending the process, so the test can go on and tell whether an exit was asked
  // for.
  env.endProcess = [&] { ++exits; };
  auto font = fw::test::dejaVuSans(16);
  env.screenStyle = [font] { return CrashScreenStyle::codeBuilt(font); };
  CrashSession session(env);
  fw::ScopedLogCapture quiet;
  session.handleCrash(&game, std::string("main"), std::make_exception_ptr(std::runtime_error("render broke")));
  // handleCrash leaves the current screen alone; the crash screen is put up when the application
  // runs its next frame.
  EXPECT_EQ(game.getScreen(), nullptr);
  app.frame();
  auto* shown = dynamic_cast<CrashScreen*>(game.getScreen());
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown->getReport().find("std::runtime_error: render broke"), std::string::npos);
  EXPECT_EQ(exits, 0);
  // The fixture's destructor looks at its own pointer, which is empty in this test, so this screen
  // is disposed here.
  shown->dispose();

  // A screen that cannot be built falls back to standard error and exits.
  CrashSession::Environment broken = env;
  // The copied environment still refers to the same counter, so the exit below takes it from 0 to
  // 1.
  broken.screenStyle = []() -> CrashScreenStyle { throw std::runtime_error("no skin"); };
  CrashSession other(broken);
  testing::internal::CaptureStderr();
  other.showCrashScreen(game, "THE-REPORT");
  std::string errors = testing::internal::GetCapturedStderr();
  // Both the reason the screen failed and the report itself must reach standard error, or the
  // details of the crash would be lost.
  EXPECT_NE(errors.find("std::runtime_error: no skin"), std::string::npos) << errors;
  EXPECT_NE(errors.find("THE-REPORT"), std::string::npos);
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace velmar

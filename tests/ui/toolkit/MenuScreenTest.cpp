/*
 * Checks how a menu screen sorts its entries, lays them out, reacts to taps and slides in and out,
 * without a window: draws go to a recording batch and touches are fed to the stage. The fixture
 * writes small language files and loads them before a screen is built, because back, save and OK
 * buttons are recognised by their translated labels. Tests that tap first let the slide-in finish,
 * since a tap is aimed at the actor's current position. The fake assets log sound numbers in
 * order, starting with the one from building the screen.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/Cell.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/Container.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Slider.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "ui/MenuEntry.h"
#include "ui/MenuScreen.h"
#include "ui/SliderEntry.h"
#include "ui/ToggleMenuEntry.h"
#include "ui/UiStyles.h"

namespace velmar {
namespace {

// The texts go into the XML unescaped, so they must not contain characters such as & or <. An
// empty list gives a well-formed file without any units. The stream closes on return, so the file
// is complete before anything loads it.
void writeLanguage(const std::filesystem::path& root, const std::string& code,
                   const std::vector<std::pair<std::string, std::string>>& texts) {
  std::filesystem::create_directories(root / "lang" / code);
  std::ofstream out(root / "lang" / code / ("velmar_lang_" + code + ".xml"));
  out << "<xliff><file><body>";
  for (const auto& [id, text] : texts) out << "<trans-unit id=\"" << id << "\"><source>" << text << "</source></trans-unit>";
  out << "</body></file></xliff>";
}

// The counter is captured as a pointer and must outlive the entry; with null the action does
// nothing.
std::shared_ptr<MenuEntry> entry(const std::string& label, int* runs = nullptr) {
  return std::make_shared<MenuEntry>(label, [runs] {
    if (runs) ++*runs;
  });
}

// The getter returns the same start value however far the slider is moved, and nullopt stands for
// a setting without a value. The setter's values are collected in set and the release callbacks
// counted in released; either may be null.
std::shared_ptr<SliderEntry> slider(const std::string& label, std::optional<float> value, float step = 0.125f,
                                    std::vector<float>* set = nullptr, int* released = nullptr) {
  return std::make_shared<SliderEntry>(
      label, 0.0f, 1.0f, step, [value] { return value; },
      [set](float v) {
        if (set) set->push_back(v);
      },
      [released] {
        if (released) ++*released;
      });
}

// Walks depth first, a parent before its children and children in their order, so an index into
// the result follows the order in which the rows were added. Subclasses of T match too, and a null
// actor gives an empty list. The pointers are borrowed and die with the actor tree.
template <class T>
std::vector<T*> findAll(fw::Actor* actor) {
  std::vector<T*> found;
  if (auto* t = dynamic_cast<T*>(actor)) found.push_back(t);
  if (auto* group = dynamic_cast<fw::Group*>(actor)) {
    for (const auto& child : group->getChildren()) {
      auto more = findAll<T>(child.get());
      found.insert(found.end(), more.begin(), more.end());
    }
  }
  return found;
}

// Members are built in the order declared, so the application exists before the assets and the
// game, and all of them exist before the constructor body writes the language files.
class MenuScreenTest : public testing::Test {
 protected:
  MenuScreenTest() {
    writeLanguage(app.internalRoot(), "en", {{"id_back", "Back"}, {"id_save", "Save"}, {"id_ok", "OK"}});
    // Portuguese leaves out id_ok on purpose: the language test needs one text that falls back to
    // English.
    writeLanguage(app.internalRoot(), "pt", {{"id_back", "Voltar"}, {"id_save", "Salvar"}});
    for (const char* other : {"id", "ms", "th", "pl", "es"}) writeLanguage(app.internalRoot(), other, {});
    // Must come after the last writeLanguage call, or the files would not be there to read.
    Assets::loadLanguage();
  }

  // The shared batch is passed in so that a test can inspect what the screen drew.
  std::unique_ptr<MenuScreen> screen(std::vector<std::shared_ptr<MenuEntry>> entries,
                                     std::vector<std::shared_ptr<MenuEntry>> bottom,
                                     std::optional<std::string> subtitle = std::nullopt) {
    return std::make_unique<MenuScreen>(game.getSettings(), "Options", std::move(subtitle), std::move(entries), std::move(bottom),
                                        8, batch);
  }
  // Taps the middle of an actor through the stage's input.
  static void tap(fw::Stage& stage, fw::Actor& actor) {
    const fw::Vector2 at = actor.localToStageCoordinates({actor.getWidth() / 2, actor.getHeight() / 2});
    // Touch input is in screen pixels, not stage units, so the point is converted and then cut to
    // whole pixels. Aiming at the middle leaves room for that loss.
    const fw::Vector2 screenAt = stage.stageToScreenCoordinates(at);
    // Down and up at the same point with the same pointer and button make a click rather than a
    // drag.
    stage.touchDown(static_cast<int>(screenAt.x), static_cast<int>(screenAt.y), 0, 0);
    stage.touchUp(static_cast<int>(screenAt.x), static_cast<int>(screenAt.y), 0, 0);
  }
  // 30 steps of 0.05 are 1.5 seconds of stage time, long enough for the panel's slide in or out to
  // end.
  static void settle(MenuScreen& s) {
    for (int i = 0; i < 30; ++i) s.getStage().act(0.05f);
  }

  // At 1280 x 720 a desktop stage has one unit per pixel, so the expected sizes below are also
  // pixel sizes.
  velmar::test::TestApplication app{fw::ApplicationType::Desktop, 1280, 720};
  velmar::test::ToolkitAssets assets;
  ClientGame game{ClientGame::StartupSteps{}};
  std::shared_ptr<fw::RecordingBatch> batch = std::make_shared<fw::RecordingBatch>(8000);
};

TEST_F(MenuScreenTest, BottomEntriesSortIntoBackButtonSlidersAndButtons) {
  // The labels differ in case from the language texts "Back" and "Save" to show that matching
  // ignores case. The sliders are listed on both sides of nothing but each other, yet end up apart
  // from the buttons because of their type.
  auto s = screen({entry("Sound")}, {entry("back"), slider("Music", 0.5f), slider("Effects", 0.25f), entry("SAVE")});
  ASSERT_NE(s->getBackEntry(), nullptr);
  EXPECT_EQ(s->getBackEntry()->getLabel(), "back");
  EXPECT_EQ(s->getSliderEntries().size(), 2u);
  ASSERT_EQ(s->getButtonEntries().size(), 1u);
  EXPECT_EQ(s->getButtonEntries()[0]->getLabel(), "SAVE");

  fw::Table& panel = s->getPanel();
  auto buttons = findAll<fw::TextButton>(panel.getCells().back()->getActor());
  ASSERT_EQ(buttons.size(), 1u);
  // "SAVE" is recognised as the save text and therefore gets the confirm look instead of the plain
  // one.
  EXPECT_EQ(buttons[0]->getStyle().up, UiStyles::confirmButtonUp);
  // The header holds the back button and the title.
  auto* header = panel.getCells()[0]->getActor<fw::Table>();
  EXPECT_EQ(header->getChildren().size(), 2u);
  EXPECT_EQ(panel.getCells()[0]->prefHeightValue(), 36);
  // The list: the entry, a gap of 4, then the two sliders.
  auto* pane = panel.getCells()[1]->getActor<fw::ScrollPane>();
  ASSERT_NE(pane, nullptr);
  auto* list = dynamic_cast<fw::Table*>(pane->getActor());
  ASSERT_EQ(list->getCells().size(), 4u);
  EXPECT_FALSE(list->getCells()[1]->hasActor());
  EXPECT_EQ(list->getCells()[1]->prefHeightValue(), 4);
  EXPECT_EQ(findAll<fw::Slider>(list).size(), 2u);
  // Nothing was tapped, so this single sound comes from building the screen.
  EXPECT_EQ(assets.sounds, std::vector<int>{1});
}

TEST_F(MenuScreenTest, BackIsMatchedInTheCurrentLanguageOnly) {
  auto plain = screen({}, {entry("OK")});
  EXPECT_EQ(plain->getBackEntry(), nullptr);
  auto* header = plain->getPanel().getCells()[0]->getActor<fw::Table>();
  EXPECT_EQ(header->getChildren().size(), 1u);
  EXPECT_EQ(findAll<fw::TextButton>(plain->getPanel().getCells().back()->getActor())[0]->getStyle().up,
            UiStyles::confirmButtonUp);

  // Set before the next screen is built, because the sorting happens with the language of that
  // moment.
  game.getSettings().setLanguage("pt");
  // In Portuguese the back text is "Voltar", so an entry labelled "Back" is an ordinary button
  // here.
  auto portuguese = screen({}, {entry("Back"), entry("OK")});
  EXPECT_EQ(portuguese->getBackEntry(), nullptr);
  ASSERT_EQ(portuguese->getButtonEntries().size(), 2u);
  // "OK" has no Portuguese text of its own: the English one counts.
  auto buttons = findAll<fw::TextButton>(portuguese->getPanel().getCells().back()->getActor());
  EXPECT_EQ(buttons[0]->getStyle().up, UiStyles::buttonUp);
  EXPECT_EQ(buttons[1]->getStyle().up, UiStyles::confirmButtonUp);
  EXPECT_NE(screen({}, {entry("VOLTAR")})->getBackEntry(), nullptr);
}

TEST_F(MenuScreenTest, SubtitleStripOnlyWithText) {
  // Two cells are the header and the list; without bottom buttons there is no third. A subtitle
  // strip goes between them at index 1, and an empty text counts as no subtitle.
  EXPECT_EQ(screen({}, {}, std::string(""))->getPanel().getCells().size(), 2u);
  EXPECT_EQ(screen({}, {}, std::nullopt)->getPanel().getCells().size(), 2u);
  auto withSubtitle = screen({}, {}, std::string("Audio"));
  ASSERT_EQ(withSubtitle->getPanel().getCells().size(), 3u);
  auto labels = findAll<fw::Label>(withSubtitle->getPanel().getCells()[1]->getActor());
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->getText(), "Audio");
  EXPECT_FLOAT_EQ(labels[0]->getFontScaleX(), 0.9f);
}

TEST_F(MenuScreenTest, SliderRowsReadTheirStartAndReportChanges) {
  std::vector<float> set;
  int released = 0;
  // A getter that throws must not stop the screen from being built: its row starts at 0%, just
  // like the one whose getter returns nullopt.
  auto throwing = std::make_shared<SliderEntry>(
      "Broken", 0.0f, 1.0f, 0.01f, []() -> std::optional<float> { throw std::runtime_error("no"); }, nullptr,
      nullptr);
  auto s = screen({}, {slider("None", std::nullopt), slider("Eighth", 0.125f, 0.125f, &set, &released), throwing});
  auto sliders = findAll<fw::Slider>(&s->getPanel());
  ASSERT_EQ(sliders.size(), 3u);
  // Relies on the slider sitting directly in its row's table with the percent label in the last
  // cell.
  auto percentOf = [](fw::Slider* sl) {
    auto* row = dynamic_cast<fw::Table*>(sl->getParent());
    return row->getCells().back()->getActor<fw::Label>()->getText();
  };
  EXPECT_EQ(percentOf(sliders[0]), "0%");
  // 0.125 is 12.5%, and the half is rounded up; rounding halves to even would give 12.
  EXPECT_EQ(percentOf(sliders[1]), "13%");
  EXPECT_EQ(percentOf(sliders[2]), "0%");
  // Putting the start value into the slider must not be reported as a change by the user.
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(UiStyles::sliderKnob->getMinWidth(), 20);

  sliders[1]->setValue(0.375f);
  EXPECT_EQ(percentOf(sliders[1]), "38%");
  // 0.375 is three steps of 0.125 and exact in binary, so snapping to the step leaves it unchanged
  // and the vectors can be compared exactly.
  EXPECT_EQ(set, std::vector<float>{0.375f});

  settle(*s);
  tap(s->getStage(), *sliders[1]);
  EXPECT_EQ(released, 1);
}

TEST_F(MenuScreenTest, ToggleEntryClickShowsTheEntrysNewState) {
  std::vector<bool> changes;
  auto toggle = std::make_shared<ToggleMenuEntry>("Show FPS", false, [&](bool on) { changes.push_back(on); });
  int plainRuns = 0;
  auto s = screen({toggle, entry("Resolution", &plainRuns)}, {});
  settle(*s);
  auto boxes = findAll<fw::ImageButton>(&s->getPanel());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(boxes[0]->isChecked());
  // The entry holds the state and the box follows it, so both are checked after the click.
  tap(s->getStage(), *boxes[0]);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(boxes[0]->isChecked());
  tap(s->getStage(), *boxes[0]);
  EXPECT_FALSE(boxes[0]->isChecked());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  auto buttons = findAll<fw::TextButton>(&s->getPanel());
  ASSERT_EQ(buttons.size(), 1u);
  tap(s->getStage(), *buttons[0]);
  EXPECT_EQ(plainRuns, 1);
  // 1 is from building, 4 from each of the two toggle taps and 3 from the plain button.
  EXPECT_EQ(assets.sounds, (std::vector<int>{1, 4, 4, 3}));
}

TEST_F(MenuScreenTest, BackSlidesOutOnceThenRunsItsAction) {
  int backRuns = 0;
  auto s = screen({}, {entry("Back", &backRuns)});
  settle(*s);
  const float restX = s->getContainer().getX();
  auto backButton = findAll<fw::ImageButton>(s->getPanel().getCells()[0]->getActor());
  ASSERT_EQ(backButton.size(), 1u);
  tap(s->getStage(), *backButton[0]);
  // A second tap while the panel is already leaving must not run the action twice.
  tap(s->getStage(), *backButton[0]);
  EXPECT_TRUE(s->isClosing());
  // The tap only starts the slide; the action waits for its end.
  EXPECT_EQ(backRuns, 0);
  settle(*s);
  EXPECT_EQ(backRuns, 1);
  // At rest outside, the panel's left edge is on the stage's right edge, so no part of it is
  // visible.
  EXPECT_FLOAT_EQ(s->getContainer().getX(), s->getStage().getWidth());
  EXPECT_GT(s->getContainer().getX(), restX);
  EXPECT_EQ(assets.sounds, (std::vector<int>{1, 3, 2, 3}));
}

// The options menu's Back shows another screen from inside the menu's own
// frame: the menu may not be freed while its stage is still acting.
TEST_F(MenuScreenTest, BackMayReplaceTheScreenItRunsIn) {
  bool replaced = false;
  auto back = std::make_shared<MenuEntry>("Back", [&] {
    game.setScreen(std::make_shared<MenuScreen>(game.getSettings(), "Main", std::nullopt, std::vector<std::shared_ptr<MenuEntry>>{},
                                                std::vector<std::shared_ptr<MenuEntry>>{}, 8, batch));
    replaced = true;
  });
  auto menu = std::make_shared<MenuScreen>(game.getSettings(), "Options", std::nullopt, std::vector<std::shared_ptr<MenuEntry>>{},
                                           std::vector<std::shared_ptr<MenuEntry>>{back}, 8, batch);
  // Taken before the move empties menu. It may be dereferenced only as long as the game still
  // holds the screen.
  MenuScreen* first = menu.get();
  game.setScreen(std::move(menu));
  for (int i = 0; i < 30; ++i) {
    app.frame(0.05f);
    game.render();
  }
  auto buttons = findAll<fw::ImageButton>(first->getPanel().getCells()[0]->getActor());
  ASSERT_EQ(buttons.size(), 1u);
  tap(first->getStage(), *buttons[0]);
  // Stops at the frame in which the action ran; from then on first is compared as an address and
  // not followed.
  for (int i = 0; i < 30 && !replaced; ++i) {
    app.frame(0.05f);
    game.render();
  }
  EXPECT_TRUE(replaced);
  EXPECT_NE(game.getScreen(), first);
  // One more frame runs on the new screen, after the old one has been given up.
  app.frame(0.05f);
  game.render();
}

// Entries show the next screen from the click itself (Resolution from the
// list, Save from the bottom row), while the menu's stage still handles the
// touch: the list's buttons sit in a scroll pane that has the touch too.
TEST_F(MenuScreenTest, AnEntryMayReplaceTheScreenFromItsClick) {
  for (bool inList : {true, false}) {
    SCOPED_TRACE(inList ? "list entry" : "bottom button");
    bool replaced = false;
    auto next = std::make_shared<MenuEntry>(inList ? "Resolution" : "Save", [&] {
      game.setScreen(std::make_shared<MenuScreen>(game.getSettings(), "Next", std::nullopt,
                                                  std::vector<std::shared_ptr<MenuEntry>>{},
                                                  std::vector<std::shared_ptr<MenuEntry>>{}, 8, batch));
      replaced = true;
    });
    std::vector<std::shared_ptr<MenuEntry>> list, bottom;
    (inList ? list : bottom).push_back(next);
    auto menu = std::make_shared<MenuScreen>(game.getSettings(), "Options", std::nullopt, list, bottom, 8, batch);
    // A shared pointer kept here would hold the menu alive and make the expired() check below
    // fail.
    std::weak_ptr<MenuScreen> first = menu;
    game.setScreen(std::move(menu));
    // Only the game holds the menu, as in the client.
    MenuScreen* shown = first.lock().get();
    settle(*shown);
    // In both rounds the menu has one entry, so this finds exactly the button under test, wherever
    // it sits.
    auto buttons = findAll<fw::TextButton>(&shown->getPanel());
    ASSERT_EQ(buttons.size(), 1u);
    tap(shown->getStage(), *buttons[0]);
    EXPECT_TRUE(replaced);
    EXPECT_NE(game.getScreen(), shown);
    // The old menu goes with the next frame.
    app.frame(0.05f);
    game.render();
    EXPECT_TRUE(first.expired());
  }
}

TEST_F(MenuScreenTest, SlidesInFromTheRightAndTurningRebuildsInPlace) {
  auto s = screen({std::make_shared<ToggleMenuEntry>("Sound", true, [](bool) {})}, {slider("Music", 0.5f)});
  // Before the first act the panel waits just past the right edge.
  EXPECT_EQ(s->getContainer().getX(), 1280);
  settle(*s);
  // The panel takes 60% of 1280, which is 768, and leaves 256 on each side.
  EXPECT_FLOAT_EQ(s->getContainer().getX(), (1280 - 768) / 2.0f);
  EXPECT_FLOAT_EQ(s->getContainer().getWidth(), 768);

  fw::Table* before = &s->getPanel();
  // Still landscape, so the panel is moved and resized but not rebuilt.
  s->resize(1000, 700);
  EXPECT_EQ(&s->getPanel(), before);
  // The window is small for a desktop: 1.18 units per pixel.
  EXPECT_FLOAT_EQ(s->getStage().getWidth(), 1180);
  // 60% of 1180 is 708, which puts the left edge at 236.
  EXPECT_FLOAT_EQ(s->getContainer().getX(), (1180 - 708) / 2.0f);

  // Turning to portrait changes the row measures, so the panel is built again. At 95% of the width
  // it leaves 2.5% on each side.
  s->resize(600, 1000);
  EXPECT_TRUE(s->isPortrait());
  EXPECT_NE(&s->getPanel(), before);
  // The rebuilt panel stands at its final place at once instead of sliding in a second time.
  EXPECT_FALSE(s->getContainer().hasActions());
  EXPECT_FLOAT_EQ(s->getContainer().getX(), s->getStage().getWidth() * 0.025f);
  EXPECT_EQ(s->getPanel().getCells()[0]->prefHeightValue(), 70);
  // The knob's size lives in the shared styles, so the screen built or rebuilt last decides it: 20
  // in landscape, 40 in portrait.
  EXPECT_EQ(UiStyles::sliderKnob->getMinWidth(), 40);
  // Toggle states are read afresh.
  EXPECT_TRUE(findAll<fw::ImageButton>(&s->getPanel())[0]->isChecked());
}

TEST_F(MenuScreenTest, RenderDrawsTheBackdropThenThePanel) {
  auto s = screen({entry("One")}, {});
  s->render(0.016f);
  ASSERT_FALSE(batch->draws().empty());
  const auto& first = batch->draws().front().info;
  EXPECT_EQ(first.texture, UiStyles::menuBackdrop.get());
  EXPECT_EQ(first.width, 1280);
  EXPECT_EQ(first.height, 720);
  EXPECT_GT(batch->draws().size(), 2u);
  // The screen was never handed to the game, so building or rendering it is enough for its stage
  // to receive input.
  EXPECT_EQ(app->getInput().getInputProcessor(), &s->getStage());
}

TEST(MenuScreenLayout, PanelSizeFromTheStage) {
  struct Case {
    float w, h;
    float panelW, panelH;
  };
  // At 500 x 300, 60% of the width would be 300, but the panel gets 320. At 300 x 200 that would
  // not fit, so 95% caps it at 285, and the height of 190 is likewise 95%. 1280 x 720 shows the
  // plain 60% and 90%; 600 x 1000 is portrait with 95% and 90%.
  const Case cases[] = {
      {500, 300, 320, 270}, {300, 200, 285, 190}, {1280, 720, 768, 648}, {600, 1000, 570, 900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const auto b = MenuScreenLayout::panelBounds(c.w, c.h);
    EXPECT_FLOAT_EQ(b.width, c.panelW);
    EXPECT_FLOAT_EQ(b.height, c.panelH);
    EXPECT_FLOAT_EQ(b.x, (c.w - c.panelW) / 2);
  }
  EXPECT_EQ(MenuScreenLayout::forStage(300, 500).toggleRowHeight, 60);
  EXPECT_EQ(MenuScreenLayout::forStage(500, 300).sliderWidth, 100);
}

}  // namespace
}  // namespace velmar

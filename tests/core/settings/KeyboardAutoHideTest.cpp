/*
 * Checks that a touch outside a text field hides the on-screen keyboard and clears the stage's
 * keyboard focus, while a touch on a field leaves both alone. The fixture lays out actors at known
 * places on a stage and records the visibility requests that reach the input's hook. A test
 * installs the behaviour on the stage, sends touches in stage coordinates, then looks at the focus
 * and the recorded requests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestApplication.h"
#include "core/KeyboardAutoHide.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Actor.h"
#include "framework/scene/Group.h"
#include "framework/scene/Stage.h"
#include "framework/graphics/FreeTypeFontGenerator.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextArea.h"
#include "framework/scene/TextField.h"

namespace velmar {
namespace {

// Stands in for the toolkit's text field: a group, so it can hold a child.
class FakeTextField : public fw::Group {};

// Answers false for the plain actor inside the field, so a touch on that child keeps the keyboard
// only if the actor's parents are considered too.
bool isFakeTextField(const fw::Actor& actor) { return dynamic_cast<const FakeTextField*>(&actor) != nullptr; }

// Members are built in the order they are declared, so viewport_ has to stay above stage_, which
// takes it.
class KeyboardAutoHideTest : public ::testing::Test {
 protected:
  KeyboardAutoHideTest() {
    // The same size as the application's screen, which lets touch() convert heights with 600 -
    // yUp.
    viewport_->update(800, 600, true);
    fw::Input& input = app_->getInput();
    input.setHasOnscreenKeyboard(true);
    input.setOnscreenKeyboardVisible(true);
    // Set after the keyboard was made visible, so that this first request is not recorded in
    // shown_.
    input.setOnscreenKeyboardHook([this](bool visible) { shown_.push_back(visible); });
    // A table on the left holding a text field with a child; a plain actor on the right.
    table_->setBounds(0, 0, 400, 600);
    field_->setBounds(50, 50, 200, 100);
    // Relative to the field: on the stage the child starts at 50 + 10 = 60 in both directions.
    fieldChild_->setBounds(10, 10, 50, 50);
    plain_->setBounds(500, 0, 300, 300);
    field_->addActor(fieldChild_);
    table_->addActor(field_);
    stage_.addActor(table_);
    stage_.addActor(plain_);
    stage_.setKeyboardFocus(field_.get());
  }

  // Screen coordinates are y-down; the stage's are y-up.
  void touch(int x, int yUp) {
    // A stage height of 100 becomes 600 - 100 = 500 on the screen.
    stage_.touchDown(x, 600 - yUp, 0, 0);
    stage_.touchUp(x, 600 - yUp, 0, 0);
  }

  test::TestApplication app_{fw::ApplicationType::iOS, 800, 600};
  std::shared_ptr<fw::ScreenViewport> viewport_ = std::make_shared<fw::ScreenViewport>();
  fw::Stage stage_{viewport_, std::make_shared<fw::RecordingBatch>()};
  std::shared_ptr<fw::Table> table_ = std::make_shared<fw::Table>();
  std::shared_ptr<FakeTextField> field_ = std::make_shared<FakeTextField>();
  std::shared_ptr<fw::Actor> fieldChild_ = std::make_shared<fw::Actor>();
  std::shared_ptr<fw::Actor> plain_ = std::make_shared<fw::Actor>();
  std::vector<bool> shown_;
};

TEST_F(KeyboardAutoHideTest, TouchOnATextFieldKeepsTheKeyboard) {
  KeyboardAutoHide::install(&stage_, isFakeTextField);
  touch(100, 100);  // the field itself
  touch(65, 65);    // a child inside the field
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(stage_.getKeyboardFocus(), field_.get());
  EXPECT_TRUE(app_->getInput().isOnscreenKeyboardVisible());
}

TEST_F(KeyboardAutoHideTest, TouchElsewhereHidesItAndClearsTheFocus) {
  KeyboardAutoHide::install(&stage_, isFakeTextField);
  // The table ends at x 400 and plain_ at height 300, so (600, 500) hits neither; (600, 100) is
  // inside plain_; (300, 400) is in the table but right of and above the field.
  struct Row {
    const char* what;
    int x, y;
  } rows[] = {{"an empty part of the stage", 600, 500}, {"another actor", 600, 100}, {"the table around the field", 300, 400}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The previous row's touch took the focus away, so it is given back before the next one.
    stage_.setKeyboardFocus(field_.get());
    shown_.clear();
    touch(r.x, r.y);
    EXPECT_EQ(stage_.getKeyboardFocus(), nullptr);
    // One hide request per touch, even though an earlier row has already hidden the keyboard.
    EXPECT_EQ(shown_, std::vector<bool>{false});
  }
}

TEST_F(KeyboardAutoHideTest, TheTouchGoesOnToTheActorsUnderIt) {
  struct Counting : fw::InputListener {
    bool touchDown(fw::InputEvent&, float, float, int, int) override {
      ++downs;
      return true;
    }
    int downs = 0;
  };
  auto counting = std::make_shared<Counting>();
  plain_->addListener(counting);
  KeyboardAutoHide::install(&stage_, isFakeTextField);
  touch(600, 100);
  EXPECT_EQ(counting->downs, 1);
  KeyboardAutoHide::install(nullptr);
}

TEST_F(KeyboardAutoHideTest, WithoutATestTheFrameworksTextFieldsAndAreasCount) {
  // Real text fields need a font in their style, so this test depends on the font file being
  // installed at this path.
  fw::FreeTypeFontGenerator generator(app_->getFiles().absolute("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  fw::TextFieldStyle style;
  style.font = generator.generateFont({});
  auto field = std::make_shared<fw::TextField>("", style);
  auto area = std::make_shared<fw::TextArea>("", style);
  // The field covers heights 400 to 440 and the area 500 to 560, so the touches at 420 and 530
  // land inside them.
  field->setBounds(500, 400, 200, 40);
  area->setBounds(500, 500, 200, 60);
  stage_.addActor(field);
  stage_.addActor(area);
  KeyboardAutoHide::install(&stage_);
  stage_.setKeyboardFocus(field.get());
  touch(550, 420);
  touch(550, 530);
  // The fields themselves ask for the keyboard; nothing hides it.
  EXPECT_EQ(std::count(shown_.begin(), shown_.end(), false), 0);
  touch(600, 100);
  ASSERT_FALSE(shown_.empty());
  EXPECT_FALSE(shown_.back());
  EXPECT_EQ(stage_.getKeyboardFocus(), nullptr);
}

}  // namespace
}  // namespace velmar

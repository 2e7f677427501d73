/*
 * Checks that opening the settings panel leaves stored volumes alone when they fall between its
 * slider steps. The test saves two such volumes, opens the panel, and then walks the stage to find
 * the sliders and the percent labels beside them. It compares what is shown, what the settings
 * hold and what is stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "core/AudioManager.h"
#include "core/ConfigManager.h"
#include "framework/core/Preferences.h"
#include "framework/scene/Group.h"
#include "framework/scene/Label.h"
#include "framework/scene/Slider.h"
#include "framework/scene/Table.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::test {
namespace {

// Walks depth first and keeps the order of the children, which is why the test can expect the
// effects slider first and the music slider second.
void collectSliders(const fw::Actor& actor, std::vector<fw::Slider*>& out) {
  const auto* group = dynamic_cast<const fw::Group*>(&actor);
  if (group == nullptr) return;
  for (const auto& child : group->getChildren()) {
    if (auto* slider = dynamic_cast<fw::Slider*>(child.get())) out.push_back(slider);
    collectSliders(*child, out);
  }
}

// The percent label beside a slider in its row.
const fw::Label* percentBeside(const fw::Slider& slider) {
  const auto* row = dynamic_cast<const fw::Group*>(slider.getParent());
  if (row == nullptr) return nullptr;
  // The last label in the row wins, so an earlier one, such as a title, is passed over.
  const fw::Label* last = nullptr;
  for (const auto& child : row->getChildren()) {
    if (const auto* label = dynamic_cast<const fw::Label*>(child.get())) last = label;
  }
  return last;
}

// Volumes set in steps of 0.01 in the main menu's options, opened in the
// game's settings panel whose sliders go in steps of 0.05.
TEST(GameOptionsVolumes, OpeningTheSettingsNeitherShowsNorSavesAnotherVolume) {
  HudFixture fixture;
  AudioManager::resetForTesting(1);
  // Neither value is a multiple of 0.05: snapping would turn 0.37 into 0.35 and 0.08 into 0.10.
  fixture.settings.setSfxVolume(0.37f);
  fixture.settings.setMusicVolume(0.08f);
  // Saved first, so that the stored text already holds these volumes and any later difference
  // comes from opening the panel.
  ConfigManager::save(fixture.settings);
  auto stored = [&] {
    return fixture.app->getPreferences(ConfigManager::kPreferencesName).getString(ConfigManager::kSettingsKey);
  };
  const std::string before = stored();

  fixture.makeHud().openSettingsPanel();
  fixture.act(0.5f);
  std::vector<fw::Slider*> sliders;
  collectSliders(*fixture.stage().getRoot(), sliders);
  // Stops here when sliders are missing, since the loop below indexes the first two.
  ASSERT_GE(sliders.size(), 2u);
  const float expected[] = {0.37f, 0.08f};
  const char* shown[] = {"37%", "8%"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(shown[i]);
    EXPECT_FLOAT_EQ(sliders[i]->getValue(), expected[i]);
    const fw::Label* percent = percentBeside(*sliders[i]);
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->getText(), shown[i]);
  }
  EXPECT_FLOAT_EQ(fixture.settings.getSfxVolume(), 0.37f);
  EXPECT_FLOAT_EQ(fixture.settings.getMusicVolume(), 0.08f);
  EXPECT_EQ(stored(), before);
  GameMenuOverlay::clear();
  AudioManager::resetForTesting(1);
}

}  // namespace
}  // namespace velmar::test

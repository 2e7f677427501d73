/*
 * Checks the list of key actions and the bindings kept on top of it. A binding is stored in a
 * preferences store under the action's name, and an action with nothing stored falls back to its
 * default key. The tests go in through KeyBindings and look at the store, or the other way round,
 * so both sides have to agree on entry names and values. Key presses are fed to the application's
 * input to see which actions they trigger.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "framework/core/Keys.h"

namespace velmar::test {
namespace {

class KeyBindingsTest : public SettingsFixture {
 protected:
  fw::Preferences& keyPrefs() { return fw::Application::current().getPreferences(KeyBindings::kPreferencesName); }
};

// The rows stand in the order of KeyAction::values(), because the loop compares by index. The
// names matter beyond display: bindings are stored under them, so a renamed action would no longer
// find a key saved under its old name.
TEST(KeyAction, MembersLabelsAndDefaults) {
  struct Row {
    KeyAction action;
    const char* name;
    const char* label;
    int key;
  } rows[] = {
      {KeyAction::CHAT, "CHAT", "Chat", 66},
      {KeyAction::USE_SKILL_1, "USE_SKILL_1", "Use Skill Attack", 45},
      {KeyAction::USE_SKILL_2, "USE_SKILL_2", "Use Skill Defense", 33},
      {KeyAction::OPEN_MINIMAP, "OPEN_MINIMAP", "Minimap", 41},
      {KeyAction::OPEN_CHARACTER_INFO, "OPEN_CHARACTER_INFO", "Character Info", 31},
      {KeyAction::OPEN_QUESTS, "OPEN_QUESTS", "Quest Log", 40},
      {KeyAction::USE_INV_1, "USE_INV_1", "Inv Slot 1", 8},
      {KeyAction::USE_INV_2, "USE_INV_2", "Inv Slot 2", 9},
      {KeyAction::USE_INV_3, "USE_INV_3", "Inv Slot 3", 10},
      {KeyAction::USE_INV_4, "USE_INV_4", "Inv Slot 4", 11},
      {KeyAction::USE_INV_5, "USE_INV_5", "Inv Slot 5", 12},
      {KeyAction::USE_INV_6, "USE_INV_6", "Inv Slot 6", 13},
      {KeyAction::USE_INV_7, "USE_INV_7", "Inv Slot 7", 14},
      {KeyAction::USE_INV_8, "USE_INV_8", "Inv Slot 8", 15},
      {KeyAction::USE_INV_9, "USE_INV_9", "Inv Slot 9", 16},
  };
  // Stops the test on a mismatch, since the loop below would otherwise read past the end of
  // values().
  ASSERT_EQ(KeyAction::values().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(KeyAction::values()[i], r.action);
    EXPECT_EQ(r.action.name(), r.name);
    EXPECT_EQ(r.action.getLabel(), r.label);
    EXPECT_EQ(r.action.getDefaultKey(), r.key);
  }
}

TEST_F(KeyBindingsTest, EmptyStoreGivesDefaults) {
  EXPECT_EQ(KeyBindings::getKey(KeyAction::USE_SKILL_1), 45);
  EXPECT_EQ(KeyBindings::getKeyName(KeyAction::USE_SKILL_1), fw::Keys::toString(fw::Keys::Q));
  EXPECT_EQ(KeyBindings::getKey(KeyAction::USE_INV_1), fw::Keys::NUM_1);
  EXPECT_TRUE(keyPrefs().keys().empty());  // reading writes nothing
}

TEST_F(KeyBindingsTest, ARebindIsStoredAndReadAfterARestart) {
  KeyBindings::setKey(KeyAction::CHAT, 62);
  EXPECT_EQ(KeyBindings::getKey(KeyAction::CHAT), 62);
  // The fallback 0 differs from 62, so a missing entry cannot pass for a stored one.
  EXPECT_EQ(keyPrefs().getInteger("CHAT", 0), 62);
  // A new process: the store read back from its file, the bindings loaded again.
  keyPrefs().reload();
  // Without this, the next getKey could answer from bindings still in memory and prove nothing
  // about the file.
  KeyBindings::unload();
  EXPECT_EQ(KeyBindings::getKey(KeyAction::CHAT), 62);
  EXPECT_EQ(KeyBindings::getKey(KeyAction::OPEN_QUESTS), 40);
}

TEST_F(KeyBindingsTest, StoredValuesAreUsedAsTheyAre) {
  // Neither number is checked against a range or replaced by the defaults, 41 and 33.
  keyPrefs().putInteger("OPEN_MINIMAP", 9999);
  keyPrefs().putInteger("USE_SKILL_2", -7);
  EXPECT_EQ(KeyBindings::getKey(KeyAction::OPEN_MINIMAP), 9999);
  EXPECT_EQ(KeyBindings::getKey(KeyAction::USE_SKILL_2), -7);
  EXPECT_EQ(KeyBindings::getKeyName(KeyAction::OPEN_MINIMAP), fw::Keys::toString(9999));
}

TEST_F(KeyBindingsTest, ResetWritesEveryDefault) {
  // Moves one action off its default of 10, so that the reset has something to undo.
  KeyBindings::setKey(KeyAction::USE_INV_3, fw::Keys::F3);
  KeyBindings::resetDefaults();
  keyPrefs().reload();
  // After a reset the store has an entry for each action, also for those that were never rebound.
  ASSERT_EQ(keyPrefs().keys().size(), KeyAction::kCount);
  for (KeyAction action : KeyAction::values()) {
    // No default is -1, so an entry that was not written fails here.
    EXPECT_EQ(keyPrefs().getInteger(action.name(), -1), action.getDefaultKey()) << action.name();
    EXPECT_EQ(KeyBindings::getKey(action), action.getDefaultKey());
  }
}

TEST_F(KeyBindingsTest, JustPressedFollowsTheBinding) {
  fw::Input& input = app_->getInput();
  input.keyDown(fw::Keys::Q);
  EXPECT_TRUE(KeyBindings::isJustPressed(KeyAction::USE_SKILL_1));
  EXPECT_FALSE(KeyBindings::isJustPressed(KeyAction::USE_SKILL_2));
  // Q is still held down, but the press counts as new only until the frame ends.
  input.endFrame();
  EXPECT_FALSE(KeyBindings::isJustPressed(KeyAction::USE_SKILL_1));
  // Releases Q so that the keyDown after the rebind is a fresh press and could trigger the action
  // if the old key still counted.
  input.keyUp(fw::Keys::Q);
  KeyBindings::setKey(KeyAction::USE_SKILL_1, fw::Keys::F1);
  input.keyDown(fw::Keys::Q);
  EXPECT_FALSE(KeyBindings::isJustPressed(KeyAction::USE_SKILL_1));
  input.keyDown(fw::Keys::F1);
  EXPECT_TRUE(KeyBindings::isJustPressed(KeyAction::USE_SKILL_1));
}

TEST_F(KeyBindingsTest, AKeyBoundTwiceTriggersBothAndEachKnowsTheOther) {
  EXPECT_TRUE(KeyBindings::othersOnKey(KeyAction::USE_SKILL_1).empty()) << "the defaults share no key";
  // Q is already the default of USE_SKILL_1, so three actions share it after these two calls.
  KeyBindings::setKey(KeyAction::OPEN_CHARACTER_INFO, fw::Keys::Q);
  KeyBindings::setKey(KeyAction::USE_INV_9, fw::Keys::Q);
  using Actions = std::vector<KeyAction>;
  // The lists leave out the action asked about and follow the order of KeyAction::values().
  EXPECT_EQ(KeyBindings::othersOnKey(KeyAction::USE_SKILL_1), (Actions{KeyAction::OPEN_CHARACTER_INFO, KeyAction::USE_INV_9}));
  EXPECT_EQ(KeyBindings::othersOnKey(KeyAction::OPEN_CHARACTER_INFO), (Actions{KeyAction::USE_SKILL_1, KeyAction::USE_INV_9}));
  EXPECT_TRUE(KeyBindings::othersOnKey(KeyAction::OPEN_QUESTS).empty());
  app_->getInput().keyDown(fw::Keys::Q);
  EXPECT_TRUE(KeyBindings::isJustPressed(KeyAction::USE_SKILL_1));
  EXPECT_TRUE(KeyBindings::isJustPressed(KeyAction::OPEN_CHARACTER_INFO));
  EXPECT_FALSE(KeyBindings::isJustPressed(KeyAction::OPEN_MINIMAP));
}

}  // namespace
}  // namespace velmar::test

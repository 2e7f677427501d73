/*
 * One freshly created character goes in through the view and is read back from the settings object
 * it wraps, which both share.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "core/ClientSettings.h"
#include "net/game/ClientSettingsGameView.h"

namespace velmar {
namespace {

TEST(ClientSettingsGameViewTest, CreatedCharacterIsCapitalisedAndSaved) {
  test::TestApplication app;
  ClientSettings settings;
  ClientSettingsGameView view(settings);
  CreatedCharacter created{"102", "newbie", "", 3, 1, "0", "wizard", "male", "never"};
  view.addSavedCharacterAndSave(created);
  auto saved = settings.getSavedCharacters();
  ASSERT_EQ(saved.size(), 1u);
  // Only the first letter of the name changes, newbie to Newbie; the other eight fields come back
  // as given.
  EXPECT_EQ(saved[0], SavedCharacter("102", "Newbie", "", 3, 1, "0", "wizard", "male", "never"));
  EXPECT_EQ(view.getClientRevision(), 22);
  EXPECT_EQ(view.getProtocolVersion(), 17);
  EXPECT_EQ(view.getCreateRequestPairCount(), 14);
  view.setCreatingCharacter(true);
  EXPECT_TRUE(settings.isCreatingCharacter());
}

}  // namespace
}  // namespace velmar

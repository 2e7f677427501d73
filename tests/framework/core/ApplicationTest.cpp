/*
 * Drives an application through a test harness to check its preference stores, which are kept one
 * per name, and the frame figures that each frame(delta) call advances.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestApplication.h"
#include "framework/core/Application.h"

namespace {

TEST(Application, PreferencesAreOneStorePerNameOutsideTheGameDataFolder) {
  velmar::test::TestApplication app;
  fw::Preferences& settings = app->getPreferences("velmar.settings");
  EXPECT_EQ(&settings, &app->getPreferences("velmar.settings"));
  EXPECT_NE(&settings, &app->getPreferences("velmar.keys"));
  settings.putString("language", "pt");
  settings.flush();
  // Clearing the downloaded data removes the "VELMAR" folder; the settings stay.
  std::filesystem::create_directories(app.localRoot() / "VELMAR" / "pack1");
  std::filesystem::remove_all(app.localRoot() / "VELMAR");
  // A second Preferences object reads the file directly, so the value must come from disk and not
  // from the store the application holds. That is why flush() has to come first.
  EXPECT_EQ(fw::Preferences("velmar.settings", app.localRoot() / "preferences" / "velmar.settings.xml")
                .getString("language"),
            "pt");
}

TEST(Application, FrameDeltaCounterAndFramesPerSecond) {
  velmar::test::TestApplication app;
  EXPECT_EQ(app->getFramesPerSecond(), 0);
  // 59 frames of 1/60 s fall short of a second, so the rate still reads 0; the 60th completes it.
  for (int i = 0; i < 59; ++i) app.frame(1.0f / 60.0f);
  EXPECT_EQ(app->getFramesPerSecond(), 0) << "counted once a second has passed";
  app.frame(1.0f / 60.0f);
  EXPECT_EQ(app->getFramesPerSecond(), 60);
  EXPECT_EQ(app->getFrameId(), 60);
  app.frame(0.25f);
  EXPECT_FLOAT_EQ(app->getDeltaTime(), 0.25f);
}

}  // namespace

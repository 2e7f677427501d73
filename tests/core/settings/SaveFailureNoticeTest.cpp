/*
 * Checks that a failed save of the settings or the key bindings is logged and brought to the
 * player's attention once. The fixture lets one SaveFailureNotice watch both stores and collects
 * what it would show in a list. A test swaps in a writer whose file-system calls fail, saves, and
 * compares the text key and the folder shown.
 */
#include <cerrno>
#include <filesystem>
#include <vector>

#include "FailingFileSystemCalls.h"
#include "SettingsFixture.h"
#include "core/SaveFailureNotice.h"
#include "core/StorageFailureText.h"
#include "framework/core/AtomicFileWriter.h"
#include "framework/core/Log.h"

namespace velmar::test {
namespace {

struct Shown {
  std::string key;
  std::filesystem::path folder;
};

class SaveFailureNoticeTest : public SettingsFixture {
 protected:
  SaveFailureNoticeTest() {
    notice->watch(prefs());
    notice->watch(keyBindingsStore());
  }
  fw::Preferences& keyBindingsStore() {
    return fw::Application::current().getPreferences(KeyBindings::kPreferencesName);
  }
  // Both writers share one calls object, so a limit or failure set on it hits either store.
  void breakBothStores(std::shared_ptr<FailingFileSystemCalls> calls) {
    prefs().setWriter(fw::AtomicFileWriter(calls));
    keyBindingsStore().setWriter(fw::AtomicFileWriter(calls));
  }
  std::filesystem::path storeFolder() const {
    return fw::Application::current().getFiles().localRoot() / "preferences";
  }

  // Declared before notice, whose callback appends to it, so that it is destroyed after it.
  std::vector<Shown> shown;
  std::shared_ptr<SaveFailureNotice> notice = std::make_shared<SaveFailureNotice>(
      [this](const std::string& key, const std::filesystem::path& folder) { shown.push_back({key, folder}); });
};

TEST_F(SaveFailureNoticeTest, FailedSettingsAndKeyBindingSavesAreLoggedEachTimeAndShownOnce) {
  auto calls = std::make_shared<FailingFileSystemCalls>();
  calls->limitRoom(0);
  breakBothStores(calls);
  auto settings = newSettings();
  fw::ScopedLogCapture log;
  // Three saves fail, in two different stores, yet a single notice is expected below.
  ConfigManager::save(*settings);
  KeyBindings::setKey(KeyAction::CHAT, 62);
  ConfigManager::save(*settings);
  EXPECT_TRUE(log.contains("ConfigManager", "Error writing to cache"));
  EXPECT_TRUE(log.contains("KeyBindings", "Failed to save key bindings"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].key, StorageFailureText::kDiskFullKey);
  EXPECT_EQ(shown[0].folder, storeFolder());
  EXPECT_EQ(KeyBindings::getKey(KeyAction::CHAT), 62) << "the binding holds for this run";
}

TEST_F(SaveFailureNoticeTest, AStoreThatRefusesWritesIsShownAsNotWritable) {
  auto calls = std::make_shared<FailingFileSystemCalls>();
  // EROFS is the error for a read-only file system, which must be told apart from a full disk.
  calls->failCall("open", EROFS);
  breakBothStores(calls);
  KeyBindings::setKey(KeyAction::CHAT, 62);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].key, StorageFailureText::kNotWritableKey);
}

TEST_F(SaveFailureNoticeTest, GoodSavesShowNothingAndAStoreOutlivingTheNoticeReportsToNobody) {
  auto settings = newSettings();
  ConfigManager::save(*settings);
  EXPECT_TRUE(shown.empty());
  auto calls = std::make_shared<FailingFileSystemCalls>();
  calls->limitRoom(0);
  breakBothStores(calls);
  // The stores must not keep the notice alive or call it once it is gone. It is dropped before the
  // failing save, so a report would show up in the list.
  notice.reset();
  ConfigManager::save(*settings);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace velmar::test

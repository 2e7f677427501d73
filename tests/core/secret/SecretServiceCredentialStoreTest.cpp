/*
 * Checks the Secret Service credential store with a service running and without one, both directly
 * and through the saved passwords of ClientSettings. The first group is skipped unless the
 * environment says a service was started; the second expects every store call to answer
 * Unavailable. Passwords move to and from the store in the background, so the settings tests wait
 * for idle before they look at results. The scramble key is shared by the whole process, so tests
 * that change it put the default back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestApplication.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "core/SavedPasswords.h"
#include "core/SecretServiceCredentialStore.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"

namespace velmar {
namespace {

// Given both to the settings and to ClientUtils, so that the two work with the same key.
constexpr const char* kKey = "QWERTYUIOPASDF";

// Only the exact value "1" counts; an unset variable or any other text means no service. The null
// check comes first because a string must not be built from a null pointer.
bool serviceStarted() {
  const char* flag = std::getenv("VELMAR_SECRET_SERVICE");
  return flag != nullptr && std::string(flag) == "1";
}

// The machine identifier source answers nothing, so the settings do not depend on the machine that
// runs the test.
std::unique_ptr<ClientSettings> settingsWith(std::shared_ptr<CredentialStore> store) {
  auto s = std::make_unique<ClientSettings>(ClientConfig{kKey, "127.0.0.1"});
  s->setMachineIdSource([] { return std::optional<std::string>(); });
  s->setCredentialStore(std::move(store));
  return s;
}

class SecretService : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, so the body can rely on a service and on the
  // test key.
  void SetUp() override {
    if (!serviceStarted()) {
      GTEST_SKIP() << "no Secret Service could be started (run through run-with-secret-service.sh with "
                      "dbus-run-session and gnome-keyring-daemon installed)";
    }
    ClientUtils::setScrambleKey(kKey);
  }
  // Runs after a skipped SetUp too, where it just sets the default key again.
  void TearDown() override { ClientUtils::setScrambleKey(ClientConfig::defaults().scrambleKey); }
  SecretServiceCredentialStore store_;
};

TEST_F(SecretService, PutGetErase) {
  CredentialKey key{"arya", 3};
  std::string found;
  EXPECT_EQ(store_.get(key, found), CredentialStore::Result::NotFound);
  // The accented letters check that text beyond ASCII comes back byte for byte.
  ASSERT_EQ(store_.put(key, "hunter2 ção"), CredentialStore::Result::Ok);
  ASSERT_EQ(store_.get(key, found), CredentialStore::Result::Ok);
  EXPECT_EQ(found, "hunter2 ção");
  // Another world is another entry; a second put replaces.
  EXPECT_EQ(store_.get(CredentialKey{"arya", 4}, found), CredentialStore::Result::NotFound);
  ASSERT_EQ(store_.put(key, "second"), CredentialStore::Result::Ok);
  ASSERT_EQ(store_.get(key, found), CredentialStore::Result::Ok);
  EXPECT_EQ(found, "second");
  EXPECT_EQ(store_.erase(key), CredentialStore::Result::Ok);
  EXPECT_EQ(store_.get(key, found), CredentialStore::Result::NotFound);
  // Erasing an absent entry is Ok as well, so Ok means that the entry is gone, not that there was
  // one.
  EXPECT_EQ(store_.erase(key), CredentialStore::Result::Ok);
}

TEST_F(SecretService, SavedCharacterPasswordSurvivesARestart) {
  test::TestApplication app(fw::ApplicationType::iOS);
  auto store = std::make_shared<SecretServiceCredentialStore>();
  auto s = settingsWith(store);
  s->addSavedCharacter(
      SavedCharacter("1.6", "Élodie", ClientUtils::encodeStoredPassword("s3cret"), 2, 5, "0", "", "", "always"));
  std::string document = fw::Application::current().getPreferences(ConfigManager::kPreferencesName).getString(
      ConfigManager::kSettingsKey);
  // The saved document keeps an empty password; the real one goes to the credential store.
  EXPECT_NE(document.find("password=\"\""), std::string::npos);
  // The password must have reached the service before the second settings object asks for it.
  ASSERT_TRUE(s->getSavedPasswords()->waitIdle(std::chrono::seconds(20)));

  // New settings with a new store stand for the restarted client. They share nothing in memory
  // with the first pair, so the password can come back only by way of the service.
  auto next = settingsWith(std::make_shared<SecretServiceCredentialStore>());
  ConfigManager::load(*next);
  // load returns before the passwords are fetched; without this wait the character could still
  // have an empty one.
  ASSERT_TRUE(next->getSavedPasswords()->waitIdle(std::chrono::seconds(20)));
  ASSERT_EQ(next->getSavedCharacters().size(), 1u);
  EXPECT_EQ(ClientUtils::decodeStoredPassword(next->getSavedCharacters()[0].getPassword()), "s3cret");
  // The service outlives the test, so the entry is removed to leave nothing for the next run.
  store->erase(SavedPasswords::keyOf("Élodie", 2));
}

TEST(NoSecretService, EveryCallAnswersUnavailableAtOnce) {
  SecretServiceCredentialStore store;
  auto start = std::chrono::steady_clock::now();
  std::string found;
  EXPECT_EQ(store.put(CredentialKey{"arya", 1}, "x"), CredentialStore::Result::Unavailable);
  EXPECT_EQ(store.get(CredentialKey{"arya", 1}, found), CredentialStore::Result::Unavailable);
  EXPECT_EQ(store.erase(CredentialKey{"arya", 1}), CredentialStore::Result::Unavailable);
  // One generous limit covers the three calls together: it catches a call that hangs, not one that
  // is a little slow.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// The client library is opened on the first call; without it, or with a
// library of that name that lacks the calls, the store answers as one with
// no service on the bus.
TEST(NoSecretService, WithoutTheClientLibraryEveryCallAnswersUnavailable) {
  // The first name fails when the library is opened, the second when its functions are looked up.
  // Both must end in the same answer and the same log message.
  const std::vector<std::vector<const char*>> libraries = {{"libvelmar-no-such-library.so.0"}, {"libz.so.1"}};
  for (const auto& names : libraries) {
    SCOPED_TRACE(names.front());
    fw::ScopedLogCapture log;
    SecretServiceCredentialStore store(names);
    // A preset text shows that a failed get leaves the caller's string alone.
    std::string found = "untouched";
    EXPECT_EQ(store.put(CredentialKey{"arya", 1}, "x"), CredentialStore::Result::Unavailable);
    EXPECT_EQ(store.get(CredentialKey{"arya", 1}, found), CredentialStore::Result::Unavailable);
    EXPECT_EQ(store.erase(CredentialKey{"arya", 1}), CredentialStore::Result::Unavailable);
    EXPECT_EQ(found, "untouched");
    // Tried once, not at every call.
    EXPECT_EQ(log.count("ConfigManager", "Secret Service client not loaded"), 1u);
  }
}

TEST(NoSecretService, PasswordsAreForTheSessionOnly) {
  test::TestApplication app(fw::ApplicationType::iOS);
  // There is no fixture here, so the test sets the key itself and restores it at the end.
  ClientUtils::setScrambleKey(kKey);
  fw::ScopedLogCapture log;
  auto s = settingsWith(std::make_shared<SecretServiceCredentialStore>());
  s->addSavedCharacter(SavedCharacter("1.6", "Arya", ClientUtils::encodeStoredPassword("pw"), 1, 1, "0", "", "", "always"));
  std::string document = fw::Application::current().getPreferences(ConfigManager::kPreferencesName).getString(
      ConfigManager::kSettingsKey);
  // Having no store is no reason to write the password to the document: it stays empty there, as
  // it does with a service.
  EXPECT_NE(document.find("password=\"\""), std::string::npos);
  ASSERT_TRUE(s->getSavedPasswords()->waitIdle(std::chrono::seconds(20)));
  // The message comes from the background work, so it is counted after the wait.
  EXPECT_EQ(log.count("ConfigManager", "No credential store answered"), 1u);
  ClientUtils::setScrambleKey(ClientConfig::defaults().scrambleKey);
}

}  // namespace
}  // namespace velmar

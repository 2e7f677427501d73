/*
 * Checks where a saved character's password is kept. The entry in memory has an encoded form, the
 * credential store has the plain text under a key made from name and world, and the settings
 * document has an empty attribute unless an older password could not be moved out of it. Store
 * calls are answered in the background, so a test calls settle() before it looks at their results.
 * HeldStoreTest uses a store that withholds its answers, to check what happens between a request
 * and its reply.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "BlockingCredentialStore.h"
#include "SettingsFixture.h"
#include "core/SavedPasswords.h"
#include "framework/core/Log.h"
#include "framework/core/XmlReader.h"

namespace velmar::test {
namespace {

// Saved passwords live in the credential store; the settings document keeps
// its "password" attribute, written empty.
class SavedPasswordsTest : public SettingsFixture {
 protected:
  // An empty password stays empty instead of being encoded, because an empty field stands for no
  // password.
  SavedCharacter character(const std::string& name, int world, const std::string& password) {
    return SavedCharacter("1.6", name, password.empty() ? "" : ClientUtils::encodeStoredPassword(password), world, 1,
                          "0", "warrior", "male", "always");
  }
  // Reads the stored document rather than the settings in memory, with one element per character
  // in document order. A document must have been stored before.
  std::vector<std::string> documentPasswords() {
    std::vector<std::string> out;
    auto root = fw::XmlReader::parse(*storedDocument());
    for (fw::XmlElement* c : root->getChildByName("savedCharacters")->getChildrenByName("character")) {
      out.push_back(c->getAttribute("password"));
    }
    return out;
  }
  // Every call asked of the store so far has been answered.
  static void settle(ClientSettings& s) { ASSERT_TRUE(s.getSavedPasswords()->waitIdle(std::chrono::seconds(5))); }
  // Fails the test when the entry is missing and then returns an empty string.
  std::string inStore(const std::string& name, int world) {
    std::string found;
    EXPECT_EQ(store_->get(SavedPasswords::keyOf(name, world), found), CredentialStore::Result::Ok);
    return found;
  }
};

TEST_F(SavedPasswordsTest, PasswordGoesToTheStoreNotTheDocument) {
  auto s = newSettings();
  // No separate save follows: adding a character is enough to get the document written.
  s->addSavedCharacter(character("Arya", 3, "hunter2"));
  settle(*s);
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{""}));
  // Searches the whole document, so the encoded password may not turn up under another attribute
  // either.
  EXPECT_EQ(storedDocument()->find(ClientUtils::encodeStoredPassword("hunter2")), std::string::npos);
  EXPECT_EQ(inStore("arya", 3), "hunter2");
  // In memory the entry keeps the stored form the password screen reads.
  EXPECT_EQ(ClientUtils::decodeStoredPassword(s->getSavedCharacters()[0].getPassword()), "hunter2");

  // A second settings object plays the next start. The document has no password, so the entries
  // can be equal only if the store supplied it, which is why settle() comes before the comparison.
  auto next = newSettings();
  ConfigManager::load(*next);
  settle(*next);
  ASSERT_EQ(next->getSavedCharacters().size(), 1u);
  EXPECT_EQ(next->getSavedCharacters()[0], s->getSavedCharacters()[0]);
}

TEST_F(SavedPasswordsTest, OneEntryPerCharacterWhateverTheLetterCase) {
  auto s = newSettings();
  s->addSavedCharacter(character("Arya", 3, "one"));
  // Same character and world in other letters, so "two" replaces "one" and the store still has one
  // entry. World 4 further down is a different key and makes a second.
  s->putSavedCharacter(0, character("ARYA", 3, "two"));
  ConfigManager::save(*s);
  settle(*s);
  EXPECT_EQ(store_->size(), 1u);
  EXPECT_EQ(inStore("Arya", 3), "two");
  s->addSavedCharacter(character("Arya", 4, "three"));
  settle(*s);
  EXPECT_EQ(store_->size(), 2u);
}

TEST_F(SavedPasswordsTest, RepeatedSavesDoNotAskTheStoreAgain) {
  auto s = newSettings();
  s->addSavedCharacter(character("Arya", 3, "hunter2"));
  settle(*s);
  // Counted after settle(), since a call still under way would otherwise be added later and look
  // like a repeated one.
  int calls = store_->calls();
  for (int i = 0; i < 5; ++i) ConfigManager::save(*s);
  settle(*s);
  EXPECT_EQ(store_->calls(), calls);
}

TEST_F(SavedPasswordsTest, WithoutAStoreANewPasswordIsForSessionOnly) {
  store_->setAvailable(false);
  fw::ScopedLogCapture log;
  auto s = newSettings();
  s->addSavedCharacter(character("Arya", 3, "hunter2"));
  s->addSavedCharacter(character("Bran", 3, "winter"));
  ConfigManager::save(*s);
  settle(*s);
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{"", ""}));
  // Two characters and a further save all meet the missing store, but the warning is logged once.
  EXPECT_EQ(log.count("ConfigManager", "No credential store answered"), 1u);
  for (const fw::LogRecord& r : log.sink().records()) EXPECT_EQ(r.text.find("hunter2"), std::string::npos);
  // Still there for this session.
  EXPECT_EQ(ClientUtils::decodeStoredPassword(s->getSavedCharacters()[0].getPassword()), "hunter2");

  // Settings that were never given a credential store must not fall back to writing the password
  // into the document either. This save replaces the earlier document, hence a single entry.
  auto noStore = std::make_unique<ClientSettings>(ClientConfig{kTestScrambleKey, "127.0.0.1"});
  noStore->setMachineIdSource([] { return std::optional<std::string>(); });
  noStore->addSavedCharacter(character("Cat", 1, "x"));
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{""}));
}

TEST_F(SavedPasswordsTest, OldDocumentPasswordMovesIntoTheStore) {
  std::string old = ClientUtils::encodeStoredPassword("legacy!");
  // Arya's entry carries an encoded password in the document, as older settings did; Bran's has
  // none and must stay without one.
  storeDocument(settingsDocument("", characterElement("Arya", "3", "1", old) + characterElement("Bran", "3")));
  auto s = newSettings();
  ConfigManager::load(*s);
  settle(*s);
  EXPECT_EQ(inStore("arya", 3), "legacy!");
  // Loading alone rewrites the document once the store has the password; no save is called here.
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(s->getSavedCharacters()[0].getPassword(), old);
  EXPECT_EQ(s->getSavedCharacters()[1].getPassword(), "");
}

TEST_F(SavedPasswordsTest, OldDocumentPasswordStaysWhenTheStoreDoesNotTakeIt) {
  std::string old = ClientUtils::encodeStoredPassword("legacy!");
  std::string document = settingsDocument("", characterElement("Arya", "3", "1", old));
  storeDocument(document);
  store_->setAvailable(false);
  auto s = newSettings();
  ConfigManager::load(*s);
  settle(*s);
  // Unlike a new password, which is dropped from the document at once, this one has no other
  // lasting copy, so it is kept until the store has taken it.
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{old}));
  s->setLanguage("pt");  // any later save keeps it too
  settle(*s);
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{old}));
  EXPECT_EQ(s->getSavedCharacters()[0].getPassword(), old);

  // Next start, with a store: moved then.
  store_->setAvailable(true);
  // A fresh settings object starts from the document that still has the password, as the next run
  // would.
  auto next = newSettings();
  ConfigManager::load(*next);
  settle(*next);
  EXPECT_EQ(inStore("arya", 3), "legacy!");
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{""}));
}

TEST_F(SavedPasswordsTest, UnreadableOldPasswordStaysAsItWas) {
  storeDocument(settingsDocument("", characterElement("Arya", "3", "1", "0101")));
  auto s = newSettings();
  ConfigManager::load(*s);
  settle(*s);
  // Blanking the attribute would destroy the value, because nothing was put in the store in its
  // place.
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{"0101"}));
  EXPECT_EQ(store_->size(), 0u);
}

TEST_F(SavedPasswordsTest, DroppingAPasswordTakesItOutOfTheStore) {
  auto s = newSettings();
  s->addSavedCharacter(character("Arya", 3, "hunter2"));
  // An empty password set on a known character means it was dropped, so the next save must delete
  // the store's entry and not just leave it unused.
  s->putSavedCharacter(0, character("Arya", 3, ""));
  ConfigManager::save(*s);
  settle(*s);
  EXPECT_FALSE(store_->contains(SavedPasswords::keyOf("Arya", 3)));
}

// A store that cannot be read at start-up must not lose what it holds.
TEST_F(SavedPasswordsTest, AStoreThatDidNotAnswerIsLeftAlone) {
  store_->put(SavedPasswords::keyOf("Arya", 3), "kept");
  storeDocument(settingsDocument("", characterElement("Arya", "3")));
  // Switched off before loading, so the password in memory is empty because the store gave no
  // answer, not because the player removed it.
  store_->setAvailable(false);
  auto s = newSettings();
  ConfigManager::load(*s);
  settle(*s);
  EXPECT_EQ(s->getSavedCharacters()[0].getPassword(), "");
  store_->setAvailable(true);
  // The store works again, so a save that took the empty password for a dropped one could now
  // delete "kept". Changing a setting afterwards gives it a second chance to do so.
  ConfigManager::save(*s);
  s->setShowFps(true);
  settle(*s);
  EXPECT_EQ(inStore("arya", 3), "kept");
}

// The store is only called on its own thread: a store that waits (a
// keyring prompt) holds up neither reading the settings nor saving them.
class HeldStoreTest : public SavedPasswordsTest {
 protected:
  HeldStoreTest() {
    held_->put(SavedPasswords::keyOf("Arya", 3), "kept");
    storeDocument(settingsDocument("", characterElement("Arya", "3")));
  }
  // The held store is put in place before the settings are loaded, so the first question already
  // goes to it.
  std::unique_ptr<ClientSettings> heldSettings() {
    auto s = newSettings();
    s->setCredentialStore(held_);
    return s;
  }
  std::shared_ptr<BlockingCredentialStore> held_ = std::make_shared<BlockingCredentialStore>();
};

TEST_F(HeldStoreTest, ReadingAndSavingGoOnWhileTheStoreHoldsItsAnswer) {
  held_->hold();
  auto s = heldSettings();
  ConfigManager::load(*s);
  // Waits until a call is really stuck in the store. Without this the checks below might run
  // before the password had been asked for.
  ASSERT_TRUE(held_->waitForHeldCall());
  ASSERT_EQ(s->getSavedCharacters().size(), 1u);
  EXPECT_EQ(s->getSavedCharacters()[0].getPassword(), "") << "not known yet";
  std::shared_ptr<SavedPasswords> passwords = s->getSavedPasswords();
  EXPECT_TRUE(passwords->isLoading("Arya", 3));
  // Atomic because the callback may run on another thread than the one reading it here.
  std::atomic<bool> heard{false};
  passwords->whenLoaded("Arya", 3, [&] { heard = true; });
  s->addSavedCharacter(character("Bran", 3, "winter"));
  // Read without settle(), while the store is still held: Bran's entry is already in the document,
  // so the save did not wait for the store.
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(heard.load());

  held_->release();
  // Covers what was queued during the hold too, so Arya's password has arrived and Bran's has been
  // stored when the checks go on.
  settle(*s);
  EXPECT_TRUE(heard.load());
  EXPECT_FALSE(passwords->isLoading("Arya", 3));
  EXPECT_EQ(ClientUtils::decodeStoredPassword(s->getSavedCharacters()[0].getPassword()), "kept");
  std::string bran;
  EXPECT_EQ(held_->get(SavedPasswords::keyOf("Bran", 3), bran), CredentialStore::Result::Ok);
  EXPECT_EQ(bran, "winter");
  EXPECT_EQ(documentPasswords(), (std::vector<std::string>{"", ""}));
}

// The store's late answer, "kept", must not overwrite what the player did in the meantime, whether
// that was entering a new password or dropping the old one.
TEST_F(HeldStoreTest, AChangeMadeBeforeTheStoreAnsweredWins) {
  const struct {
    const char* what;
    std::string password;  // the player's, empty: dropped
    std::string savePassword;
  } cases[] = {{"a new password", "fresh", "always"}, {"dropped", "", "never"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous round changed both the store and the document, so each round sets them up
    // again, and does so before the store is held.
    held_->put(SavedPasswords::keyOf("Arya", 3), "kept");
    storeDocument(settingsDocument("", characterElement("Arya", "3")));
    held_->hold();
    auto s = heldSettings();
    ConfigManager::load(*s);
    ASSERT_TRUE(held_->waitForHeldCall());
    // A copy of the entry as loaded. The changed one takes the rest from it and differs just in
    // the password and the choice of saving it.
    const SavedCharacter read = s->getSavedCharacters()[0];
    const SavedCharacter changed(read.getVersion(), read.getName(),
                                 c.password.empty() ? "" : ClientUtils::encodeStoredPassword(c.password),
                                 read.getWorldNumber(), read.getLevel(), read.getLastLogin(), read.getVocation(),
                                 read.getGender(), c.savePassword);
    s->putSavedCharacter(0, changed);
    ConfigManager::save(*s);
    // Released only after the change was saved, so the answer to the first question arrives too
    // late.
    held_->release();
    settle(*s);
    EXPECT_EQ(s->getSavedCharacters()[0], changed);
    std::string found;
    if (c.password.empty()) {
      // Dropping the password also removes the store's entry, though its value was not yet known
      // when the player dropped it.
      EXPECT_EQ(held_->get(SavedPasswords::keyOf("Arya", 3), found), CredentialStore::Result::NotFound);
    } else {
      EXPECT_EQ(held_->get(SavedPasswords::keyOf("Arya", 3), found), CredentialStore::Result::Ok);
      EXPECT_EQ(found, c.password);
    }
  }
}

}  // namespace
}  // namespace velmar::test

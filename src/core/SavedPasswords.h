#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/AsyncCredentialStore.h"
#include "core/CredentialStore.h"
#include "core/SavedCharacter.h"

namespace velmar {

// Keeps saved characters' passwords in the credential store rather than in
// the settings document. In memory a saved character holds its password in
// the stored form as before; the document's "password" attribute is written
// empty. Without an answering store a new password lasts for the session
// only (logged once), and nothing already stored is touched: an old
// document's password moves into the store only once the store took it, and
// until then stays in the document as it was.
//
// The store is only ever called on a thread of its own (it may wait on a
// prompt of the desktop): reading the document and saving never wait for
// it. What the store answers later reaches the owner through the listener,
// on that thread.
class SavedPasswords {
 public:
  struct Listener {
    // The store answered the password of a character as the document had
    // it (without one): the owner puts the stored form into that entry,
    // unless the entry changed meanwhile.
    std::function<void(const SavedCharacter& asRead, const std::string& storedForm)> restored;
    // The document must be written again to follow the store (an old
    // document's password moved, a password answered for an entry the
    // player changed meanwhile).
    std::function<void()> saveAgain;
  };

  // No store: every password is a session-only one.
  explicit SavedPasswords(std::shared_ptr<CredentialStore> store);
  ~SavedPasswords();
  SavedPasswords(const SavedPasswords&) = delete;
  SavedPasswords& operator=(const SavedPasswords&) = delete;

  // Before the first document is read.
  void setListener(Listener listener);

  // A character as read from the document, once it is in the list: asks the
  // store for its password (answered through the listener), or moves the
  // document's password into it.
  void restore(const SavedCharacter& fromDocument);
  // Before a character is written: asks the store to hold its password and
  // answers the text of its "password" attribute.
  std::string documentPassword(const SavedCharacter& character);

  // True while the store has not yet answered whether it holds the
  // character's password.
  bool isLoading(const std::string& name, int world);
  // Runs `then` once the store answered for the character and the answer
  // reached the listener: on the store's thread, or at once on the caller
  // when nothing is awaited.
  void whenLoaded(const std::string& name, int world, std::function<void()> then);

  // Waits up to `limit` for every call asked of the store so far.
  bool waitIdle(std::chrono::milliseconds limit);
  // Lets what was asked finish for up to `limit`, then abandons the rest
  // (see AsyncCredentialStore::shutdown).
  void shutdown(std::chrono::milliseconds limit = AsyncCredentialStore::kShutdownWait);

  static CredentialKey keyOf(const std::string& name, int world);

 private:
  enum class State { Unknown, Loading, Absent, Held, Putting, PutFailed, Erasing };
  struct Entry {
    State state = State::Unknown;
    std::string storedForm;
  };
  void reportUnavailable();
  void loaded(const CredentialKey& key, const SavedCharacter& asRead, CredentialStore::Result result,
              const std::string& password);
  void moved(const CredentialKey& key, const std::string& attribute, CredentialStore::Result result);
  void putDone(const CredentialKey& key, const std::string& storedForm, CredentialStore::Result result);
  void erased(const CredentialKey& key, CredentialStore::Result result);

  std::mutex mutex_;
  Listener listener_;
  std::map<CredentialKey, Entry> entries_;
  // Passwords of old documents that the store did not take, by character.
  std::map<CredentialKey, std::string> unmoved_;
  // Waiting for the store's answer, by character.
  std::map<CredentialKey, std::vector<std::function<void()>>> waiting_;
  bool reported_ = false;
  // Last: it goes first, and with it every completion that refers to this.
  std::unique_ptr<AsyncCredentialStore> store_;
};

}  // namespace velmar

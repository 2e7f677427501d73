#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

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
class SavedPasswords {
 public:
  // No store: every password is a session-only one.
  explicit SavedPasswords(std::shared_ptr<CredentialStore> store);

  // A character as read from the document: fills in its password from the
  // store, or moves the document's password into it.
  SavedCharacter restore(const SavedCharacter& fromDocument);
  // Before a character is written: makes the store hold its password and
  // answers the text of its "password" attribute.
  std::string documentPassword(const SavedCharacter& character);

  static CredentialKey keyOf(const std::string& name, int world);

 private:
  enum class State { Unknown, Absent, Held, PutFailed };
  struct Entry {
    State state = State::Unknown;
    std::string storedForm;
  };
  void reportUnavailable();

  std::shared_ptr<CredentialStore> store_;
  std::mutex mutex_;
  std::map<CredentialKey, Entry> entries_;
  // Passwords of old documents that the store did not take, by character.
  std::map<CredentialKey, std::string> unmoved_;
  bool reported_ = false;
};

}  // namespace velmar

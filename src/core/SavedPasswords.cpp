/*
 * Moves passwords out of the settings document into an asynchronous credential store, keyed by
 * folded name and world. restore starts a put or a get for a character read from the document, and
 * documentPassword, asked what the document should hold, starts later puts and erases. The store's
 * answers arrive in loaded, moved, putDone and erased, which advance the entry's state. mutex_
 * guards the shared maps and the listener; listeners and waiters are called after it is released.
 */
#include "core/SavedPasswords.h"

#include <stdexcept>

#include "core/ClientUtils.h"
#include "core/NameCase.h"
#include "framework/core/Log.h"

namespace velmar {

namespace {
constexpr const char* kTag = "ConfigManager";
using Result = CredentialStore::Result;
}  // namespace

// Without a store, store_ stays null and each path that would use it checks for that.
SavedPasswords::SavedPasswords(std::shared_ptr<CredentialStore> store)
    : store_(store ? std::make_unique<AsyncCredentialStore>(std::move(store)) : nullptr) {}

// Store callbacks capture this, so the store is shut down before the members are destroyed.
SavedPasswords::~SavedPasswords() { shutdown(); }

void SavedPasswords::setListener(Listener listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  listener_ = std::move(listener);
}

// "Anna" and "ANNA" in world 3 share one key; the same name in world 4 has another.
CredentialKey SavedPasswords::keyOf(const std::string& name, int world) { return {NameCase::fold(name), world}; }

void SavedPasswords::reportUnavailable() {
  // mutex_ held by the caller.
  if (reported_) return;
  reported_ = true;
  fw::Log::info(kTag, "No credential store answered; saved passwords are kept for this session only.");
}

void SavedPasswords::restore(const SavedCharacter& fromDocument) {
  std::lock_guard<std::mutex> lock(mutex_);
  CredentialKey key = keyOf(fromDocument.getName(), fromDocument.getWorldNumber());
  const std::string& attribute = fromDocument.getPassword();
  if (!attribute.empty()) {
    std::string password;
    try {
      password = ClientUtils::decodeStoredPassword(attribute);
    } catch (const std::invalid_argument&) {
      fw::Log::error(kTag, "A saved password could not be read; it stays in the settings as it was.");
      // Kept here, the unreadable form is handed back by documentPassword for as long as the
      // character still carries it.
      unmoved_[key] = attribute;
      return;
    }
    // The document keeps it until the store took it.
    unmoved_[key] = attribute;
    if (!store_) {
      reportUnavailable();
      return;
    }
    entries_[key] = {State::Putting, attribute};
    // mutex_ is held here and moved locks it too, so the answer must not arrive inside the put
    // call itself.
    store_->put(key, password, [this, key, attribute](Result result) { moved(key, attribute, result); });
    return;
  }
  if (!store_) return;
  // Set before the request, so isLoading and whenLoaded see the load as pending until loaded runs.
  entries_[key] = {State::Loading, ""};
  store_->get(key, [this, key, fromDocument](Result result, const std::string& password) {
    loaded(key, fromDocument, result, password);
  });
}

void SavedPasswords::loaded(const CredentialKey& key, const SavedCharacter& asRead, Result result,
                            const std::string& password) {
  std::string storedForm;
  std::vector<std::function<void()>> waiting;
  Listener listener;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry& entry = entries_[key];
    // A password the player set or dropped meanwhile wins over the answer.
    if (entry.state == State::Loading) {
      switch (result) {
        case Result::Ok:
          storedForm = ClientUtils::encodeStoredPassword(password);
          entry = {State::Held, storedForm};
          break;
        case Result::NotFound:
          entry = {State::Absent, ""};
          break;
        case Result::Unavailable:
          reportUnavailable();
          entry = {State::Unknown, ""};
          break;
      }
    }
    // Waiters are released on every result, including an unavailable store, so none is left
    // hanging.
    if (auto it = waiting_.find(key); it != waiting_.end()) {
      waiting = std::move(it->second);
      waiting_.erase(it);
    }
    listener = listener_;
  }
  // Called without the lock, so a listener or waiter may call back into this object.
  if (!storedForm.empty() && listener.restored) listener.restored(asRead, storedForm);
  for (const auto& then : waiting) then();
}

void SavedPasswords::moved(const CredentialKey& key, const std::string& attribute, Result result) {
  bool saveAgain = false;
  Listener listener;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry& entry = entries_[key];
    // An answer for an older password must not change the state of a newer one.
    const bool stillAsked = entry.state == State::Putting && entry.storedForm == attribute;
    if (result == Result::Ok) {
      if (stillAsked) entry.state = State::Held;
      if (auto it = unmoved_.find(key); it != unmoved_.end() && it->second == attribute) {
        unmoved_.erase(it);
        saveAgain = true;
      }
    } else {
      reportUnavailable();
      // The unmoved_ entry stays on failure, so the document goes on holding the password.
      if (stillAsked) entry = {State::Unknown, ""};
    }
    listener = listener_;
  }
  // The document's copy goes now that the store holds it.
  if (saveAgain && listener.saveAgain) listener.saveAgain();
}

void SavedPasswords::putDone(const CredentialKey& key, const std::string& storedForm, Result result) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (result != Result::Ok) reportUnavailable();
  Entry& entry = entries_[key];
  // If "A" was put and then "B", the answer for "A" finds "B" stored here and is ignored.
  if (entry.state != State::Putting || entry.storedForm != storedForm) return;
  entry.state = result == Result::Ok ? State::Held : State::PutFailed;
}

void SavedPasswords::erased(const CredentialKey& key, Result result) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (result != Result::Ok) reportUnavailable();
  Entry& entry = entries_[key];
  // A password set while the erase was running has changed the state, and this answer must not
  // wipe it.
  if (entry.state != State::Erasing) return;
  entry = {result == Result::Ok ? State::Absent : State::Unknown, ""};
}

std::string SavedPasswords::documentPassword(const SavedCharacter& character) {
  std::lock_guard<std::mutex> lock(mutex_);
  CredentialKey key = keyOf(character.getName(), character.getWorldNumber());
  const std::string& storedForm = character.getPassword();
  auto unmoved = unmoved_.find(key);
  if (unmoved != unmoved_.end()) {
    // While the put is pending, a save writes the password back to the document. Once moved has
    // dropped the entry, the next save finds the state Held and returns an empty string.
    if (unmoved->second == storedForm) return storedForm;
    // The player changed or dropped it: the old one is superseded.
    unmoved_.erase(unmoved);
  }
  Entry& entry = entries_[key];
  if (storedForm.empty()) {
    // Only a password this run saw in the store (or put there) is taken out
    // of it: one it could not read (store locked or away) stays.
    if ((entry.state == State::Held || entry.state == State::Putting) && store_) {
      entry = {State::Erasing, ""};
      store_->erase(key, [this, key](Result result) { erased(key, result); });
    }
    return "";
  }
  const bool same = entry.storedForm == storedForm;
  // PutFailed counts as handled, so repeated saves do not retry the same password; a changed one
  // is tried again.
  if (same && (entry.state == State::Held || entry.state == State::Putting || entry.state == State::PutFailed)) {
    return "";
  }
  std::string password;
  try {
    password = ClientUtils::decodeStoredPassword(storedForm);
  } catch (const std::invalid_argument&) {
    return "";
  }
  if (!store_) {
    reportUnavailable();
    entry = {State::PutFailed, storedForm};
    return "";
  }
  // The state is set before the put because putDone accepts an answer only for a matching Putting
  // entry.
  entry = {State::Putting, storedForm};
  // A later failure is logged when the store answers.
  store_->put(key, password, [this, key, storedForm](Result result) { putDone(key, storedForm, result); });
  return "";
}

bool SavedPasswords::isLoading(const std::string& name, int world) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(keyOf(name, world));
  return it != entries_.end() && it->second.state == State::Loading;
}

void SavedPasswords::whenLoaded(const std::string& name, int world, std::function<void()> then) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const CredentialKey key = keyOf(name, world);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.state == State::Loading) {
      waiting_[key].push_back(std::move(then));
      return;
    }
  }
  // Runs on the caller's thread, outside the lock, when no load is pending or none was ever
  // started.
  then();
}

bool SavedPasswords::waitIdle(std::chrono::milliseconds limit) { return !store_ || store_->waitIdle(limit); }

void SavedPasswords::shutdown(std::chrono::milliseconds limit) {
  // Must come before the lock: callbacks finishing during shutdown need mutex_ themselves.
  if (store_) store_->shutdown(limit);
  // Nothing answers any more: nobody waits for it.
  std::lock_guard<std::mutex> lock(mutex_);
  // Waiters still queued are dropped without being run.
  waiting_.clear();
}

}  // namespace velmar

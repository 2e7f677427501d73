#include "core/SavedPasswords.h"

#include <stdexcept>

#include "core/ClientUtils.h"
#include "core/NameCase.h"
#include "framework/core/Log.h"

namespace velmar {

namespace {
constexpr const char* kTag = "ConfigManager";
}

SavedPasswords::SavedPasswords(std::shared_ptr<CredentialStore> store) : store_(std::move(store)) {}

CredentialKey SavedPasswords::keyOf(const std::string& name, int world) { return {NameCase::fold(name), world}; }

void SavedPasswords::reportUnavailable() {
  if (reported_) return;
  reported_ = true;
  fw::Log::info(kTag, "No credential store answered; saved passwords are kept for this session only.");
}

SavedCharacter SavedPasswords::restore(const SavedCharacter& fromDocument) {
  std::lock_guard<std::mutex> lock(mutex_);
  CredentialKey key = keyOf(fromDocument.getName(), fromDocument.getWorldNumber());
  const std::string& attribute = fromDocument.getPassword();
  if (!attribute.empty()) {
    std::string password;
    try {
      password = ClientUtils::decodeStoredPassword(attribute);
    } catch (const std::invalid_argument&) {
      fw::Log::error(kTag, "A saved password could not be read; it stays in the settings as it was.");
      unmoved_[key] = attribute;
      return fromDocument;
    }
    if (store_ && store_->put(key, password) == CredentialStore::Result::Ok) {
      entries_[key] = {State::Held, attribute};
      unmoved_.erase(key);
    } else {
      reportUnavailable();
      unmoved_[key] = attribute;
    }
    return fromDocument;
  }
  if (!store_) return fromDocument;
  std::string password;
  switch (store_->get(key, password)) {
    case CredentialStore::Result::Ok: {
      std::string storedForm = ClientUtils::encodeStoredPassword(password);
      entries_[key] = {State::Held, storedForm};
      return fromDocument.withPassword(storedForm);
    }
    case CredentialStore::Result::NotFound:
      entries_[key] = {State::Absent, ""};
      return fromDocument;
    case CredentialStore::Result::Unavailable:
      reportUnavailable();
      return fromDocument;
  }
  return fromDocument;
}

std::string SavedPasswords::documentPassword(const SavedCharacter& character) {
  std::lock_guard<std::mutex> lock(mutex_);
  CredentialKey key = keyOf(character.getName(), character.getWorldNumber());
  const std::string& storedForm = character.getPassword();
  auto unmoved = unmoved_.find(key);
  if (unmoved != unmoved_.end()) {
    if (unmoved->second == storedForm) return storedForm;
    // The player changed or dropped it: the old one is superseded.
    unmoved_.erase(unmoved);
  }
  Entry& entry = entries_[key];
  if (storedForm.empty()) {
    // Only a password this run saw in the store is taken out of it: one it
    // could not read (store locked or away) stays.
    if (entry.state == State::Held && store_) {
      if (store_->erase(key) == CredentialStore::Result::Ok) {
        entry = {State::Absent, ""};
      } else {
        reportUnavailable();
        entry = {State::Unknown, ""};
      }
    }
    return "";
  }
  if ((entry.state == State::Held || entry.state == State::PutFailed) && entry.storedForm == storedForm) return "";
  std::string password;
  try {
    password = ClientUtils::decodeStoredPassword(storedForm);
  } catch (const std::invalid_argument&) {
    return "";
  }
  if (store_ && store_->put(key, password) == CredentialStore::Result::Ok) {
    entry = {State::Held, storedForm};
  } else {
    reportUnavailable();
    entry = {State::PutFailed, storedForm};
  }
  return "";
}

}  // namespace velmar

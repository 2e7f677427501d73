/*
 * Stores, reads and clears one secret per character and world through libsecret's blocking calls,
 * reached by function pointers resolved at run time. put, get and erase each start with calls(),
 * which loads the library once and yields null unless every needed function was found. They then
 * pass the same schema and attribute pair, so what put wrote is what get and erase match. A
 * reported error ends in failed(), which logs it, frees it and answers Unavailable.
 */
#include "core/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>

#include <string>

#include "framework/core/Log.h"
#include "framework/core/SharedLibrary.h"

namespace velmar {

namespace {

// The static is built on the first call and lives until the program ends, so the returned pointer
// stays valid. The entry with a null name ends the attribute list.
const SecretSchema* schema() {
  static const SecretSchema s = {
      SecretServiceCredentialStore::kSchemaName,
      SECRET_SCHEMA_NONE,
      {
          {"character", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"world", SECRET_SCHEMA_ATTRIBUTE_INTEGER},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

}  // namespace

// The client library and what of it the store calls, opened on the first
// call: the program starts without it, and a machine without it answers as
// one without a service. The header gives the types only.
struct SecretServiceCredentialStore::Calls {
  // The pointers below lead into this library, so it is kept in the same object as they are.
  fw::SharedLibrary library;
  decltype(&secret_password_store_sync) store = nullptr;
  decltype(&secret_password_lookup_sync) lookup = nullptr;
  decltype(&secret_password_clear_sync) clear = nullptr;
  decltype(&secret_password_free) freePassword = nullptr;
  decltype(&g_error_free) freeError = nullptr;  // glib's, reached through the library
  bool complete = false;

  explicit Calls(const std::vector<const char*>& names) : library(names) {
    // The chain stops at the first missing function and leaves the later pointers null, so
    // complete has to be checked before one is called.
    complete = library.resolve("secret_password_store_sync", store) &&
               library.resolve("secret_password_lookup_sync", lookup) &&
               library.resolve("secret_password_clear_sync", clear) &&
               library.resolve("secret_password_free", freePassword) && library.resolve("g_error_free", freeError);
    if (!complete) {
      fw::Log::debug("ConfigManager", "Secret Service client not loaded: " +
                                          (library.isOpen() ? std::string("a function is missing") : library.error()));
    }
  }
};

namespace {

// Logs the service's failure without any secret (the messages name the
// bus or the service, never an attribute value).
CredentialStore::Result failed(const SecretServiceCredentialStore::Calls& secret, GError* error, const char* what) {
  // The text is copied before the error is freed below. A call that failed without giving an error
  // is logged as "no answer".
  std::string message = error != nullptr && error->message != nullptr ? error->message : "no answer";
  fw::Log::debug("ConfigManager", std::string("Secret Service ") + what + " failed: " + message);
  if (error != nullptr) secret.freeError(error);
  return CredentialStore::Result::Unavailable;
}

}  // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore() : libraryNames_{kLibrary} {}

SecretServiceCredentialStore::SecretServiceCredentialStore(std::vector<const char*> libraryNames)
    : libraryNames_(std::move(libraryNames)) {}

// Defined here because destroying the unique_ptr needs the full definition of Calls, which the
// header only declares.
SecretServiceCredentialStore::~SecretServiceCredentialStore() = default;

const SecretServiceCredentialStore::Calls* SecretServiceCredentialStore::calls() {
  // Threads arriving together wait for one load. A library that failed to load is not tried again
  // by this object: calls_ stays set with complete false.
  std::call_once(loadOnce_, [this] { calls_ = std::make_unique<Calls>(libraryNames_); });
  return calls_->complete ? calls_.get() : nullptr;
}

CredentialStore::Result SecretServiceCredentialStore::put(const CredentialKey& key, const std::string& secret) {
  const Calls* service = calls();
  if (service == nullptr) return Result::Unavailable;
  GError* error = nullptr;
  std::string label = "Velmar character " + key.character + " (world " + std::to_string(key.world) + ")";
  // The attributes are name and value pairs ended by a null, and each value's type must match the
  // schema: a string, then an integer. Storing again under the same pair replaces the earlier
  // secret.
  gboolean ok = service->store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
                               "character", key.character.c_str(), "world", key.world, nullptr);
  if (!ok || error != nullptr) return failed(*service, error, "store");
  return Result::Ok;
}

CredentialStore::Result SecretServiceCredentialStore::get(const CredentialKey& key, std::string& found) {
  const Calls* service = calls();
  if (service == nullptr) return Result::Unavailable;
  GError* error = nullptr;
  gchar* value =
      service->lookup(schema(), nullptr, &error, "character", key.character.c_str(), "world", key.world, nullptr);
  // A null value can mean a failure or no match, so the error is tested first; only a null without
  // an error is NotFound.
  if (error != nullptr) {
    if (value != nullptr) service->freePassword(value);
    return failed(*service, error, "lookup");
  }
  if (value == nullptr) return Result::NotFound;
  // Copied before libsecret's own buffer is released. On the other paths found keeps what the
  // caller had in it.
  found = value;
  service->freePassword(value);
  return Result::Ok;
}

CredentialStore::Result SecretServiceCredentialStore::erase(const CredentialKey& key) {
  const Calls* service = calls();
  if (service == nullptr) return Result::Unavailable;
  GError* error = nullptr;
  // The returned flag is ignored because it is also false when nothing matched: erasing an absent
  // secret answers Ok.
  service->clear(schema(), nullptr, &error, "character", key.character.c_str(), "world", key.world, nullptr);
  if (error != nullptr) return failed(*service, error, "clear");
  return Result::Ok;
}

}  // namespace velmar

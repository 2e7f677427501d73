#include "core/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>

#include <string>

#include "framework/core/Log.h"

namespace velmar {

namespace {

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

// Logs the service's failure without any secret (the messages name the
// bus or the service, never an attribute value).
CredentialStore::Result failed(GError* error, const char* what) {
  std::string message = error != nullptr && error->message != nullptr ? error->message : "no answer";
  fw::Log::debug("ConfigManager", std::string("Secret Service ") + what + " failed: " + message);
  if (error != nullptr) g_error_free(error);
  return CredentialStore::Result::Unavailable;
}

}  // namespace

CredentialStore::Result SecretServiceCredentialStore::put(const CredentialKey& key, const std::string& secret) {
  GError* error = nullptr;
  std::string label = "Velmar character " + key.character + " (world " + std::to_string(key.world) + ")";
  gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                           &error, "character", key.character.c_str(), "world", key.world, nullptr);
  if (!ok || error != nullptr) return failed(error, "store");
  return Result::Ok;
}

CredentialStore::Result SecretServiceCredentialStore::get(const CredentialKey& key, std::string& found) {
  GError* error = nullptr;
  gchar* value = secret_password_lookup_sync(schema(), nullptr, &error, "character", key.character.c_str(), "world",
                                             key.world, nullptr);
  if (error != nullptr) {
    if (value != nullptr) secret_password_free(value);
    return failed(error, "lookup");
  }
  if (value == nullptr) return Result::NotFound;
  found = value;
  secret_password_free(value);
  return Result::Ok;
}

CredentialStore::Result SecretServiceCredentialStore::erase(const CredentialKey& key) {
  GError* error = nullptr;
  secret_password_clear_sync(schema(), nullptr, &error, "character", key.character.c_str(), "world", key.world,
                             nullptr);
  if (error != nullptr) return failed(error, "clear");
  return Result::Ok;
}

}  // namespace velmar

/*
 * Builds the start-up configuration from built-in defaults plus an optional override, and checks
 * the form of keys and hosts. fromEnvironment looks up only the scramble key; the login host and
 * port keep their defaults there.
 */
#include "core/ClientConfig.h"

#include <cstdlib>

#include "framework/core/Log.h"

namespace velmar {

// loginPort is left out of the braces and so takes its member initialiser, 9090.
ClientConfig ClientConfig::defaults() { return ClientConfig{"KQZMTRWBXJHPVD", "127.0.0.1"}; }

bool ClientConfig::isValidScrambleKey(const std::string& key) {
  if (key.size() != kScrambleKeyLength) return false;
  for (char c : key) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

bool ClientConfig::isValidHost(const std::string& host) {
  // 253 characters is the longest a DNS name can be in text form.
  if (host.empty() || host.size() > 253) return false;
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

ClientConfig ClientConfig::fromEnvironment(const Lookup& lookup) {
  Lookup get = lookup;
  // An empty std::function means no lookup was given, and calling it would throw, so getenv takes
  // its place.
  if (!get) {
    get = [](const std::string& name) -> std::optional<std::string> {
      const char* v = std::getenv(name.c_str());
      if (v == nullptr) return std::nullopt;
      return std::string(v);
    };
  }
  ClientConfig config = defaults();
  if (std::optional<std::string> key = get(kEnvScrambleKey)) {
    if (isValidScrambleKey(*key)) {
      config.scrambleKey = *key;
    } else {
      fw::Log::error("Velmar", std::string("ignored a malformed ") + kEnvScrambleKey);
    }
  }
  return config;
}

}  // namespace velmar

/*
 * Builds the server settings by laying environment overrides over the built-in defaults. Each
 * value is checked on its own, so a malformed one is logged by name and costs only itself.
 */
#include "net/login/ServerConfig.h"

#include <cctype>
#include <cstdlib>

#include "framework/core/Log.h"

namespace velmar {

namespace {

bool isHexPin(const std::string& pin) {
  if (pin.size() != 64) return false;
  for (char c : pin) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool isHostAndPort(const std::string& text) {
  if (text.empty() || text.size() > 255) return false;
  for (char c : text) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
      return false;
  }
  return true;
}

}  // namespace

ServerConfig ServerConfig::fromEnvironment(const Lookup& lookup) {
  // An empty Lookup falls back to the process environment, and an unset variable becomes nullopt,
  // which skips its check without a log line.
  Lookup read = lookup ? lookup : [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  ServerConfig config;
  if (auto tls = read("VELMAR_TLS")) {
    if (*tls == "1" || *tls == "0") {
      config.tlsEnabled = *tls == "1";
    } else {
      fw::Log::error("ServerConfig", "Ignoring malformed VELMAR_TLS");
    }
  }
  if (auto pin = read("VELMAR_CERTIFICATE_PIN")) {
    if (isHexPin(*pin)) {
      config.certificatePin = *pin;
    } else {
      fw::Log::error("ServerConfig", "Ignoring malformed VELMAR_CERTIFICATE_PIN");
    }
  }
  if (auto host = read("VELMAR_WEB_HOST")) {
    if (isHostAndPort(*host)) {
      config.webHost = *host;
    } else {
      fw::Log::error("ServerConfig", "Ignoring malformed VELMAR_WEB_HOST");
    }
  }
  return config;
}

}  // namespace velmar

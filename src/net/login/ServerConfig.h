#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmar {

// Where the servers are and how they are trusted: values of the build, not
// player settings. The settings take their fixed values from here; tests
// replace them with loopback addresses and ephemeral ports.
struct ServerConfig {
  std::string loginHost = "127.0.0.1";
  int loginPort = 9090;
  int loginTlsPort = 9443;
  int gamePort = 9191;
  int gameTlsPort = 9444;
  // The servers speak plain TCP today.
  bool tlsEnabled = false;
  // SHA-256 of the server certificate (DER) as 64 hexadecimal digits; an
  // empty pin trusts no server.
  std::string certificatePin;
  // Host (and ":port") serving "/relays.properties" over HTTPS; empty: the
  // shipped list is never refreshed.
  std::string webHost;

  // The built-in values with the deployment's overrides: "VELMAR_TLS" ("1"
  // or "0"), "VELMAR_CERTIFICATE_PIN" (64 hexadecimal digits) and
  // "VELMAR_WEB_HOST". A malformed value is ignored and named in the log.
  using Lookup = std::function<std::optional<std::string>(const std::string& name)>;
  static ServerConfig fromEnvironment(const Lookup& lookup = {});
};

}  // namespace velmar

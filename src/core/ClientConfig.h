#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmar {

// Client values that must match the servers' or the deployment's: the key
// that scrambles passwords on the wire (the game server uses the same) and
// the login host. The scramble key is never logged or shown. The built-in
// defaults can be replaced at run time (the scramble key from the
// environment, the login host and port by the desktop program's --host and
// --port options) or by
// the caller (tests use throw-away values).
struct ClientConfig {
  std::string scrambleKey;  // 14 characters A to Z
  std::string loginHost;    // host name or address of the login server
  int loginPort = 9090;     // plain TCP port of the login server

  static constexpr const char* kEnvScrambleKey = "VELMAR_SCRAMBLE_KEY";
  static constexpr size_t kScrambleKeyLength = 14;

  static ClientConfig defaults();
  // The defaults with every well-formed override taken from lookup (the
  // process environment when none is given); a malformed override is
  // ignored and named in the log, never its value.
  using Lookup = std::function<std::optional<std::string>(const std::string& name)>;
  static ClientConfig fromEnvironment(const Lookup& lookup = {});

  static bool isValidScrambleKey(const std::string& key);
  static bool isValidHost(const std::string& host);
};

}  // namespace velmar

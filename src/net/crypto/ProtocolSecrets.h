#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmar {

// Values the client and the game servers must agree on: the signing and
// session-key constant, the session label and the two direction labels.
// They are never logged or shown. The built-in defaults can be replaced at
// run time (environment) or by the caller (tests, local servers).
struct ProtocolSecrets {
  std::string sessionConstant;  // 64 lower-case hexadecimal characters
  std::string sessionLabel;     // 19 ASCII characters
  std::string outgoingLabel;    // 2 ASCII characters, client to server
  std::string incomingLabel;    // 2 ASCII characters, server to client

  static constexpr const char* kEnvSessionConstant = "VELMAR_SESSION_CONSTANT";
  static constexpr const char* kEnvSessionLabel = "VELMAR_SESSION_LABEL";
  static constexpr const char* kEnvOutgoingLabel = "VELMAR_OUTGOING_LABEL";
  static constexpr const char* kEnvIncomingLabel = "VELMAR_INCOMING_LABEL";

  static ProtocolSecrets defaults();
  // The defaults with every well-formed override taken from lookup (the
  // process environment when none is given); a malformed override is
  // ignored and named in the log, never its value.
  using Lookup = std::function<std::optional<std::string>(const std::string& name)>;
  static ProtocolSecrets fromEnvironment(const Lookup& lookup = {});

  static bool isValidConstant(const std::string& value);
  static bool isValidLabel(const std::string& value, size_t length);
  bool isValid() const;
};

}  // namespace velmar

#pragma once

#include <cstddef>
#include <string>

#include "net/RelayConfig.h"

namespace velmar {

// Fetches "/relays.properties" from the web host over HTTPS with standard
// certificate and host-name verification. The list decides where logins
// go, so it is never trusted on a pin or without verification.
class RelayListFetcher {
 public:
  static constexpr const char* kPath = "/relays.properties";
  static constexpr const char* kUserAgent = "VelMar";
  // A list is a few lines; anything larger is refused before it is parsed.
  static constexpr size_t kMaxBodyBytes = 1024 * 1024;

  explicit RelayListFetcher(RelayConfig config) : config_(std::move(config)) {}

  // The body of a 200 answer, each line followed by "\n"; the empty text
  // for any other status. A failure, or a body over kMaxBodyBytes, is
  // logged and gives the empty text.
  std::string fetch() const;

 private:
  RelayConfig config_;
};

}  // namespace velmar

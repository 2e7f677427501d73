#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "net/relay/RelayConfig.h"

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

  // The HTTP client, opened on the first fetch.
  static constexpr const char* kCurlLibrary = "libcurl.so.4";
  struct Calls;

  explicit RelayListFetcher(RelayConfig config) : config_(std::move(config)) {}
  // With the HTTP client taken from the first of these libraries instead.
  RelayListFetcher(RelayConfig config, std::vector<const char*> curlLibrary)
      : config_(std::move(config)), curlLibrary_(std::move(curlLibrary)) {}

  // The body of a 200 answer, each line followed by "\n"; the empty text
  // for any other status. A failure, or a body over kMaxBodyBytes, is
  // logged and gives the empty text, as does a machine without the HTTP
  // client.
  std::string fetch() const;

 private:
  std::shared_ptr<const Calls> calls() const;

  RelayConfig config_;
  std::vector<const char*> curlLibrary_{kCurlLibrary};
};

}  // namespace velmar

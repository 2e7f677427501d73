#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "net/relay/RelayConfig.h"
#include "net/relay/RelayList.h"

namespace velmar {

class LoginClientSettings;

// Decides which host a server connection really goes to: the server
// itself, the relay of a named region, or in AUTO mode whichever of the
// server and the relays answers TCP probes fastest (a relay must win by
// more than 20 ms). The AUTO choice is made once per process and kept as
// "direct" or "relay X": direct returns the host being routed, a relay
// returns the relay, so the login and the game connection are routed alike.
// Process-wide, like the relay list it reads.
class RegionRouter {
 public:
  static constexpr int64_t kUnreachable = std::numeric_limits<int64_t>::max();
  static constexpr int64_t kRelayMarginMs = 20;

  // Replaces the configuration and forgets the table, the loaded flag and
  // the AUTO choice (start-up and tests). Waits for a running refresh.
  static void configure(RelayConfig config);

  static std::string route(const LoginClientSettings& settings, const std::string& host);
  static std::string route(const std::optional<std::string>& region, const std::string& host);
  static std::vector<std::string> getRegions();
  static std::string getDisplayName(const std::optional<std::string>& key);
  static void ensureLoaded();
  static std::string chooseFastest(const std::string& host);
  static int64_t probe(const std::string& host);

  // The current table.
  static RelayList table();
  // "direct", "relay X", or none while no AUTO choice was made.
  static std::optional<std::string> autoChoiceText();
  // Waits for the refresh thread to end (tests).
  static void waitForRefresh();

  // Local and private addresses are never routed.
  static bool isLocalAddress(const std::string& host);
};

}  // namespace velmar

#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velmar {

// How the relay routing reaches the relay list and measures the hosts.
struct RelayConfig {
  // Host (and ":port") serving "/relays.properties" over HTTPS; empty: no refresh.
  std::string webHost;
  // Extra trust anchors for the fetch (PEM file); empty: the system's store.
  std::string caFile;
  int fetchConnectTimeoutMs = 3500;
  int fetchReadTimeoutMs = 3500;
  // The internal file read on first use.
  std::string internalList = "relays.properties";
  // Every probe connects to this port, whichever server is being routed.
  int probePort = 9191;
  int probeConnectTimeoutMs = 900;
  // How long the choice waits for each probe thread.
  int probeWaitMs = 1200;
  // Replaces the TCP probe (best connect time in ms, or kUnreachable).
  std::function<int64_t(const std::string& host)> probe;
};

}  // namespace velmar

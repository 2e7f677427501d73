#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "FakeGameConnection.h"

namespace velmar::test {

// Sends one server payload on a connection over and over from its own
// thread, as fast as the client reads, until it goes: a server that keeps
// the client's reader busy (and posting) while the client shuts down. Sends
// after the client closed its end are dropped.
class RepeatingSender {
 public:
  RepeatingSender(std::shared_ptr<FakeGameConnection> connection, std::vector<uint8_t> payload);
  ~RepeatingSender();
  RepeatingSender(const RepeatingSender&) = delete;
  RepeatingSender& operator=(const RepeatingSender&) = delete;

  // Payloads handed to the connection so far.
  uint64_t sent() const { return sent_.load(); }

 private:
  std::shared_ptr<FakeGameConnection> connection_;
  std::vector<uint8_t> payload_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> sent_{0};
  std::thread thread_;
};

}  // namespace velmar::test

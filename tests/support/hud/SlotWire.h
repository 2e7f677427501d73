#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "FakeGameServer.h"
#include "HudFixture.h"

namespace velmar::test {

// The HUD fixture's client connected to a fake game server that never
// switches the cipher, so requests arrive as plain payloads. sent() returns
// what the client sent since the last call, fenced by a marker frame.
class SlotWire {
 public:
  static constexpr uint8_t kFence = 0xFA;

  explicit SlotWire(HudFixture& fixture) : fixture_(fixture), server_(options()) {
    fixture_.client.connect(server_.host(), server_.port());
    connection_ = server_.waitForConnection();
    // The start-up requests (208, then the login 12) come from the
    // connection thread: both must be in before the first fence, or the
    // login lands in a test's first sent().
    if (connection_) {
      connection_->waitForOpcode(208);
      connection_->waitForOpcode(12);
    }
    sent();
  }
  ~SlotWire() { fixture_.client.disconnect(); }
  SlotWire(const SlotWire&) = delete;
  SlotWire& operator=(const SlotWire&) = delete;

  bool ready() const { return connection_ != nullptr && fixture_.client.isConnected(); }

  std::vector<std::vector<uint8_t>> sent() {
    if (!connection_) return {};
    fixture_.client.sendFrame({kFence});
    connection_->waitForOpcode(kFence);
    std::vector<std::vector<uint8_t>> out;
    const auto frames = connection_->frames();
    for (size_t i = seen_; i < frames.size(); ++i) {
      if (frames[i].opcode() == kFence) continue;
      out.push_back(frames[i].payload);
    }
    seen_ = frames.size();
    return out;
  }

 private:
  static FakeGameServerOptions options() {
    FakeGameServerOptions o;
    o.autoSwitch = false;
    return o;
  }

  HudFixture& fixture_;
  FakeGameServer server_;
  std::shared_ptr<FakeGameConnection> connection_;
  size_t seen_ = 0;
};

using Payloads = std::vector<std::vector<uint8_t>>;

}  // namespace velmar::test

// The game connection's reader on an arbitrary server byte stream: frame
// lengths split across reads of any size, empty frames, a frame cut off by
// the end of the stream, the cipher switch (209 answered by 210) and the
// deciphering of every frame after it. The peer stands in for the socket:
// it waits for the client's opening frames, takes the session request's
// values to encipher what follows the switch, and hands the client the
// stream in pieces the first input byte chooses.
//
// The client must dispatch exactly the complete, non-empty frames other
// than the switch, in order and deciphered to what the server meant; it
// must answer a switch with one 210 sent in the clear and nothing else; and
// it must end as a lost connection when the stream ends.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ServerSessionCipher.h"
#include "TestGameSettings.h"
#include "net/game/DisconnectListener.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/game/NetConfig.h"
#include "net/socket/IoError.h"
#include "net/socket/StreamSocket.h"
#include "net/wire/PacketReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Plan {
  Bytes stream;               // what the server sends, switch frames enciphered
  std::vector<Bytes> frames;  // what the client must dispatch (length bytes and plain payload)
  bool switched = false;
};

class ScriptedPeer : public velmar::StreamSocket {
 public:
  ScriptedPeer(const uint8_t* script, size_t size, int chunkChoice, const velmar::ProtocolSecrets& secrets)
      : script_(script, script + size), chunkChoice_(chunkChoice), secrets_(secrets) {}

  size_t read(uint8_t* buffer, size_t n) override { return deliver(buffer, n, std::nullopt); }
  size_t readWithin(uint8_t* buffer, size_t n, int timeoutMs) override { return deliver(buffer, n, timeoutMs); }

  void writeAll(const uint8_t* data, size_t n) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) throw velmar::IoError("socket closed");
    written_.insert(written_.end(), data, data + n);
    // Each write is one whole frame.
    Bytes frame(data, data + n);
    if (opening_.size() < 3) {
      opening_.push_back(frame);
    } else {
      later_.push_back(frame);
    }
    changed_.notify_all();
  }

  void setNoDelay(bool) override {}
  void shutdownInput() override {}
  void shutdownOutput() override {}
  void close() override {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }
  bool isClosed() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
  }

  // After the client is gone.
  const std::optional<Plan>& plan() const { return plan_; }
  const std::vector<Bytes>& opening() const { return opening_; }
  const std::vector<Bytes>& later() const { return later_; }

 private:
  size_t deliver(uint8_t* buffer, size_t n, std::optional<int> timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Nothing is sent before the login request: by then the client holds its cipher.
    auto ready = [&] { return closed_ || opening_.size() >= 3; };
    if (!timeoutMs) {
      changed_.wait(lock, ready);
    } else if (!changed_.wait_for(lock, std::chrono::milliseconds(*timeoutMs), ready)) {
      throw velmar::ReadTimeoutError("nothing to read yet");
    }
    if (closed_) throw velmar::IoError("socket closed");
    if (!plan_) plan_ = makePlan();
    if (sent_ >= plan_->stream.size()) return 0;
    size_t chunk = chunkChoice_ == 0 ? n : static_cast<size_t>(chunkChoice_ < 128 ? chunkChoice_ : (chunkChoice_ - 127) * 97);
    chunk = std::min({chunk, n, plan_->stream.size() - sent_});
    std::copy_n(plan_->stream.begin() + static_cast<long>(sent_), chunk, buffer);
    sent_ += chunk;
    return chunk;
  }

  Plan makePlan() {
    // The session request is the second opening frame: u16 length, 208,
    // then time, nonce, signature, device, build.
    velmar::PacketReader request(opening_[1], 2);
    if (request.readU8() != 208) std::abort();
    const std::string time = request.readString();
    const std::string nonce = request.readString();
    request.readString();
    const std::string device = request.readString();
    velmar::test::ServerSessionCipher cipher(secrets_, time, nonce, device);

    Plan plan;
    uint64_t counter = 0;
    size_t at = 0;
    while (at < script_.size()) {
      const size_t lo = script_[at];
      const size_t hi = at + 1 < script_.size() ? script_[at + 1] : 0;
      if (at + 1 >= script_.size()) {
        plan.stream.push_back(static_cast<uint8_t>(lo));  // half a length, then the end
        break;
      }
      at += 2;
      const size_t length = lo + 256 * hi;
      const size_t present = std::min(length, script_.size() - at);
      Bytes payload(script_.begin() + static_cast<long>(at), script_.begin() + static_cast<long>(at + present));
      at += present;
      Bytes frame{static_cast<uint8_t>(lo), static_cast<uint8_t>(hi)};
      frame.insert(frame.end(), payload.begin(), payload.end());
      const bool complete = present == length;
      if (length > 0 && complete) {
        if (!plan.switched && payload[0] == 209) {
          plan.switched = true;
          plan.stream.insert(plan.stream.end(), frame.begin(), frame.end());
          continue;
        }
        plan.frames.push_back(frame);
      }
      if (plan.switched && length > 0) {
        cipher.encipherToClient(counter++, payload);
        std::copy(payload.begin(), payload.end(), frame.begin() + 2);
      }
      plan.stream.insert(plan.stream.end(), frame.begin(), frame.end());
    }
    return plan;
  }

  Bytes script_;
  const int chunkChoice_;
  velmar::ProtocolSecrets secrets_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_ = false;
  Bytes written_;
  std::vector<Bytes> opening_;
  std::vector<Bytes> later_;
  std::optional<Plan> plan_;
  size_t sent_ = 0;
};

class EndWatcher : public velmar::DisconnectListener {
 public:
  void onDisconnected() override { ends.add(); }
  fuzzsupport::EventCount ends;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsupport::ScratchFolder scratch("gamestream");
  if (size < 1) return 0;
  velmar::test::TestGameSettings settings;
  settings.tls = true;  // the connector below stands in for the TLS socket
  velmar::GameClientHost host;
  velmar::NetConfig config;
  config.desyncFolder = scratch.path();
  auto peer = std::make_shared<ScriptedPeer>(data + 1, size - 1, data[0], config.secrets);
  config.tlsConnector = [peer](const std::string&, int, int) { return peer; };

  std::mutex framesMutex;
  std::vector<Bytes> dispatched;
  EndWatcher watcher;
  {
    velmar::GameClient client(settings, host, nullptr, config);
    client.setFrameHandler([&](const uint8_t* frame, size_t length) {
      std::lock_guard<std::mutex> lock(framesMutex);
      dispatched.emplace_back(frame, frame + length);
    });
    client.setDisconnectListener(&watcher);
    client.connect("127.0.0.1", 1);
    if (!watcher.ends.waitForFirst()) std::abort();  // the reader never saw the end of the stream
    client.setDisconnectListener(nullptr);
  }
  if (watcher.ends.count() != 1) std::abort();

  const std::optional<Plan>& plan = peer->plan();
  if (!plan) std::abort();
  if (dispatched != plan->frames) std::abort();
  const std::vector<Bytes> expectedLater = plan->switched ? std::vector<Bytes>{{1, 0, 210}} : std::vector<Bytes>{};
  if (peer->later() != expectedLater) std::abort();
  return 0;
}

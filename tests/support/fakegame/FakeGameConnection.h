#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ServerSessionCipher.h"
#include "net/crypto/ProtocolSecrets.h"

namespace velmar::test {

// One client frame as the server saw it.
struct ClientFrame {
  std::vector<uint8_t> payload;  // after deciphering
  std::vector<uint8_t> wire;     // as it arrived
  bool enciphered = false;
  uint64_t counter = 0;  // its sequence number when enciphered
  int opcode() const { return payload.empty() ? -1 : payload[0]; }
};

// The fields of the client's session request (208).
struct SessionRequest {
  std::string time;
  std::string nonce;
  std::string signature;
  std::string deviceId;
  std::string build;
  bool signatureValid = false;
};

class FakeGameConnection;
using FrameScript = std::function<void(FakeGameConnection& connection, const ClientFrame& frame)>;

// The server's end of one client connection. It reads client frames on its
// own thread: a 208 is checked and gives the session key; a 210 in the
// clear after the server's 209 turns deciphering of client payloads on.
class FakeGameConnection {
 public:
  FakeGameConnection(int fd, ProtocolSecrets secrets, bool autoSwitch, FrameScript script);
  ~FakeGameConnection();
  FakeGameConnection(const FakeGameConnection&) = delete;
  FakeGameConnection& operator=(const FakeGameConnection&) = delete;

  // The next client frame in arrival order, waiting up to timeoutMs.
  std::optional<ClientFrame> nextFrame(int timeoutMs = 3000);
  // Skips frames until one with this opcode (the skipped ones stay in frames()).
  std::optional<ClientFrame> waitForOpcode(int opcode, int timeoutMs = 3000);
  // Every client frame received so far.
  std::vector<ClientFrame> frames() const;
  // Waits until at least count frames arrived.
  bool waitForFrameCount(size_t count, int timeoutMs = 3000);

  // A server frame with this payload, enciphered once the 209 was sent.
  void send(const std::vector<uint8_t>& payload);
  // A server frame sent as it is, never enciphered (a second 209, tests).
  void sendClear(const std::vector<uint8_t>& payload);
  // Bytes written as they are: partial frames, garbage.
  void sendRaw(const std::vector<uint8_t>& bytes);
  // The switch: 209 in the clear; later server payloads are enciphered.
  void sendSwitch();

  // End of stream for the client, at a frame boundary.
  void shutdownWrite();
  void close();
  // Waits until the client closed its side.
  bool waitForClientClose(int timeoutMs = 3000);

  std::optional<SessionRequest> session() const;
  bool waitForSession(int timeoutMs = 3000);
  // Clear 210 frames received after the 209.
  int clearSwitchAnswers() const;
  bool clientEnciphers() const { return clientOutgoingOn_.load(); }
  uint64_t serverCounter() const;

 private:
  void readLoop();
  bool readFully(uint8_t* out, size_t n);
  void writeFrame(std::vector<uint8_t> payload, bool mayEncipher);
  void onClientFrame(ClientFrame& frame);

  int fd_;
  ProtocolSecrets secrets_;
  bool autoSwitch_;
  FrameScript script_;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ClientFrame> frames_;
  size_t nextIndex_ = 0;
  std::optional<SessionRequest> session_;
  std::unique_ptr<ServerSessionCipher> cipher_;
  bool clientClosed_ = false;
  int clearSwitchAnswers_ = 0;

  std::mutex writeMutex_;
  std::atomic<bool> switchSent_{false};
  std::atomic<bool> clientOutgoingOn_{false};
  uint64_t clientCounter_ = 0;
  uint64_t serverCounter_ = 0;
  std::atomic<bool> closed_{false};
};

}  // namespace velmar::test

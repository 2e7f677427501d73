#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/crypto/ProtocolSecrets.h"

namespace velmar::test {

class LoopbackListener;

// One pack as the fake server streams it: message 40, then per file 41 and
// 42 chunks, then 43.
struct FakePack {
  int folder = 0;
  int version = 1;
  std::string name = "main";  // the 40 name field (pack 4's sub-folder)
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  int64_t announcedSize = -1;    // -1: the sum of the file sizes
  int closeAfterChunks = -1;     // closes the connection after this many chunks
  bool dataBeforeFile = false;   // sends a chunk before the first 41
  // Called on the session's thread after each chunk sent (a test holds the
  // stream halfway there); the argument counts the chunks sent so far.
  std::function<void(int sent)> afterChunk;

  int64_t size() const;
  // Every regular file below folder, paths relative to it, sorted.
  static FakePack fromFolder(int folder, int version, const std::filesystem::path& root);
  static std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

// The fields of a login request (3).
struct LoginRequest {
  std::string language;
  int revision = 0;
  int protocolVersion = 0;
  std::string clientName;
  int build = 0;
  std::string time;
  std::string nonce;
  std::string signature;
  std::string deviceId;
  bool signatureValid = false;
};

class FakeLoginSession;

struct FakeLoginScript {
  ProtocolSecrets secrets;
  // Pack list, graphics: list number → pack.
  std::map<int, FakePack> graphics;
  std::optional<FakePack> dictionary;  // answered to 13
  int dictionaryId = 40;
  int dictionaryListVersion = 1;
  std::optional<FakePack> sound;       // answered to 20
  std::string soundName = "ogg";
  int soundListVersion = 1;
  size_t chunkSize = 4;
  int chunkDelayMs = 0;  // pause after each chunk (a download that can be watched)
  int listenPort = 0;    // 0: an ephemeral port
  bool sendMotd = true;
  int motdNumber = 7;
  std::string motd = "Welcome";
  int world = 1;
  std::string gameHost = "127.0.0.1";
  int gamePort = 0;
  bool withLeadingByte = false;  // message 100 for protocol 229 and above
  // Seen first for every client frame; true when it handled the frame.
  std::function<bool(FakeLoginSession& session, const std::vector<uint8_t>& payload)> onFrame;
};

// The server's end of one client connection.
class FakeLoginSession {
 public:
  FakeLoginSession(int fd, FakeLoginScript script);
  ~FakeLoginSession();

  void send(const std::vector<uint8_t>& payload);
  void sendRaw(const std::vector<uint8_t>& bytes);
  void close();
  // Streams a pack as message 40 … 43 (honouring its fault settings).
  void servePack(const FakePack& pack);
  void sendPackList();

  std::vector<std::vector<uint8_t>> frames() const;
  std::vector<int> opcodes() const;
  bool waitForOpcode(int opcode, int timeoutMs = 5000) const;
  std::optional<LoginRequest> login() const;
  bool isClosed() const;

 private:
  void readLoop();
  void handle(const std::vector<uint8_t>& payload);
  LoginRequest parseLogin(const std::vector<uint8_t>& payload) const;

  int fd_;
  const FakeLoginScript script_;  // as it was when the connection came
  std::thread thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::vector<uint8_t>> frames_;
  std::optional<LoginRequest> login_;
  std::mutex writeMutex_;
  bool closed_ = false;
};

// A login server on 127.0.0.1 with an ephemeral port.
class FakeLoginServer {
 public:
  explicit FakeLoginServer(FakeLoginScript script);
  ~FakeLoginServer();
  FakeLoginServer(const FakeLoginServer&) = delete;
  FakeLoginServer& operator=(const FakeLoginServer&) = delete;

  int port() const;
  // Changes the script for connections accepted from now on.
  void updateScript(const std::function<void(FakeLoginScript&)>& change);
  // The n-th accepted connection (0 first), waiting for it.
  std::shared_ptr<FakeLoginSession> session(size_t index, int timeoutMs = 5000);
  size_t sessionCount() const;
  // Refuses new connections; the sessions it has go on.
  void stopAccepting();
  void stop();

  // HMAC-SHA256 over "time|nonce|device|38", lower-case hex.
  static std::string expectedSignature(const std::string& constant, const std::string& time, const std::string& nonce,
                                       const std::string& deviceId);

 private:
  FakeLoginScript script_;
  mutable std::mutex mutex_;
  std::condition_variable accepted_;
  std::vector<std::shared_ptr<FakeLoginSession>> sessions_;
  std::unique_ptr<LoopbackListener> listener_;
};

}  // namespace velmar::test

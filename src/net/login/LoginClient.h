#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "assets/PackStore.h"
#include "framework/core/ApplicationType.h"
#include "net/game/LoginLink.h"
#include "net/login/LoginConfig.h"
#include "net/login/PackTransfer.h"

namespace fw {
class Thread;
}

namespace velmar {

class GameClient;
class LoginClientHost;
class LoginClientSettings;
class LoginProgressListener;
class PacketReader;
class SocketInput;
class StreamSocket;

// The connection to the login server: the signed login, the pack list and
// the pack download, the message of the day, and the hand-over of the game
// server's address to the game connection. One per process, connected
// again for every login. A daemon thread "LoginClient-Response" reads the
// frames (u16 little-endian length, opcode, body) and handles each message.
//
// Frames from different threads never interleave (one lock around the
// sender), and the closing operations wait for the message the reader is
// handling, so a close never deletes a folder under a chunk being written.
class LoginClient : public LoginLink {
 public:
  static constexpr int kClientBuild = 38;
  static constexpr int kReadBufferSize = 5000;

  // The data folder is created and the stored pack versions are read.
  LoginClient(LoginClientSettings& settings, LoginClientHost& host, std::filesystem::path dataFolder,
              LoginConfig config = LoginConfig());
  // The data folder of the current application's local storage.
  LoginClient(LoginClientSettings& settings, LoginClientHost& host, LoginConfig config = LoginConfig());
  ~LoginClient() override;
  LoginClient(const LoginClient&) = delete;
  LoginClient& operator=(const LoginClient&) = delete;

  // Waits for a call into the listener it replaces: once it returns, that
  // listener is called no more and may go.
  void setProgressListener(LoginProgressListener* listener);
  // The current listener, to compare with; calls go through callProgressListener.
  LoginProgressListener* progressListener() const { return listener_.load(); }
  // Calls the progress listener, if there is one, under the listener lock.
  // Any thread; false when there is none.
  bool callProgressListener(const std::function<void(LoginProgressListener&)>& call);
  void setGameClient(GameClient* client) { gameClient_.store(client); }

  // Routes the host, opens the connection (TLS on the TLS port when the
  // settings switch it on) and starts the reader. Throws IoError.
  void connect(const std::string& host, int port, int timeoutMs);
  // Message 3; throws IoError.
  void sendLogin(int protocolVersion, const std::string& language, const std::string& clientName,
                 int clientRevision) override;
  // Message 19; throws IoError.
  void sendWorldChoice(int first, int second) override;
  // Message 16; throws IoError.
  void requestGameServer(int world);
  // After a message of the day: asks for the game server of the settings' world, once.
  void continueAfterMessage();
  // Closes everything and reports error 1.
  void disconnect() override;
  // Closes everything without a report.
  void closeSilently();
  // Closes silently and waits for every reader thread, so nothing it
  // started (a game connection's hand-over) is still running afterwards.
  void shutdown();
  // Frames and writes one message; throws IoError ("not connected", a
  // payload over 65535 bytes, a write failure).
  void sendFrame(const std::vector<uint8_t>& payload);

  bool isConnected() const;
  // Handles one frame (length bytes, opcode, body) as the reader thread
  // does, on the calling thread; tools and the frame fuzzer use it.
  void handleFrame(const std::vector<uint8_t>& frame);
  bool isAwaitingMessageAck() const { return awaitingMessageAck_.load(); }
  PackStore& store() { return store_; }
  const LoginConfig& config() const { return config_; }

  // The request signature over (time, nonce, device); empty on failure.
  std::string sign(int64_t timeMillis, const std::string& nonce, const std::optional<std::string>& deviceId) const;
  static std::string sign(const ProtocolSecrets& secrets, int64_t timeMillis, const std::string& nonce,
                          const std::optional<std::string>& deviceId);
  // The client name with "/" and the platform, unless it already holds a "/".
  static std::string clientNameWithPlatform(const std::string& name, std::optional<fw::ApplicationType> platform);
  // The login message body (opcode first).
  std::vector<uint8_t> buildLoginMessage(int protocolVersion, const std::string& language,
                                         const std::string& clientName, int clientRevision, int64_t timeMillis,
                                         uint32_t random, const std::optional<std::string>& deviceId) const;

 private:
  struct Connection {
    std::shared_ptr<StreamSocket> socket;
    std::unique_ptr<SocketInput> input;
    std::atomic<std::thread::id> readerId{};
  };

  void resetConnection();
  // Ends the connection (only when it is still `expected`, if one is given);
  // reports error 1 unless silent. Returns false when nothing was done.
  bool closeConnection(bool silent, const std::shared_ptr<Connection>& expected);
  void readLoop(const std::shared_ptr<Connection>& connection);
  void handleFrame(const std::shared_ptr<Connection>& connection, const std::vector<uint8_t>& frame);
  void dispatch(PacketReader& reader, int opcode);
  void handleServerError(PacketReader& reader);
  void handleMessageOfTheDay(PacketReader& reader);
  void handleGameServer(PacketReader& reader);
  void disconnectFromReader();
  void reportSend(float progress, const std::string& statusKey);
  std::string translate(const std::string& key) const;
  void pruneRetiredThreads();
  std::shared_ptr<Connection> currentConnection() const;

  LoginClientSettings& settings_;
  LoginClientHost& host_;
  LoginConfig config_;
  PackStore store_;
  PackTransfer transfer_;

  // Held by every call into the listener (inside handleMutex_) and by its
  // setter; recursive, so a listener may report, close or switch listeners
  // from inside a call.
  std::recursive_mutex listenerMutex_;
  std::atomic<LoginProgressListener*> listener_{nullptr};
  std::atomic<GameClient*> gameClient_{nullptr};
  std::atomic<bool> awaitingMessageAck_{false};
  std::atomic<bool> closing_{false};

  mutable std::mutex stateMutex_;  // connection_, reader_, retired_
  std::shared_ptr<Connection> connection_;
  std::unique_ptr<fw::Thread> reader_;
  std::vector<std::unique_ptr<fw::Thread>> retired_;

  std::mutex sendMutex_;
  // Held while the reader handles one message and by the closing operations.
  std::recursive_mutex handleMutex_;
  std::shared_ptr<Connection> handling_;  // the connection whose message is being handled
};

}  // namespace velmar

/*
 * Keeps one framed connection to the login server and carries a login through to the game server.
 * connect replaces the old connection and starts a reader thread; readLoop cuts the stream into
 * frames, handleFrame takes them one at a time, and dispatch hands them to the pack transfer or a
 * handler here, ending with handleGameServer, which stores the address and may connect the
 * GameClient. Sending needs a connect first. Comparing with connection_ tells a reader whether it
 * is still the current one. Nested locks are taken in the order handleMutex_, listenerMutex_,
 * stateMutex_.
 */
#include "net/login/LoginClient.h"

#include <iostream>
#include <sstream>
#include <thread>

#include "core/PlatformHooks.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/core/Thread.h"
#include "assets/AssetReloadTask.h"
#include "net/game/GameClient.h"
#include "net/game/GameRequests.h"
#include "net/socket/IoError.h"
#include "net/login/LoginClientHost.h"
#include "net/login/LoginClientSettings.h"
#include "net/login/LoginProgressListener.h"
#include "net/wire/PacketErrors.h"
#include "net/wire/PacketReader.h"
#include "net/wire/PacketWriter.h"
#include "net/relay/RegionRouter.h"
#include "net/crypto/RequestSigner.h"
#include "net/crypto/SecureRandom.h"
#include "net/socket/SocketInput.h"
#include "net/socket/StreamSocket.h"
#include "net/socket/TcpSocket.h"
#include "net/socket/TlsSocketFactory.h"

namespace velmar {

namespace {

const char* kTag = "LoginClient";
const char* kConnectionFailedKey = "id_connection_to_login_server_failed";

std::filesystem::path currentDataFolder() {
  return PackStore::dataFolderUnder(fw::Application::current().getFiles().localRoot());
}

// Empty when no application is running, as in a tool; the client name then goes out without a
// platform.
std::optional<fw::ApplicationType> currentPlatform() {
  if (!fw::Application::hasCurrent()) return std::nullopt;
  return fw::Application::current().getType();
}

}  // namespace

// store_ has to be declared before transfer_, which is built on it. The callbacks use members that
// are constructed after transfer_, so they must not run before the initialisers are done.
LoginClient::LoginClient(LoginClientSettings& settings, LoginClientHost& host, std::filesystem::path dataFolder,
                         LoginConfig config)
    : settings_(settings),
      host_(host),
      config_(std::move(config)),
      store_(std::move(dataFolder)),
      transfer_(store_, settings_,
                PackTransfer::Callbacks{
                    [this](const std::vector<uint8_t>& payload) { sendFrame(payload); },
                    [this] { disconnectFromReader(); },
                    [this](const std::function<void(LoginProgressListener&)>& call) { callProgressListener(call); },
                    [this](const std::string& key) { return translate(key); },
                    [this](const AssetReloadTask& task) {
                      // The posted task holds the host pointer and a copy of the reload task but
                      // not this object, so it may run after the client is gone; the host must
                      // still exist then.
                      LoginClientHost* target = &host_;
                      if (!fw::Application::hasCurrent()) {
                        fw::Log::error(kTag, "no render thread for the asset reload");
                        return;
                      }
                      fw::Application::current().postRunnable([target, task] { target->reloadAssets(task); });
                    },
                }) {
  store_.createDataFolder();
  store_.loadVersions();
}

LoginClient::LoginClient(LoginClientSettings& settings, LoginClientHost& host, LoginConfig config)
    : LoginClient(settings, host, currentDataFolder(), std::move(config)) {}

LoginClient::~LoginClient() { shutdown(); }

// Must not run on a reader thread, which would then wait for itself. The threads are moved out
// under stateMutex_ but joined after it is released, because a reader takes that lock in
// currentConnection before it can leave its loop.
void LoginClient::shutdown() {
  closing_.store(true);
  closeConnection(true, nullptr);
  std::vector<std::unique_ptr<fw::Thread>> threads;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    threads = std::move(retired_);
    if (reader_) threads.push_back(std::move(reader_));
  }
  for (auto& t : threads) {
    if (t->isStarted()) t->join();
  }
}

std::string LoginClient::translate(const std::string& key) const { return host_.translate(settings_.getLanguage(), key); }

// Hands out a shared owner, so the socket and input stay alive for the caller even if another
// thread drops connection_ meanwhile.
std::shared_ptr<LoginClient::Connection> LoginClient::currentConnection() const {
  std::lock_guard<std::mutex> lock(stateMutex_);
  return connection_;
}

bool LoginClient::isConnected() const { return currentConnection() != nullptr; }

// Drops the readers that have finished. A thread still running fails the first test, is not
// joined, and stays in the list for a later pass or for shutdown.
void LoginClient::pruneRetiredThreads() {
  // stateMutex_ held by the caller.
  std::erase_if(retired_, [](const std::unique_ptr<fw::Thread>& t) { return !t->isAlive() && t->join(0); });
}

// Closing the socket comes before the join, since it is what wakes a reader blocked in a read. The
// transfer is reset last, under handleMutex_, so a message still being handled finishes first.
void LoginClient::resetConnection() {
  std::shared_ptr<Connection> old;
  std::unique_ptr<fw::Thread> oldReader;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    old = std::move(connection_);
    oldReader = std::move(reader_);
  }
  if (old) old->socket->close();
  if (oldReader) {
    // connect from the reader thread itself must not wait for itself.
    bool self = old && old->readerId.load() == std::this_thread::get_id();
    // The wait is bounded, so the reader may still be running afterwards; it is kept in retired_
    // rather than destroyed.
    if (!self) oldReader->join(config_.readerJoinMs);
    std::lock_guard<std::mutex> lock(stateMutex_);
    retired_.push_back(std::move(oldReader));
    pruneRetiredThreads();
  }
  std::lock_guard<std::recursive_mutex> handle(handleMutex_);
  transfer_.reset();
  awaitingMessageAck_.store(false);
}

// The old connection is gone before the new one is tried, so when opening the socket throws, the
// client is left unconnected.
void LoginClient::connect(const std::string& host, int port, int timeoutMs) {
  resetConnection();
  std::string routed = RegionRouter::route(settings_, host);
  closing_.store(false);
  std::shared_ptr<StreamSocket> socket;
  // With TLS on, the port argument is not used; the settings' TLS port takes its place.
  if (settings_.isTlsEnabled()) {
    socket = TlsSocketFactory::connect(routed, settings_.getLoginTlsPort(), timeoutMs, config_.servers.certificatePin);
  } else {
    socket = TcpSocket::connect(routed, port, timeoutMs);
  }
  try {
    // Only a matter of latency: the connection works without the option, so a failure does not
    // stop the login.
    socket->setNoDelay(true);
  } catch (const std::exception&) {
  }
  auto connection = std::make_shared<Connection>();
  connection->socket = socket;
  connection->input = std::make_unique<SocketInput>(socket);
  std::lock_guard<std::mutex> lock(stateMutex_);
  // Published before the reader starts, because readLoop runs only while its own connection is the
  // current one; otherwise the thread could end at once.
  connection_ = connection;
  reader_ = std::make_unique<fw::Thread>("LoginClient-Response", [this, connection] { readLoop(connection); }, true);
  reader_->start();
}

// The frame goes to the connection that was current on entry, even if a connect replaces it
// meanwhile. The length counts the opcode and body but not its own two bytes: a payload of 300
// bytes starts with 44, 1, as 1 * 256 + 44 = 300.
void LoginClient::sendFrame(const std::vector<uint8_t>& payload) {
  std::shared_ptr<Connection> connection = currentConnection();
  if (!connection) throw IoError("not connected");
  if (payload.size() > 65535) throw IoError("frame too long: " + std::to_string(payload.size()));
  std::vector<uint8_t> frame;
  frame.reserve(payload.size() + 2);
  frame.push_back(static_cast<uint8_t>(payload.size() & 0xFF));
  frame.push_back(static_cast<uint8_t>((payload.size() >> 8) & 0xFF));
  frame.insert(frame.end(), payload.begin(), payload.end());
  std::lock_guard<std::mutex> lock(sendMutex_);
  connection->socket->writeAll(frame.data(), frame.size());
}

void LoginClient::setProgressListener(LoginProgressListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  listener_.store(listener);
}

bool LoginClient::callProgressListener(const std::function<void(LoginProgressListener&)>& call) {
  // The message lock first, as the reader holds it: a listener that closes
  // the connection from a call made on another thread cannot then wait for
  // a reader that waits for this call.
  std::lock_guard<std::recursive_mutex> handle(handleMutex_);
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  LoginProgressListener* listener = listener_.load();
  if (listener == nullptr) return false;
  // Both locks are held during the call, so a listener that blocks here also holds up the reader's
  // next message and setProgressListener.
  call(*listener);
  return true;
}

// The senders call this before writing their frame, so the listener has seen the step even when
// the send then throws.
void LoginClient::reportSend(float progress, const std::string& statusKey) {
  callProgressListener([&](LoginProgressListener& listener) {
    listener.onProgress(progress);
    listener.onStatus(translate(statusKey));
  });
}

std::string LoginClient::sign(const ProtocolSecrets& secrets, int64_t timeMillis, const std::string& nonce,
                              const std::optional<std::string>& deviceId) {
  return RequestSigner(secrets.sessionConstant).sign(timeMillis, nonce, deviceId);
}

std::string LoginClient::sign(int64_t timeMillis, const std::string& nonce,
                              const std::optional<std::string>& deviceId) const {
  return sign(config_.secrets, timeMillis, nonce, deviceId);
}

// For example, "abc" on Android becomes "abc/android", while "abc/x" stays as it is. A platform
// without a case of its own gives "/unknown".
std::string LoginClient::clientNameWithPlatform(const std::string& name, std::optional<fw::ApplicationType> platform) {
  if (name.find('/') != std::string::npos || !platform) return name;
  switch (*platform) {
    case fw::ApplicationType::Android: return name + "/android";
    case fw::ApplicationType::iOS: return name + "/ios";
    case fw::ApplicationType::Desktop: return name + "/desktop";
    default: return name + "/unknown";
  }
}

// The order and width of the fields are the wire format. The revision has one byte, so it must lie
// in 0..255; the protocol version has two.
std::vector<uint8_t> LoginClient::buildLoginMessage(int protocolVersion, const std::string& language,
                                                    const std::string& clientName, int clientRevision,
                                                    int64_t timeMillis, uint32_t random,
                                                    const std::optional<std::string>& deviceId) const {
  std::string nonce = GameRequests::sessionNonce(timeMillis, random);
  PacketWriter writer;
  writer.writeU8(3);
  writer.writeU8(36);
  writer.writeString(language);
  writer.writeU8(clientRevision);
  writer.writeU16(protocolVersion);
  writer.writeU8(0);
  writer.writeString(clientNameWithPlatform(clientName, currentPlatform()));
  writer.writeU16(kClientBuild);
  // Time and nonce are sent in the same form that is signed below; changing one without the other
  // would make the signature disagree with the message.
  writer.writeString(std::to_string(timeMillis));
  writer.writeString(nonce);
  writer.writeString(sign(timeMillis, nonce, deviceId));
  // Written even without a device identifier, so the message keeps the same number of fields.
  writer.writeString(deviceId.value_or(""));
  return writer.toBytes();
}

void LoginClient::sendLogin(int protocolVersion, const std::string& language, const std::string& clientName,
                            int clientRevision) {
  reportSend(0.1f, "id_connect_to_login_server");
  std::optional<std::string> deviceId;
  // A missing identifier does not stop the login: the error is logged and deviceId stays empty.
  try {
    deviceId = settings_.getDeviceId();
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "no device identifier for the login", e);
  }
  // A configured generator takes precedence; the test is needed because calling an empty
  // std::function throws.
  uint32_t random = config_.random ? config_.random() : SecureRandom::next32();
  sendFrame(buildLoginMessage(protocolVersion, language, clientName, clientRevision, fw::Time::currentTimeMillis(),
                              random, deviceId));
}

// Each value is cut to its low byte, so only 0..255 arrives unchanged.
void LoginClient::sendWorldChoice(int first, int second) {
  reportSend(0.2f, "id_connection_to_game_server_established");
  sendFrame({19, static_cast<uint8_t>(first & 0xFF), static_cast<uint8_t>(second & 0xFF)});
}

// The world number goes out low byte first: world 258 is sent as 2, 1.
void LoginClient::requestGameServer(int world) {
  reportSend(0.7f, "id_connect_to_game_server");
  sendFrame({16, static_cast<uint8_t>(world & 0xFF), static_cast<uint8_t>((world >> 8) & 0xFF)});
}

void LoginClient::continueAfterMessage() {
  // The exchange reads and clears the flag in one step, so of two calls after one message, even on
  // different threads, only one sends the request.
  if (!awaitingMessageAck_.exchange(false)) return;
  try {
    requestGameServer(settings_.getWorldNumber());
  } catch (const IoError& e) {
    fw::Log::error(kTag, "could not ask for the game server", e);
    disconnect();
  }
}

void LoginClient::disconnect() { closeConnection(false, nullptr); }

void LoginClient::closeSilently() {
  // Stays set until the next connect, so a read that fails because of this close ends the reader
  // without a report.
  closing_.store(true);
  closeConnection(true, nullptr);
}

// Without an expected connection this closes whatever is there, and a call that is not silent
// reports error 1 even when nothing was open.
bool LoginClient::closeConnection(bool silent, const std::shared_ptr<Connection>& expected) {
  std::shared_ptr<Connection> old;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    // Compared under the same lock that connect publishes with, so a reader of an older connection
    // cannot close its successor.
    if (expected && connection_ != expected) return false;
    old = std::move(connection_);
    // Set aside and not joined, since this may be running on that very thread.
    if (reader_) retired_.push_back(std::move(reader_));
  }
  // Closing the socket first ends a blocked read or write; then wait for the
  // message being handled before touching the transfer.
  if (old) old->socket->close();
  {
    std::lock_guard<std::recursive_mutex> handle(handleMutex_);
    transfer_.abandon();
    awaitingMessageAck_.store(false);
  }
  if (!silent) {
    callProgressListener([&](LoginProgressListener& listener) { listener.onError(1, translate(kConnectionFailedKey)); });
  }
  return true;
}

// Ends the connection whose message is being handled, so a newer one opened meanwhile is left
// alone. With no such connection, it closes the current one.
void LoginClient::disconnectFromReader() {
  std::shared_ptr<Connection> connection = handling_;
  if (connection) {
    closeConnection(false, connection);
  } else {
    disconnect();
  }
}

void LoginClient::readLoop(const std::shared_ptr<Connection>& connection) {
  // Stored before any message is handled, so that resetConnection can recognise a connect made
  // from this thread.
  connection->readerId.store(std::this_thread::get_id());
  try {
    while (currentConnection() == connection) {
      int lo = connection->input->readByte();
      // After an end of stream on the first byte, the second is not asked for.
      int hi = lo < 0 ? -1 : connection->input->readByte();
      if (lo < 0 || hi < 0) throw EndOfStreamError("end of stream");
      size_t length = static_cast<size_t>(hi) * 256 + static_cast<size_t>(lo);
      // A frame needs at least its opcode, so length 0 ends the connection.
      if (length == 0) {
        fw::Log::error(kTag, "malformed login frame: length 0");
        closeConnection(false, connection);
        return;
      }
      // The length bytes are kept in front, since handleFrame expects the opcode at index 2.
      std::vector<uint8_t> frame(length + 2);
      frame[0] = static_cast<uint8_t>(lo);
      frame[1] = static_cast<uint8_t>(hi);
      connection->input->readFully(frame.data() + 2, length);
      handleFrame(connection, frame);
    }
  } catch (const IoError& e) {
    // Closing the socket on purpose also fails the read; only a failure on the connection still in
    // use counts as lost and is reported.
    if (!closing_.load() && currentConnection() == connection) {
      fw::Log::info(kTag, std::string("login connection lost: ") + e.what());
      closeConnection(false, connection);
    }
  }
}

void LoginClient::handleFrame(const std::vector<uint8_t>& frame) {
  // Two length bytes and an opcode are the least that the other overload can index.
  if (frame.size() < 3) {
    fw::Log::error(kTag, "malformed login frame: length 0");
    closeConnection(false, currentConnection());
    return;
  }
  handleFrame(currentConnection(), frame);
}

void LoginClient::handleFrame(const std::shared_ptr<Connection>& connection, const std::vector<uint8_t>& frame) {
  std::lock_guard<std::recursive_mutex> handle(handleMutex_);
  // Checked once the lock is held, because the connection may have been closed or replaced during
  // the wait; its message is then dropped. With no connection at all both sides are null, so a
  // tool's frame is still handled.
  if (currentConnection() != connection) return;
  handling_ = connection;
  int opcode = frame[2];
  try {
    PacketReader reader(frame);
    // Steps over the length and the opcode, so the handlers start reading at the body.
    reader.readU16();
    reader.readU8();
    dispatch(reader, opcode);
  } catch (const IoError&) {
    handling_.reset();
    throw;
  } catch (const std::exception& e) {
    // A message that runs past its frame: the stream can no longer be trusted.
    fw::Log::error(kTag, "malformed login frame (opcode " + std::to_string(opcode) + ")", e);
    closeConnection(false, connection);
  }
  handling_.reset();
}

void LoginClient::dispatch(PacketReader& reader, int opcode) {
  switch (opcode) {
    case 11: handleServerError(reader); break;
    case 20: handleMessageOfTheDay(reader); break;
    case 40: transfer_.beginDownload(reader); break;
    case 41: transfer_.beginFile(reader); break;
    case 42: transfer_.writeChunk(reader); break;
    case 43: transfer_.endDownload(); break;
    case 50: transfer_.handlePackList(reader); break;
    case 51: transfer_.skipPackInfo(reader); break;
    case 100: handleGameServer(reader); break;
    // An unknown message can be skipped without harm to the next one, as its frame has already
    // been read whole.
    default: {
      std::ostringstream line;
      line << "Unknown LOGIN packet ID: 0x" << std::hex << opcode;
      std::cout << line.str() << std::endl;
      break;
    }
  }
}

void LoginClient::handleServerError(PacketReader& reader) {
  int code = reader.readU16();
  std::string message = reader.readText();
  std::optional<std::string> link;
  // Only code 4 may carry a link. One that is missing from the frame is tolerated here instead of
  // counting as a malformed message.
  if (code == 4) {
    try {
      link = reader.readString();
    } catch (const BufferUnderflowError&) {
    }
  }
  callProgressListener([&](LoginProgressListener& listener) {
    // Closed before the report, so a new connection that the listener opens from onError is not
    // closed again, and silently, so error 1 is not reported on top of the server's code.
    closeSilently();
    listener.onError(code, message);
  });
  if (code == 4) PlatformHooks::openGuideLink(message, link.value_or(""));
}

void LoginClient::handleMessageOfTheDay(PacketReader& reader) {
  int number = reader.readU16();
  std::string text = reader.readString();
  reader.readString();
  // Set before the report, so a listener that answers at once is heard.
  awaitingMessageAck_.store(true);
  callProgressListener([&](LoginProgressListener& listener) { listener.onMessageOfTheDay(number, text); });
}

void LoginClient::handleGameServer(PacketReader& reader) {
  // From protocol 229 on, one more byte stands before the world number. At 228 the world comes
  // first; skipping wrongly would shift the fields after it by one byte.
  if (settings_.getProtocolVersion() >= 229) reader.readU8();
  int world = reader.readU16();
  std::string host = reader.readString();
  int port = reader.readU16();
  fw::Log::info(kTag, "Game server: host=" + host + " port=" + std::to_string(world) + " localPort=" + std::to_string(port));
  // Stored whether or not a game connection follows, so the address is also there after character
  // creation, when the connect below is left out.
  settings_.setDefaultWorldNumber(world);
  settings_.setGameHost(host);
  settings_.setGamePort(port);
  GameClient* game = gameClient_.load();
  if (game != nullptr && !settings_.isCreatingCharacter()) {
    {
      // Handed over under the listener lock: a switch either waits for it
      // (and then finds the game connection on the old listener) or comes
      // first (and the new one is handed over).
      std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
      game->setLoadingListener(listener_.load());
    }
    // The settings keep the host as the server sent it; routing is applied only to the host
    // connected to.
    game->connect(RegionRouter::route(settings_, host), port);
  }
}

}  // namespace velmar

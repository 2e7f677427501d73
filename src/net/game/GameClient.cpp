/*
 * Runs the game connection from connect to teardown. A connection thread opens the socket,
 * installs it as the current connection, starts a reader thread and sends the opening requests;
 * the reader then cuts the stream into frames, deciphers them and hands them to the dispatcher or
 * a frame handler. Requests may come from other threads and meet in sendLocked under one send
 * lock. Each connect takes a generation number, by which an overtaken attempt recognises itself,
 * and disconnect undoes the state in a fixed order. Listeners are called under a recursive lock
 * that their setters also take.
 */
#include "net/game/GameClient.h"

#include <unicode/uchar.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>

#include "core/CrashFolder.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"
#include "framework/core/Thread.h"
#include "net/crypto/RequestSigner.h"
#include "net/crypto/SecureRandom.h"
#include "net/crypto/SessionCipher.h"
#include "net/dispatch/GameMessageDispatcher.h"
#include "net/game/DisconnectListener.h"
#include "net/game/GameClientHost.h"
#include "net/game/GameClientSettings.h"
#include "net/game/GameRequests.h"
#include "net/game/InventoryListener.h"
#include "net/game/LoginLink.h"
#include "net/game/WorldEventListener.h"
#include "net/login/LoginProgressListener.h"
#include "net/socket/IoError.h"
#include "net/socket/SocketInput.h"
#include "net/socket/StreamSocket.h"
#include "net/socket/TcpSocket.h"

namespace velmar {

namespace {

constexpr const char* kTag = "GameClient";
// The largest length the two length bytes can carry: 255 + 256 * 255 = 65535.
constexpr size_t kMaxPayload = 65535;
// Two seconds, in the nanoseconds that isWithinNoticeWindow compares.
constexpr int64_t kNoticeWindowNanos = 2'000'000'000;

// The client getInstance returns. The constructor and connect store it outright; the ways out use
// compare-exchange, so a client going away removes only itself and not one that has since taken
// its place.
std::atomic<GameClient*> gInstance{nullptr};

// Guards the name and email together, so a reader never pairs the name of one account with the
// email of another.
std::mutex gPendingMutex;
std::optional<std::string> gPendingName;
std::optional<std::string> gPendingEmail;

// The connection this thread is reading, or null on other threads. connect and disconnect compare
// it before joining a reader, because either may run on the reader itself, which must not wait for
// its own end.
thread_local const void* tReaderOf = nullptr;

// Compares one UTF-16 unit at a time, by upper case first and then by lower case for letters whose
// upper forms differ. "Anna" equals "aNNA". Texts of different length are unequal at once, so no
// mapping that changes the length, such as one letter to two, is considered.
bool equalsIgnoreCase(const std::string& a, const std::string& b) {
  std::u16string x = fw::TextUtil::toUtf16(a);
  std::u16string y = fw::TextUtil::toUtf16(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    UChar32 c1 = x[i];
    UChar32 c2 = y[i];
    if (c1 == c2) continue;
    UChar32 u1 = u_toupper(c1);
    UChar32 u2 = u_toupper(c2);
    if (u1 == u2) continue;
    if (u_tolower(u1) == u_tolower(u2)) continue;
    return false;
  }
  return true;
}

// Gives two digits for every value: 0x05 becomes "05" and 0xAF becomes "AF".
std::string hexByte(uint8_t b) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s(2, '0');
  s[0] = digits[b >> 4];
  s[1] = digits[b & 0xF];
  return s;
}

// Formats the local time for the desync log. The classic locale keeps day and month names in
// English whatever locale the process uses, and localtime_r fills a local buffer, so threads don't
// share one.
std::string localDateTime() {
  std::time_t now = static_cast<std::time_t>(fw::Time::currentTimeMillis() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::put_time(&local, "%a %b %d %H:%M:%S %Z %Y");
  return out.str();
}

// Runs one step and logs whatever it throws instead of passing it on. The teardown relies on this:
// a failing listener or host call must not stop the steps after it, such as the one that sets
// closing_ back to false.
template <typename F>
void guarded(const char* step, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    fw::Log::error(kTag, std::string("connection step failed: ") + step, e);
  } catch (...) {
    fw::Log::error(kTag, std::string("connection step failed: ") + step);
  }
}

}  // namespace

// One socket with its reader. It is held through shared pointers, so a thread still using it keeps
// it alive after connection_ is reset. Once tornDown is set, the reader drops further frames and
// no longer starts a disconnect of its own.
struct GameClient::Connection {
  std::shared_ptr<StreamSocket> socket;
  std::shared_ptr<SocketInput> input;
  std::weak_ptr<fw::Thread> reader;  // owned by threads_
  std::atomic<bool> tornDown{false};
};

GameClient::GameClient(GameClientSettings& settings, GameClientHost& host, LoginLink* login, NetConfig config)
    : settings_(settings),
      host_(host),
      login_(login),
      config_(std::move(config)),
      dispatcher_(std::make_unique<GameMessageDispatcher>(*this)) {
  gInstance.store(this);
}

// The listeners are cleared before shutdown, so the disconnect that it runs finds none to call
// while their owners may be going away too.
GameClient::~GameClient() {
  loadingListener_.store(nullptr);
  worldListener_.store(nullptr);
  playerListener_.store(nullptr);
  effectListener_.store(nullptr);
  inventoryListener_.store(nullptr);
  disconnectListener_.store(nullptr);
  shutdown();
  GameClient* self = this;
  gInstance.compare_exchange_strong(self, nullptr);
}

// Ends every thread the client started. Raising the generation first makes an attempt still
// connecting see that it is stale and close its socket instead of installing it.
void GameClient::shutdown() {
  generation_.fetch_add(1);
  // A connection thread can add a reader after the list was swapped out, so passes repeat until
  // one finds the list empty. Joining happens outside stateMutex_, which the threads need in order
  // to finish.
  for (;;) {
    std::vector<std::shared_ptr<fw::Thread>> threads;
    {
      std::lock_guard<std::mutex> lock(stateMutex_);
      threads.swap(threads_);
    }
    if (threads.empty()) break;
    // A connection still being made finishes, sees it is stale and closes.
    disconnect();
    for (auto& t : threads) t->join();
  }
  disconnect();
}

GameClient* GameClient::getInstance() { return gInstance.load(); }

// The listener setters wait for a frame being dispatched (and the
// disconnect's calls) to finish: once one returns, nothing calls the old
// listener any more, so its owner may go.
void GameClient::setLoadingListener(LoginProgressListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  loadingListener_.store(listener);
}
void GameClient::setWorldEventListener(WorldEventListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  worldListener_.store(listener);
}
void GameClient::setPlayerEventListener(PlayerEventListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  playerListener_.store(listener);
}
void GameClient::setEffectTimerListener(EffectTimerListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  effectListener_.store(listener);
}
void GameClient::setInventoryListener(InventoryListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  inventoryListener_.store(listener);
}
void GameClient::setDisconnectListener(DisconnectListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  disconnectListener_.store(listener);
}

// Returns false when no listener is set, which lets reportConnectFailure log the failure instead.
// The lock is held during the call, so a setter on another thread can't return while the old
// listener is in use.
bool GameClient::callLoadingListener(const std::function<void(LoginProgressListener&)>& call) {
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  LoginProgressListener* listener = loadingListener_.load();
  if (listener == nullptr) return false;
  call(*listener);
  return true;
}

// Returns a shared copy, so the caller can go on using the connection after the lock is released
// even if a disconnect resets connection_ meanwhile.
std::shared_ptr<GameClient::Connection> GameClient::currentConnection() const {
  std::lock_guard<std::mutex> lock(stateMutex_);
  return connection_;
}

std::shared_ptr<SessionCipher> GameClient::sessionCipher() const {
  std::lock_guard<std::mutex> lock(stateMutex_);
  return cipher_;
}

// Also false between the setting of tornDown and the closing of the socket, for example while the
// reader drains after sendCrashReportAndClose.
bool GameClient::isConnected() const {
  auto connection = currentConnection();
  return connection && connection->socket && !connection->socket->isClosed() && !connection->tornDown.load();
}

// Takes ended threads out of the list under the lock, but releases them only after it, because the
// local vector outlives the locked block. The isStarted test spares a thread that has been listed
// but not started yet, which is not alive either.
void GameClient::pruneThreads() {
  std::vector<std::shared_ptr<fw::Thread>> finished;
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    for (auto it = threads_.begin(); it != threads_.end();) {
      if ((*it)->isStarted() && !(*it)->isAlive()) {
        finished.push_back(std::move(*it));
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Replaces the current connection without running the disconnect sequence. While closing_ is true
// the old reader ends without a log entry or a disconnect, and a disconnect called meanwhile
// returns at once.
void GameClient::connect(const std::string& host, int port) {
  deathMenuShown_.store(false);
  clearServerNotice();
  settings_.setViewSizeLocked(false);
  closing_.store(true);
  std::shared_ptr<Connection> old = currentConnection();
  if (old) {
    old->tornDown.store(true);
    if (old->socket && !old->socket->isClosed()) {
      try {
        old->socket->close();
      } catch (...) {
      }
    }
    std::shared_ptr<fw::Thread> reader = old->reader.lock();
    // The wait is bounded, so a reader stuck in a call can't block a new connect for ever. It is
    // skipped when connect was called from that reader.
    if (reader && tReaderOf != old.get()) reader->join(config_.connectJoinMs);
  }
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    connection_.reset();
    // A new connection always begins in the clear.
    cipher_.reset();
  }
  closing_.store(false);
  // The old reader has ended (or was given up on): the dispatcher starts afresh.
  guarded("resetForConnect", [&] { dispatcher_->resetForConnect(); });
  pruneThreads();
  // A client that was disconnected is the current one again once it connects.
  gInstance.store(this);
  // fetch_add returns the earlier value, so one is added to get this attempt's number. If the
  // counter stood at 4, this attempt is 5; a further connect makes it 6, and the thread carrying 5
  // closes its socket and leaves.
  uint64_t generation = generation_.fetch_add(1) + 1;
  auto thread = std::make_shared<fw::Thread>(
      "GameConnectionThread", [this, host, port, generation] { runConnection(host, port, generation); });
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    // Listed before it starts, so shutdown can find and join it from its first moment.
    threads_.push_back(thread);
  }
  thread->start();
}

// Opens the socket, installs the connection, starts the reader and then sends the opening frames,
// in that order: sendLocked needs the installed connection, and the reader must be running to take
// the answers. An IoError from any of these steps, the sends included, is reported as a failed
// connect.
void GameClient::runConnection(const std::string& host, int port, uint64_t generation) {
  try {
    std::shared_ptr<StreamSocket> socket;
    if (settings_.isTlsEnabled()) {
      // Without a connector the attempt fails through the same report as a refused connection; it
      // does not fall back to a plain one.
      if (!config_.tlsConnector) throw IoError("TLS connections are not available");
      socket = config_.tlsConnector(host, settings_.getGameTlsPort(), config_.connectTimeoutMs);
    } else {
      socket = TcpSocket::connect(host, port, config_.connectTimeoutMs);
    }
    try {
      // Turns off Nagle's algorithm so that small frames leave without waiting for more data. The
      // connection works without it, so a failure here is ignored.
      socket->setNoDelay(true);
    } catch (...) {
    }
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    connection->input = std::make_shared<SocketInput>(socket);
    {
      std::lock_guard<std::mutex> lock(stateMutex_);
      if (generation != generation_.load()) {
        // A later connect (or the client's end) overtook this one.
        socket->close();
        return;
      }
      connection_ = connection;
    }
    startReader(connection);
    sendClientInfo();
    if (settings_.isCreatingCharacter()) {
      sendCreateCharacter();
    } else {
      sendLogin();
    }
  } catch (const IoError& failure) {
    reportConnectFailure(failure, generation);
  }
}

void GameClient::reportConnectFailure(const std::exception& failure, uint64_t generation) {
  // Under the listeners' lock, as a frame's calls are: once a setter has
  // returned, the listener it replaced is never called again and may go.
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  if (generation != generation_.load()) {
    // A later connect (or the client's end) overtook this one: the failure
    // is not the new attempt's.
    fw::Log::info(kTag, std::string("an overtaken connect failed: ") + failure.what());
    return;
  }
  // callLoadingListener locks listenerMutex_ again on this thread, which works only because the
  // mutex is recursive.
  const bool told = callLoadingListener([&](LoginProgressListener& listener) {
    listener.onError(1, host_.translate(settings_.getLanguage(), "id_connection_to_game_server_lost"));
  });
  if (!told) fw::Log::error(kTag, "connect failed with no loading listener", failure);
}

void GameClient::startReader(const std::shared_ptr<Connection>& connection) {
  // The body holds the connection; the connection only a weak link back.
  auto thread =
      std::make_shared<fw::Thread>("GameResponseListener", [this, connection] { readLoop(connection); }, true);
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    // The link is set and the thread listed before it starts, so connect, disconnect and shutdown
    // can find the reader and wait for it.
    connection->reader = thread;
    threads_.push_back(thread);
  }
  thread->start();
}

// Reads frames until the stream ends, a read fails or something unexpected is thrown. All of these
// lead to the same check at the bottom, which decides whether this reader must run the disconnect.
// An exception that is not an IoError is kept until after that teardown and then thrown on.
void GameClient::readLoop(const std::shared_ptr<Connection>& connection) {
  tReaderOf = connection.get();
  std::exception_ptr otherFailure;
  SocketInput& input = *connection->input;
  try {
    for (;;) {
      int lo = input.readByte();
      if (lo < 0) break;  // end of stream between frames: a quiet end
      // From its first byte on, a frame must arrive whole in time: a server
      // that stops inside one would otherwise hold the reader for ever.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(config_.frameTimeoutMs);
      uint8_t hi = 0;
      input.readFully(&hi, 1, deadline);
      // The low byte comes first: bytes 5 and 1 give 5 + 256 * 1 = 261 payload bytes, and the
      // frame buffer below then holds 263.
      size_t length = static_cast<size_t>(lo) + 256 * static_cast<size_t>(hi);
      // An empty payload must be skipped here, since the code below reads frame[2] as the first
      // payload byte.
      if (length == 0) continue;
      // The two length bytes stay at the front because the dispatcher expects them. Deciphering
      // therefore starts at offset 2 and leaves them as they came.
      std::vector<uint8_t> frame(length + 2);
      frame[0] = static_cast<uint8_t>(lo);
      frame[1] = hi;
      input.readFully(frame.data() + 2, length, deadline);
      // After a crash report's close, what still arrives is drained unread.
      if (connection->tornDown.load()) continue;
      // Fetched again for each frame, because sendSessionRequest installs the cipher while this
      // loop is already running.
      std::shared_ptr<SessionCipher> cipher = sessionCipher();
      if (cipher && cipher->isIncomingEnabled()) {
        cipher->decipherIncoming(frame.data(), 2, length);
      } else if (cipher && frame[2] == 209) {
        // The switch: answer in the clear, then encipher from the next payload.
        std::lock_guard<std::mutex> lock(sendMutex_);
        // sendMutex_ is held from here until outgoing enciphering is on, so no frame from another
        // thread can slip between the clear answer and the first enciphered one.
        cipher->enableIncoming();
        try {
          // Calls sendLocked, not sendFrame, because this thread already holds sendMutex_ and that
          // mutex is not recursive.
          sendLocked({210});
        } catch (const IoError&) {
        }
        // Reached even when the answer could not be sent, so the cipher is never left with only
        // its incoming side on.
        cipher->enableOutgoing();
        continue;
      }
      handleFrame(frame);
    }
  } catch (const ReadTimeoutError& failure) {
    // During a wanted close the read is expected to fail, so only a failure nobody asked for is
    // logged.
    if (!closing_.load() && !connection->tornDown.load()) {
      fw::Log::error(kTag, "no whole frame from the game server within " + std::to_string(config_.frameTimeoutMs) +
                               " ms; the connection counts as lost", failure);
    }
  } catch (const IoError& failure) {
    if (!closing_.load() && !connection->tornDown.load()) fw::Log::error(kTag, "game connection read failed", failure);
  } catch (...) {
    otherFailure = std::current_exception();
  }
  // Starts the teardown only if nobody else is closing and this is still the current connection.
  // Without the last test, a reader that outlived its join would tear down the connection that
  // replaced its own.
  if (!closing_.load() && !connection->tornDown.load() && currentConnection() == connection) disconnect();
  // Cleared only after disconnect, which needs it to see that it runs on the reader and must not
  // join it.
  tReaderOf = nullptr;
  if (otherFailure) std::rethrow_exception(otherFailure);
}

void GameClient::setFrameHandler(FrameHandler handler) {
  // An empty handler becomes a null pointer, which sends frames back to the dispatcher. The
  // handler is shared, so one that is replaced during a call lives until that call returns.
  auto shared = handler ? std::make_shared<FrameHandler>(std::move(handler)) : nullptr;
  std::lock_guard<std::mutex> lock(handlerMutex_);
  frameHandler_ = std::move(shared);
}

// The handler is copied out and its lock released before the call, so a handler may replace
// itself. listenerMutex_ is held for the whole frame, which is what makes the listener setters
// wait.
void GameClient::dispatchFrame(const uint8_t* frame, size_t length) {
  std::shared_ptr<FrameHandler> handler;
  {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    handler = frameHandler_;
  }
  std::lock_guard<std::recursive_mutex> lock(listenerMutex_);
  if (handler) {
    (*handler)(frame, length);
  } else {
    dispatcher_->dispatch(frame, length);
  }
}

// A message that can't be parsed costs only its own frame: the frame was read whole, so the next
// read begins at a frame boundary. IoError is also a std::exception and must be caught first, so
// that it can end the read loop.
void GameClient::handleFrame(const std::vector<uint8_t>& frame) {
  try {
    dispatchFrame(frame.data(), frame.size());
  } catch (const IoError&) {
    throw;
  } catch (const std::exception& failure) {
    reportMalformedFrame(frame, failure);
  }
}

std::filesystem::path GameClient::desyncFolder() const {
  if (!config_.desyncFolder.empty()) return config_.desyncFolder;
  return CrashFolder::path();
}

// Logs a dropped frame and adds an entry to a file. The bytes shown are those after deciphering,
// which works in place. File trouble is swallowed, because the reader must go on with the next
// frame.
void GameClient::reportMalformedFrame(const std::vector<uint8_t>& frame, const std::exception& failure) {
  std::string head;
  // At most 32 bytes are shown, and the two length bytes count among them.
  size_t shown = frame.size() < 32 ? frame.size() : 32;
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) head += ' ';
    head += hexByte(frame[i]);
  }
  // len includes the length bytes, so a payload of 261 bytes shows as 263. firstOpcode is -1 for a
  // frame too short to have a payload byte.
  std::string detail = "len=" + std::to_string(frame.size()) +
                       " firstOpcode=" + std::to_string(frame.size() >= 3 ? static_cast<int>(frame[2]) : -1) +
                       " cause=" + failure.what() + " head=[" + head + "]";
  fw::Log::error("PKTDESYNC", "Dropped a malformed frame: " + detail, failure);
  std::lock_guard<std::mutex> lock(desyncMutex_);
  try {
    namespace fs = std::filesystem;
    fs::path folder = desyncFolder();
    fs::create_directories(folder);
    fs::path log = folder / kDesyncLog;
    std::error_code ec;
    // A log that has reached the limit is renamed with ".1", replacing an earlier one of that
    // name, so one older log is kept. The size is checked before writing, so the last entry may
    // carry a log past the limit.
    if (fs::exists(log, ec) && fs::file_size(log, ec) >= kDesyncLogLimit) {
      fs::rename(log, folder / (std::string(kDesyncLog) + ".1"), ec);
    }
    {
      std::ofstream out(log, std::ios::app | std::ios::binary);
      out << localDateTime() << "  " << detail << "\n";
    }
    fs::path hex = folder / kDesyncHex;
    // The full dump is written only while no dump file exists, so the first dropped frame is kept
    // and later ones leave only their log entry.
    if (!fs::exists(hex, ec)) {
      std::ofstream out(hex, std::ios::binary);
      for (size_t i = 0; i < frame.size(); ++i) {
        out << hexByte(frame[i]);
        out << ((i + 1) % 32 == 0 ? '\n' : ' ');
      }
    }
    // No call stack is available here, so the log holds no stack lines.
  } catch (...) {
  }
}

// The lock covers enciphering and writing together, so frames reach the socket in the order in
// which they were enciphered.
void GameClient::sendFrame(std::vector<uint8_t> payload) {
  std::lock_guard<std::mutex> lock(sendMutex_);
  sendLocked(std::move(payload));
}

// The caller must hold sendMutex_. Throws IoError when the payload is too long or there is no
// connection, and passes on what the socket write throws.
void GameClient::sendLocked(std::vector<uint8_t> payload) {
  // Refused before enciphering, so a refused payload costs no sequence number.
  if (payload.size() > kMaxPayload) {
    throw IoError("payload too long for one frame: " + std::to_string(payload.size()) + " bytes");
  }
  std::shared_ptr<Connection> connection = currentConnection();
  // Checked before enciphering, like the size, so a send without a connection leaves the cipher's
  // state untouched.
  if (!connection || !connection->socket) throw IoError("not connected");
  std::shared_ptr<SessionCipher> cipher = sessionCipher();
  if (cipher && cipher->isOutgoingEnabled()) cipher->encipherOutgoing(payload.data(), 0, payload.size());
  std::vector<uint8_t> frame(payload.size() + 2);
  // Low byte first, as readLoop expects: a payload of 300 bytes, 0x012C, gets the prefix 2C 01.
  // The prefix itself is not enciphered.
  frame[0] = static_cast<uint8_t>(payload.size() & 0xFF);
  frame[1] = static_cast<uint8_t>((payload.size() >> 8) & 0xFF);
  std::copy(payload.begin(), payload.end(), frame.begin() + 2);
  connection->socket->writeAll(frame.data(), frame.size());
}

// Closes the socket, waits for the reader, clears the dispatcher's state and tells the listeners.
// It also runs without a connection, so the listeners and the host are then told all the same.
void GameClient::disconnect() {
  // The first caller does the work; a second one, including a listener that calls back in here,
  // returns at once without waiting for it to finish.
  if (closing_.exchange(true)) return;
  GameClient* self = this;
  gInstance.compare_exchange_strong(self, nullptr);
  std::shared_ptr<Connection> connection = currentConnection();
  if (connection) {
    // Set before the socket is touched, so that the read which fails as a result is not logged as
    // a lost connection.
    connection->tornDown.store(true);
    StreamSocket* socket = connection->socket.get();
    if (socket != nullptr && !socket->isClosed()) {
      try {
        socket->shutdownInput();
      } catch (...) {
      }
      if (!socket->isClosed()) {
        try {
          socket->shutdownOutput();
        } catch (...) {
        }
      }
    }
    if (socket != nullptr) {
      try {
        socket->close();
      } catch (...) {
      }
    }
    std::shared_ptr<fw::Thread> reader = connection->reader.lock();
    // Waiting here, for a limited time, lets a frame in progress finish before the state it writes
    // to is cleared. listenerMutex_ is not taken until afterwards, since a reader about to
    // dispatch needs it and would hold up the join.
    if (reader && tReaderOf != connection.get()) reader->join(config_.disconnectJoinMs);
  }
  guarded("stopMusic", [&] { host_.stopMusic(); });
  guarded("clearViewTiles", [&] { dispatcher_->clearViewTiles(); });
  std::unique_lock<std::recursive_mutex> listenersLock(listenerMutex_);
  if (WorldEventListener* world = worldListener_.load()) {
    guarded("onMapReplaced", [&] { world->onMapReplaced(MapWindow{}); });
  }
  if (InventoryListener* inventory = inventoryListener_.load()) {
    InventoryListener::SlotValues zeros{};
    guarded("onAllSlots", [&] { inventory->onAllSlots(zeros, zeros); });
  }
  listenersLock.unlock();
  guarded("resetTileDictionary", [&] { dispatcher_->resetTileDictionary(); });
  listenersLock.lock();
  if (DisconnectListener* listener = disconnectListener_.load()) {
    if (!isWithinNoticeWindow()) {
      guarded("onDisconnected", [&] { listener->onDisconnected(); });
    } else {
      std::string notice;
      {
        std::lock_guard<std::mutex> lock(noticeMutex_);
        // The text is copied, so noticeMutex_ is not held while the listener runs.
        notice = noticeText_;
      }
      guarded("onDisconnectedAfterNotice", [&] { listener->onDisconnectedAfterNotice(notice); });
    }
  }
  listenersLock.unlock();
  // Popups live on stages, which only the render thread may touch.
  GameClientHost* host = &host_;
  // The task captures the host's address and not the client, so it can still run after the client
  // is gone; the host must outlive it.
  guarded("removePopups", [&] { postToRenderThread([host] { host->removePopups(); }); });
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    // Compared first, so a connection installed in the meantime is not dropped.
    if (connection_ == connection) connection_.reset();
  }
  guarded("setViewSizeLocked", [&] { settings_.setViewSizeLocked(false); });
  // Without this every later disconnect would return at its first line.
  closing_.store(false);
  guarded("closeNpcDialog", [&] { dispatcher_->closeNpcDialog(); });
  // Comes after the listener was told, because the choice between the two disconnect calls depends
  // on the notice.
  clearServerNotice();
}

// Without a current application the task is dropped, not run on the calling thread.
void GameClient::postToRenderThread(std::function<void()> task) {
  // Without an application there is no render thread, no screen and no stage.
  if (fw::Application::hasCurrent()) fw::Application::current().postRunnable(std::move(task));
}

// Measures from the latest sendStep to this call: sent at 1000 and called at 1085 gives 85 ms.
// Zero means no step is waiting, so further calls before the next step leave the last result
// alone.
void GameClient::measurePing() {
  int64_t sent = stepSentMillis_.load();
  if (sent > 0) {
    int64_t now = fw::Time::currentTimeMillis();
    pingMillis_.store(static_cast<int32_t>(static_cast<uint32_t>(now - sent)));
    stepSentMillis_.store(0);
  }
}

void GameClient::markServerNotice(const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(noticeMutex_);
    noticeText_ = text;
  }
  noticeTimeNanos_.store(fw::Time::nanoTime());
  // Set last, so a thread that sees the flag also finds the text and time of the notice in place.
  noticeSeen_.store(true);
}

bool GameClient::isWithinNoticeWindow() const {
  if (!noticeSeen_.load()) return false;
  int64_t elapsed = fw::Time::nanoTime() - noticeTimeNanos_.load();
  // A notice 1.5 seconds old counts and one 2.5 seconds old does not. A negative age is refused as
  // well.
  return elapsed >= 0 && elapsed <= kNoticeWindowNanos;
}

void GameClient::clearServerNotice() {
  {
    std::lock_guard<std::mutex> lock(noticeMutex_);
    noticeText_.clear();
  }
  noticeSeen_.store(false);
  noticeTimeNanos_.store(-1);
}

void GameClient::closeNpcDialog() { dispatcher_->closeNpcDialog(); }

void GameClient::beginEnterGame() {
  // The return value is ignored: entering the game goes on even when no loading listener is set.
  callLoadingListener([&](LoginProgressListener& listener) {
    listener.onProgress(1.0f);
    listener.onStatus(host_.translate(settings_.getLanguage(), "id_connection_to_game_server_preloading"));
  });
  postToRenderThread([this] { enterGameScreen(); });
}

// Shows the screen first and only then sends the enter message, so the screen is in place before
// the server is told. Runs on the render thread, posted there by beginEnterGame.
void GameClient::enterGameScreen() {
  try {
    host_.showGameScreen(*this);
  } catch (const std::exception& failure) {
    std::cout << "[ENTERGAME] GameScreen construction FAILED: " << failure.what() << std::endl;
    fw::Log::error(kTag, "game screen construction failed", failure);
    std::cout.flush();
    // Thrown on after logging, so without a screen no enter message is sent.
    throw;
  }
  try {
    sendEnterGame();
  } catch (const IoError& failure) {
    // Only logged: the screen stays and the crash upload below is still started.
    fw::Log::error(kTag, "enter-game message failed", failure);
  }
  host_.startDeferredCrashUpload(*this);
}

void GameClient::reconnectAfterCreation() {
  host_.showConnectingScreen();
  try {
    // Cleared first, so that the next runConnection sends a login instead of creating the
    // character again.
    settings_.setCreatingCharacter(false);
    // Caught by the handler below, so without a login link the failure is logged and no character
    // is saved.
    if (login_ == nullptr) throw std::runtime_error("no login connection");
    login_->sendLogin(settings_.getProtocolVersion(), settings_.getLanguage(), settings_.getClientName(),
                      settings_.getClientRevision());
    login_->sendWorldChoice(settings_.getTileSize(), 1);
    CreatedCharacter created;
    created.version = "102";
    created.name = settings_.getCharacterName();
    created.password = "";
    created.worldNumber = settings_.getWorldNumber();
    created.level = 1;
    created.lastLogin = "0";
    int vocation = settings_.getVocationId();
    // Ids other than 1 and 2 become "none", here and for the gender below.
    created.vocation = vocation == 1 ? "warrior" : vocation == 2 ? "wizard" : "none";
    int gender = settings_.getGenderId();
    created.gender = gender == 1 ? "male" : gender == 2 ? "female" : "none";
    created.savePassword = "never";
    // Reached only when both login requests went through without throwing.
    settings_.addSavedCharacterAndSave(created);
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "reconnect after character creation failed", failure);
    if (login_ != nullptr) login_->disconnect();
  }
}

// Replaces both values at once for all clients in the process; passing an empty optional for
// either makes pendingEmailFor return nothing.
void GameClient::setPendingAccount(const std::optional<std::string>& name, const std::optional<std::string>& email) {
  std::lock_guard<std::mutex> lock(gPendingMutex);
  gPendingName = name;
  gPendingEmail = email;
}

// Gives the email only when the name matches apart from case, so an email set for "Mira" serves
// "MIRA" but no other character. The pair is not used up, and a second attempt finds it again.
std::optional<std::string> GameClient::pendingEmailFor(const std::optional<std::string>& name) {
  std::lock_guard<std::mutex> lock(gPendingMutex);
  if (!gPendingName || !gPendingEmail || !name) return std::nullopt;
  if (!equalsIgnoreCase(*name, *gPendingName)) return std::nullopt;
  return gPendingEmail;
}

std::string GameClient::platformName(fw::ApplicationType type) {
  switch (type) {
    case fw::ApplicationType::Android:
      return "android";
    case fw::ApplicationType::iOS:
      return "ios";
    case fw::ApplicationType::Desktop:
      return "desktop";
    // Covers Headless too, which is what sendClientInfo passes when there is no application.
    default:
      return "unknown";
  }
}

// ---- requests ----

void GameClient::sendClientInfo() {
  // Headless stands in until an application is found, so the client string then ends in
  // "/unknown".
  fw::ApplicationType type = fw::ApplicationType::Headless;
  if (fw::Application::hasCurrent()) {
    fw::Application& app = fw::Application::current();
    type = app.getType();
    // A window without a size yet would give no useful view, so the size already in the settings
    // is kept and sent.
    if (app.getWidth() > 0 && app.getHeight() > 0) {
      settings_.setViewSizeLocked(false);
      settings_.computeViewSize(app.getWidth(), app.getHeight(), 3);
    }
  }
  // Locked before the size is read for the message, with or without an application; connect and
  // disconnect take the lock off again.
  settings_.setViewSizeLocked(true);
  GameRequests::ClientInfo info;
  info.language = settings_.getLanguage();
  info.clientRevision = settings_.getClientRevision();
  info.protocolVersion = settings_.getProtocolVersion();
  info.clientFlags = settings_.isLocalMapCacheEnabled() && host_.hasClientMapCache() ? 5 : 0;
  info.clientString = settings_.getClientName() + "/" + platformName(type);
  info.viewWidthTiles = settings_.getViewWidthTiles();
  info.viewHeightTiles = settings_.getViewHeightTiles();
  sendFrame(GameRequests::clientInfo(info));
}

void GameClient::sendSessionRequest() {
  // This time and the nonce go into the signature, the request and the cipher alike. They must be
  // the same values in all three, so they are made once here.
  int64_t time = fw::Time::currentTimeMillis();
  std::string nonce = GameRequests::sessionNonce(time, SecureRandom::next32());
  std::optional<std::string> device;
  try {
    device = settings_.getDeviceId();
  } catch (...) {
    // A device id that can't be read does not stop the session: the signature and cipher get no
    // id, and the request carries an empty one.
    device.reset();
  }
  std::string signature = RequestSigner(config_.secrets.sessionConstant).sign(time, nonce, device);
  sendFrame(GameRequests::sessionRequest(time, nonce, signature, device.value_or("")));
  std::shared_ptr<SessionCipher> cipher =
      SessionCipher::create(config_.secrets, GameRequests::kClientBuild, device, time, nonce);
  std::lock_guard<std::mutex> lock(stateMutex_);
  // Installing the cipher does not itself start enciphering; readLoop turns on each direction when
  // the switch payload arrives.
  cipher_ = cipher;
}

void GameClient::sendLogin() {
  // The session request must go first, since it also creates the cipher for this connection.
  sendSessionRequest();
  GameRequests::Credentials c{settings_.getDeviceId(), settings_.getCharacterName(), settings_.getPassword()};
  sendFrame(GameRequests::login(c, settings_.getVocationId(), settings_.getGenderId()));
}

void GameClient::sendCreateCharacter() {
  sendSessionRequest();
  GameRequests::Credentials c{settings_.getDeviceId(), settings_.getCharacterName(), settings_.getPassword()};
  // The email is added only if it was set for this very character name.
  sendFrame(GameRequests::createCharacter(c, settings_.getCreateRequestPairCount(),
                                          pendingEmailFor(c.characterName)));
}

void GameClient::sendEnterGame() { sendFrame(GameRequests::opcodeOnly(14)); }

void GameClient::requestLogout() {
  // Sound is stopped before sending, so it ends even when the send throws.
  host_.stopMusic();
  host_.stopAllSounds();
  sendFrame(GameRequests::opcodeOnly(20));
}

void GameClient::sendProbeReply() { sendFrame(GameRequests::opcodeOnly(30)); }
void GameClient::requestCharacterInfo() { sendFrame(GameRequests::opcodeOnly(31)); }

// The sound plays whether or not the send succeeds. An IoError is logged and not thrown, so a
// choice made on a lost connection doesn't fail in the menu's code; the option and text answers do
// the same.
void GameClient::sendMenuFooterChoice(int menuId, int choice) {
  host_.playSound(3);
  try {
    sendFrame(GameRequests::menuFooterChoice(menuId, choice));
  } catch (const IoError& failure) {
    fw::Log::error("MenuSend", "sendMenuFooterChoice failed", failure);
  }
}

void GameClient::sendMenuOptionChoice(int menuId, int footerId, int optionId) {
  host_.playSound(3);
  try {
    sendFrame(GameRequests::menuOptionChoice(menuId, footerId, optionId));
  } catch (const IoError& failure) {
    fw::Log::error("MenuSend", "sendMenuOptionChoice failed", failure);
  }
}

void GameClient::sendMenuTextInput(int menuId, int inputNumber, const std::optional<std::string>& text) {
  host_.playSound(3);
  try {
    sendFrame(GameRequests::menuTextInput(menuId, inputNumber, text));
  } catch (const IoError& failure) {
    fw::Log::error("MenuSend", "sendMenuTextInput failed", failure);
  }
}

void GameClient::sendMenuClosed(int menuId, int second, int third) {
  // Unlike the three menu answers above, this lets an IoError reach the caller.
  sendFrame(GameRequests::menuClosed(menuId, second, third));
}

void GameClient::sendStep(int direction) {
  // Stamped before the send, so the measured time includes it. A new step overwrites the stamp of
  // one still waiting. The direction itself is sent as the opcode.
  stepSentMillis_.store(fw::Time::currentTimeMillis());
  sendFrame(GameRequests::opcodeOnly(direction));
}

void GameClient::requestTake(int slot) { sendFrame(GameRequests::withByte(110, slot)); }
void GameClient::sendSlotFirstAction(int slot) { sendFrame(GameRequests::withByte(111, slot)); }
void GameClient::requestUseSlot(int slot) { sendFrame(GameRequests::withByte(120, slot)); }
void GameClient::requestLookTile(int x, int y) { sendFrame(GameRequests::withPair(130, x, y)); }
void GameClient::sendSlotSecondAction(int slot) { sendFrame(GameRequests::withByte(131, slot)); }
void GameClient::requestLookCreature(int creatureId) { sendFrame(GameRequests::withByte(140, creatureId)); }
void GameClient::sendLocalSpeech(const std::string& text) { sendFrame(GameRequests::localSpeech(text)); }
void GameClient::sendChannelMessage(const std::string& target, const std::string& text) {
  sendFrame(GameRequests::channelMessage(target, text));
}
void GameClient::requestChatWithNpc(int creatureId) { sendFrame(GameRequests::withByte(152, creatureId)); }
void GameClient::sendNpcReply(int reply) { sendFrame(GameRequests::withByte(154, reply)); }
void GameClient::requestEnterShop(int x, int y) { sendFrame(GameRequests::withPair(160, x, y)); }

void GameClient::requestLeaveShop() {
  // Marked before the request leaves, so the mark is in place before an answer can arrive.
  markLeavingShop();
  sendFrame(GameRequests::opcodeOnly(161));
}

void GameClient::requestTakeDepotItem(int fromSlot, int toSlot) {
  sendFrame(GameRequests::withTwoBytes(164, fromSlot, toSlot));
}
void GameClient::requestStoreDepotItem(int fromSlot, int toSlot) {
  sendFrame(GameRequests::withTwoBytes(165, fromSlot, toSlot));
}
void GameClient::requestSwitchDepotPage(int page) { sendFrame(GameRequests::withByte(169, page)); }
void GameClient::requestSetOutfit(const std::array<int, 9>& values) { sendFrame(GameRequests::setOutfit(values)); }
void GameClient::sendCraftAction(int action, int argument) {
  sendFrame(GameRequests::withTwoBytes(171, action, argument));
}

void GameClient::showTopMessage(const std::string& text) { dispatcher_->windows().showTopMessage(text); }

void GameClient::sendCrashReport(const std::string& text) {
  // Blank text is dropped without an error; other text is sent as it is, not trimmed.
  if (fw::TextUtil::trim(text).empty()) return;
  sendFrame(GameRequests::crashReport(text));
}

// Each stage has its own handler, so a failed report does not prevent the closing message or the
// shutdown. The result says only that sending the report did not throw, which is also the case for
// blank text.
bool GameClient::sendCrashReportAndClose(const std::string& text) {
  bool sent = false;
  try {
    sendCrashReport(text);
    sent = true;
  } catch (...) {
  }
  try {
    sendFrame(GameRequests::opcodeOnly(20));
  } catch (...) {
  }
  try {
    std::shared_ptr<Connection> connection = currentConnection();
    if (connection && connection->socket) {
      // Only our side is ended: the FIN follows the queued frames. Shutting
      // the input too would make the kernel reset the connection when the
      // server sends anything more, dropping the report still queued; the
      // reader drains what arrives until the server closes.
      connection->tornDown.store(true);
      connection->socket->shutdownOutput();
    }
  } catch (...) {
  }
  GameClient* self = this;
  gInstance.compare_exchange_strong(self, nullptr);
  return sent;
}

}  // namespace velmar

/*
 * Plays the server's end of one client socket. A reader thread cuts the byte stream into frames,
 * each behind a two-byte length, and adds them to frames_, where tests wait for them on changed_.
 * Both directions start in the clear: request 208 creates the cipher, sendSwitch turns on the
 * server's direction, and the client's clear 210 after it turns on the client's. writeMutex_ keeps
 * writes whole and in order, mutex_ guards what was received, and where both are needed
 * writeMutex_ comes first.
 */
#include "FakeGameConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>

#include "net/wire/PacketReader.h"

namespace velmar::test {

namespace {

constexpr size_t kMaxPayload = 0xFFFF;

// False once the client's end is gone. more: the next send continues this
// one (a frame's header, then its payload, leave in one segment).
bool sendAll(int fd, const uint8_t* data, size_t length, bool more = false) {
  size_t done = 0;
  while (done < length) {
    // A client that has gone must show as an error here, not end the test process with SIGPIPE.
    ssize_t put = ::send(fd, data + done, length - done, MSG_NOSIGNAL | (more ? MSG_MORE : 0));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

FakeGameConnection::FakeGameConnection(int fd, ProtocolSecrets secrets, bool autoSwitch, FrameScript script)
    : fd_(fd), secrets_(std::move(secrets)), autoSwitch_(autoSwitch), script_(std::move(script)) {
  thread_ = std::thread([this] { readLoop(); });
}

FakeGameConnection::~FakeGameConnection() {
  // close() wakes a recv that is waiting, so the join can finish. The descriptor is closed after
  // that, as its number could otherwise be reused while the thread still reads from it.
  close();
  if (thread_.joinable()) thread_.join();
  ::close(fd_);
}

bool FakeGameConnection::readFully(uint8_t* out, size_t n) {
  while (n > 0) {
    ssize_t got = ::recv(fd_, out, n, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

void FakeGameConnection::readLoop() {
  for (;;) {
    uint8_t header[2];
    if (!readFully(header, 2)) break;
    // Low byte first: 0x2C 0x01 is 44 + 256 = 300.
    size_t length = header[0] | (header[1] << 8);
    ClientFrame frame;
    frame.wire.resize(length);
    if (length > 0 && !readFully(frame.wire.data(), length)) break;
    frame.payload = frame.wire;
    onClientFrame(frame);
    // Runs on the reader thread with no lock held, so the script may send, but waiting in it for a
    // later frame holds up the reading of that frame.
    if (script_) script_(*this, frame);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  clientClosed_ = true;
  changed_.notify_all();
}

void FakeGameConnection::onClientFrame(ClientFrame& frame) {
  bool startSwitch = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (clientOutgoingOn_.load() && cipher_) {
      frame.enciphered = true;
      frame.counter = clientCounter_++;
      cipher_->decipherFromClient(frame.counter, frame.payload);
    } else if (frame.opcode() == 208) {
      try {
        PacketReader reader(frame.payload, 1);
        SessionRequest s;
        s.time = reader.readString();
        s.nonce = reader.readString();
        s.signature = reader.readString();
        s.deviceId = reader.readString();
        s.build = reader.readString();
        std::string signedText = s.time + "|" + s.nonce + "|" + s.deviceId + "|" + s.build;
        s.signatureValid = s.signature == ServerSessionCipher::hmacHex(secrets_.sessionConstant, signedText);
        // A first request with a bad signature leaves cipher_ empty, so no automatic switch
        // follows; the request is stored all the same for the test to look at.
        if (s.signatureValid) cipher_ = std::make_unique<ServerSessionCipher>(secrets_, s.time, s.nonce, s.deviceId);
        session_ = s;
      } catch (const std::exception&) {
        session_ = SessionRequest{};
      }
    } else if (frame.opcode() == 210 && switchSent_.load()) {
      ++clearSwitchAnswers_;
      // Takes effect from the next frame; this answer itself is kept as clear.
      clientOutgoingOn_.store(true);
    } else if ((frame.opcode() == 12 || frame.opcode() == 13) && autoSwitch_ && cipher_ && !switchSent_.load()) {
      startSwitch = true;
    }
    frames_.push_back(frame);
    changed_.notify_all();
  }
  // Sent after mutex_ is released: writeFrame takes writeMutex_ and then mutex_, and the opposite
  // order here could deadlock.
  if (startSwitch) sendSwitch();
}

std::optional<ClientFrame> FakeGameConnection::nextFrame(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return nextIndex_ < frames_.size(); })) {
    return std::nullopt;
  }
  return frames_[nextIndex_++];
}

std::optional<ClientFrame> FakeGameConnection::waitForOpcode(int opcode, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (nextIndex_ < frames_.size()) {
      // Frames passed over are used up for nextFrame as well, though frames() still lists them:
      // with 5, 7, 9 received, waiting for 7 leaves 9 as the next.
      const ClientFrame& f = frames_[nextIndex_++];
      if (f.opcode() == opcode) return f;
    }
    // The deadline is fixed, so other frames do not prolong the wait, and a frame that arrives
    // just at the timeout is still looked at.
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && nextIndex_ >= frames_.size()) {
      return std::nullopt;
    }
  }
}

std::vector<ClientFrame> FakeGameConnection::frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

bool FakeGameConnection::waitForFrameCount(size_t count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return frames_.size() >= count; });
}

void FakeGameConnection::writeFrame(std::vector<uint8_t> payload, bool mayEncipher) {
  // The length prefix has 16 bits: a longer payload would reach the client
  // as a frame of the wrong length and every frame after it misread.
  if (payload.size() > kMaxPayload) {
    throw std::length_error("a payload of " + std::to_string(payload.size()) + " bytes does not fit one frame");
  }
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (mayEncipher && switchSent_.load()) {
    std::lock_guard<std::mutex> stateLock(mutex_);
    // The counter is taken and the frame sent under one hold of writeMutex_, so the counters reach
    // the client in order.
    if (cipher_) cipher_->encipherToClient(serverCounter_++, payload);
  }
  const uint8_t header[2] = {static_cast<uint8_t>(payload.size() & 0xFF),
                             static_cast<uint8_t>((payload.size() >> 8) & 0xFF)};
  // An empty payload must not announce more data, or the header could be held back.
  if (sendAll(fd_, header, sizeof(header), !payload.empty())) sendAll(fd_, payload.data(), payload.size());
}

void FakeGameConnection::send(const std::vector<uint8_t>& payload) { writeFrame(payload, true); }

void FakeGameConnection::sendClear(const std::vector<uint8_t>& payload) { writeFrame(payload, false); }

void FakeGameConnection::sendRaw(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  sendAll(fd_, bytes.data(), bytes.size());
}

void FakeGameConnection::sendSwitch() {
  std::lock_guard<std::mutex> lock(writeMutex_);
  // A frame of length 1 holding opcode 209. The lock is kept until switchSent_ is set, so a send()
  // from another thread cannot slip in unenciphered behind it.
  uint8_t bytes[3] = {1, 0, 209};
  ::send(fd_, bytes, 3, MSG_NOSIGNAL);
  switchSent_.store(true);
}

void FakeGameConnection::shutdownWrite() { ::shutdown(fd_, SHUT_WR); }

void FakeGameConnection::close() {
  // Only the first call shuts the socket down; the descriptor itself stays open until the
  // destructor.
  if (closed_.exchange(true)) return;
  ::shutdown(fd_, SHUT_RDWR);
}

bool FakeGameConnection::waitForClientClose(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return clientClosed_; });
}

std::optional<SessionRequest> FakeGameConnection::session() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return session_;
}

bool FakeGameConnection::waitForSession(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return session_.has_value(); });
}

int FakeGameConnection::clearSwitchAnswers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return clearSwitchAnswers_;
}

uint64_t FakeGameConnection::serverCounter() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return serverCounter_;
}

}  // namespace velmar::test

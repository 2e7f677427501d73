#include "FakeGameConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "net/PacketReader.h"

namespace velmar::test {

FakeGameConnection::FakeGameConnection(int fd, ProtocolSecrets secrets, bool autoSwitch, FrameScript script)
    : fd_(fd), secrets_(std::move(secrets)), autoSwitch_(autoSwitch), script_(std::move(script)) {
  thread_ = std::thread([this] { readLoop(); });
}

FakeGameConnection::~FakeGameConnection() {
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
    size_t length = header[0] | (header[1] << 8);
    ClientFrame frame;
    frame.wire.resize(length);
    if (length > 0 && !readFully(frame.wire.data(), length)) break;
    frame.payload = frame.wire;
    onClientFrame(frame);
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
        if (s.signatureValid) cipher_ = std::make_unique<ServerSessionCipher>(secrets_, s.time, s.nonce, s.deviceId);
        session_ = s;
      } catch (const std::exception&) {
        session_ = SessionRequest{};
      }
    } else if (frame.opcode() == 210 && switchSent_.load()) {
      ++clearSwitchAnswers_;
      clientOutgoingOn_.store(true);
    } else if ((frame.opcode() == 12 || frame.opcode() == 13) && autoSwitch_ && cipher_ && !switchSent_.load()) {
      startSwitch = true;
    }
    frames_.push_back(frame);
    changed_.notify_all();
  }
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
      const ClientFrame& f = frames_[nextIndex_++];
      if (f.opcode() == opcode) return f;
    }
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
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (mayEncipher && switchSent_.load()) {
    std::lock_guard<std::mutex> stateLock(mutex_);
    if (cipher_) cipher_->encipherToClient(serverCounter_++, payload);
  }
  std::vector<uint8_t> bytes(payload.size() + 2);
  bytes[0] = static_cast<uint8_t>(payload.size() & 0xFF);
  bytes[1] = static_cast<uint8_t>((payload.size() >> 8) & 0xFF);
  std::copy(payload.begin(), payload.end(), bytes.begin() + 2);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

void FakeGameConnection::send(const std::vector<uint8_t>& payload) { writeFrame(payload, true); }

void FakeGameConnection::sendClear(const std::vector<uint8_t>& payload) { writeFrame(payload, false); }

void FakeGameConnection::sendRaw(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

void FakeGameConnection::sendSwitch() {
  std::lock_guard<std::mutex> lock(writeMutex_);
  uint8_t bytes[3] = {1, 0, 209};
  ::send(fd_, bytes, 3, MSG_NOSIGNAL);
  switchSent_.store(true);
}

void FakeGameConnection::shutdownWrite() { ::shutdown(fd_, SHUT_WR); }

void FakeGameConnection::close() {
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

/*
 * Plays a login server that answers each client from a script: login check, pack list, pack
 * downloads, message and game server address. Each accepted client gets a session with its own
 * copy of the script and a thread that reads length-prefixed frames, records them, offers them to
 * the script's hook and then answers by opcode. Tests look at the recorded frames and login under
 * the session's mutex_, with changed_ signalling news. Writes use a separate writeMutex_, so a
 * test can send while the session's thread is replying.
 */
#include "FakeLoginServer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>

#include "fakegame/LoopbackListener.h"

namespace velmar::test {

namespace fs = std::filesystem;

namespace {

// Low byte first: 300 (0x012C) is written as 2C 01. Bits above the low 16 are dropped.
void putU16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void putI32(std::vector<uint8_t>& out, int64_t v) {
  auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}

// Lengths below 255 take one byte. From 255 on, the byte 255 marks a 16-bit length that follows,
// so 300 characters start with FF 2C 01.
void putString(std::vector<uint8_t>& out, const std::string& s) {
  if (s.size() < 255) {
    out.push_back(static_cast<uint8_t>(s.size()));
  } else {
    out.push_back(255);
    putU16(out, static_cast<int>(s.size()));
  }
  out.insert(out.end(), s.begin(), s.end());
}

// Reads the client's fields of a login request, refusing to run past it.
struct FieldReader {
  const std::vector<uint8_t>& data;
  // Starts at 1 to step over the opcode byte.
  size_t pos = 1;
  int u8() {
    if (pos + 1 > data.size()) throw std::runtime_error("short");
    return data[pos++];
  }
  int u16() {
    // Two statements fix the order of the reads; within one expression the operands of | could be
    // evaluated either way round.
    int lo = u8();
    return lo | (u8() << 8);
  }
  std::string str() {
    size_t n = static_cast<size_t>(u8());
    if (pos + n > data.size()) throw std::runtime_error("short");
    std::string s(data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(pos + n));
    pos += n;
    return s;
  }
};

// Loops because send may take just part of the data. MSG_NOSIGNAL turns a write to a closed peer
// into an error return, where SIGPIPE would end the test process.
bool writeAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    data += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

int64_t FakePack::size() const {
  // A script can announce a size that differs from the real content; a negative value means the
  // sum of the file sizes.
  if (announcedSize >= 0) return announcedSize;
  int64_t total = 0;
  for (const auto& f : files) total += static_cast<int64_t>(f.second.size());
  return total;
}

FakePack FakePack::fromFolder(int folder, int version, const fs::path& root) {
  FakePack pack;
  pack.folder = folder;
  pack.version = version;
  std::vector<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) paths.push_back(entry.path());
  }
  // Directory iteration has no specified order, so sorting keeps the order in which files are sent
  // the same from run to run.
  std::sort(paths.begin(), paths.end());
  for (const auto& p : paths) {
    std::ifstream in(p, std::ios::binary);
    std::vector<uint8_t> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Paths are relative to root with forward slashes: root/a/b.png is stored as a/b.png.
    pack.files.emplace_back(fs::relative(p, root).generic_string(), std::move(content));
  }
  return pack;
}

FakeLoginSession::FakeLoginSession(int fd, FakeLoginScript script) : fd_(fd), script_(std::move(script)) {
  thread_ = std::thread([this] { readLoop(); });
}

// The descriptor is closed after the join, so its number cannot be reused while readLoop still
// receives on it.
FakeLoginSession::~FakeLoginSession() {
  close();
  if (thread_.joinable()) thread_.join();
  ::close(fd_);
}

// Shuts the socket down without releasing the descriptor; this wakes a recv blocked in readLoop,
// which then ends.
void FakeLoginSession::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
  ::shutdown(fd_, SHUT_RDWR);
}

bool FakeLoginSession::isClosed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

void FakeLoginSession::sendRaw(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  writeAll(fd_, bytes.data(), bytes.size());
}

// The length prefix and payload go out in one sendRaw call, so frames from different threads
// cannot interleave. The prefix has 16 bits, which limits a payload to 65535 bytes.
void FakeLoginSession::send(const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> frame;
  putU16(frame, static_cast<int>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  sendRaw(frame);
}

std::vector<std::vector<uint8_t>> FakeLoginSession::frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

std::vector<int> FakeLoginSession::opcodes() const {
  std::vector<int> out;
  for (const auto& f : frames()) out.push_back(f.empty() ? -1 : f[0]);
  return out;
}

bool FakeLoginSession::waitForOpcode(int opcode, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Searches the whole record, so a frame that arrived before the call counts at once, and the
  // same frame satisfies repeated calls.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return std::any_of(frames_.begin(), frames_.end(), [&](const auto& f) { return !f.empty() && f[0] == opcode; });
  });
}

std::optional<LoginRequest> FakeLoginSession::login() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return login_;
}

void FakeLoginSession::readLoop() {
  for (;;) {
    uint8_t head[2];
    size_t got = 0;
    // TCP may split a frame anywhere, even between the two length bytes, so both parts are
    // collected in loops. A stream that ends mid-frame leads to done, and the partial frame is not
    // recorded.
    while (got < 2) {
      ssize_t k = ::recv(fd_, head + got, 2 - got, 0);
      if (k <= 0) goto done;
      got += static_cast<size_t>(k);
    }
    {
      size_t length = head[0] | (head[1] << 8);
      std::vector<uint8_t> payload(length);
      got = 0;
      while (got < length) {
        ssize_t k = ::recv(fd_, payload.data() + got, length - got, 0);
        if (k <= 0) goto done;
        got += static_cast<size_t>(k);
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        frames_.push_back(payload);
      }
      changed_.notify_all();
      if (payload.empty()) continue;
      // A hook that returns true has dealt with the frame and suppresses the built-in answer. It
      // runs without mutex_ held, so it may call the session's own methods.
      if (script_.onFrame && script_.onFrame(*this, payload)) continue;
      handle(payload);
    }
  }
done:
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

LoginRequest FakeLoginSession::parseLogin(const std::vector<uint8_t>& payload) const {
  LoginRequest r;
  // Fields must be read in wire order. A frame that ends too early makes the reader throw, which
  // handle catches.
  FieldReader in{payload};
  if (in.u8() != 36) throw std::runtime_error("no 36");
  r.language = in.str();
  r.revision = in.u8();
  r.protocolVersion = in.u16();
  in.u8();
  r.clientName = in.str();
  r.build = in.u16();
  r.time = in.str();
  r.nonce = in.str();
  r.signature = in.str();
  r.deviceId = in.str();
  r.signatureValid = !r.signature.empty() && r.signature == FakeLoginServer::expectedSignature(
                                                                 script_.secrets.sessionConstant, r.time, r.nonce,
                                                                 r.deviceId);
  return r;
}

void FakeLoginSession::sendPackList() {
  // The graphics count and each pack number take one byte. The dictionary and sound entries start
  // with 1 when present, while a lone 0 stands for an absent one. Their versions come from the
  // script's list values, not from the pack itself, so a test can make the two differ.
  std::vector<uint8_t> m{50};
  m.push_back(static_cast<uint8_t>(script_.graphics.size()));
  for (const auto& [number, pack] : script_.graphics) {
    m.push_back(static_cast<uint8_t>(number));
    putU16(m, pack.version);
    putI32(m, pack.size());
    m.push_back(0);
  }
  if (script_.dictionary) {
    m.push_back(1);
    putU16(m, script_.dictionaryListVersion);
    putI32(m, script_.dictionary->size());
    m.push_back(static_cast<uint8_t>(script_.dictionaryId));
  } else {
    m.push_back(0);
  }
  m.push_back(0);
  if (script_.sound) {
    m.push_back(1);
    putU16(m, script_.soundListVersion);
    putI32(m, script_.sound->size());
    putString(m, script_.soundName);
  } else {
    m.push_back(0);
  }
  m.push_back(0);
  send(m);
}

// Sends 40 with the pack's details, then 41 for each file followed by its 42 chunks, and 43 at the
// end. When called from handle it occupies the reading thread, so further client frames wait until
// the pack is done.
void FakeLoginSession::servePack(const FakePack& pack) {
  std::vector<uint8_t> begin{40, static_cast<uint8_t>(pack.folder)};
  putU16(begin, pack.version);
  putI32(begin, pack.size());
  begin.push_back(0);
  putString(begin, pack.name);
  send(begin);
  int chunks = 0;
  // Returns false once the scripted number of chunks has gone out; a negative closeAfterChunks
  // never stops. The count runs across all files of the pack, not per file.
  auto chunk = [&](const uint8_t* data, size_t n) {
    std::vector<uint8_t> m{42};
    putU16(m, static_cast<int>(n));
    m.insert(m.end(), data, data + n);
    send(m);
    ++chunks;
    if (pack.afterChunk) pack.afterChunk(chunks);
    if (script_.chunkDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(script_.chunkDelayMs));
    return !(pack.closeAfterChunks >= 0 && chunks >= pack.closeAfterChunks);
  };
  if (pack.dataBeforeFile) {
    const uint8_t junk[2] = {'x', 'y'};
    chunk(junk, 2);
  }
  for (const auto& [path, content] : pack.files) {
    std::vector<uint8_t> file{41};
    putString(file, path);
    send(file);
    // At least 1, since a step of zero would never advance. With a step of 4, a 10-byte file goes
    // out as 4, 4 and 2 bytes; if closeAfterChunks is 2, the connection closes after the second
    // and 43 is never sent. An empty file gets its 41 and no chunk.
    size_t step = std::max<size_t>(1, script_.chunkSize);
    for (size_t at = 0; at < content.size(); at += step) {
      if (!chunk(content.data() + at, std::min(step, content.size() - at))) {
        close();
        return;
      }
    }
  }
  send({43});
}

void FakeLoginSession::handle(const std::vector<uint8_t>& payload) {
  switch (payload[0]) {
    case 3: {
      // Stays at its defaults when parsing throws, and is stored either way, so a waiting test can
      // see that a login arrived.
      LoginRequest request;
      try {
        request = parseLogin(payload);
      } catch (const std::exception&) {
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        login_ = request;
      }
      changed_.notify_all();
      // A valid signature gets no reply here; the client's next request moves things on.
      if (!request.signatureValid) {
        std::vector<uint8_t> m{11};
        putU16(m, 3);
        putString(m, "bad signature");
        send(m);
      }
      break;
    }
    case 19: sendPackList(); break;
    case 12:
      if (payload.size() > 1) {
        // The byte after the opcode selects the pack; an unknown number is left unanswered.
        auto it = script_.graphics.find(payload[1]);
        if (it != script_.graphics.end()) servePack(it->second);
      }
      break;
    case 13:
      if (script_.dictionary) servePack(*script_.dictionary);
      break;
    case 20:
      if (script_.sound) servePack(*script_.sound);
      break;
    case 17:
      if (script_.sendMotd) {
        std::vector<uint8_t> m{20};
        putU16(m, script_.motdNumber);
        putString(m, script_.motd);
        putString(m, "");
        send(m);
      }
      break;
    case 16: {
      std::vector<uint8_t> m{100};
      if (script_.withLeadingByte) m.push_back(9);
      putU16(m, script_.world);
      putString(m, script_.gameHost);
      putU16(m, script_.gamePort);
      send(m);
      break;
    }
    default: break;
  }
}

FakeLoginServer::FakeLoginServer(FakeLoginScript script) : script_(std::move(script)) {
  listener_ = std::make_unique<LoopbackListener>([this](int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The session takes its own copy of the script while mutex_ is held, so updateScript cannot
    // change it halfway through.
    sessions_.push_back(std::make_shared<FakeLoginSession>(fd, script_));
    accepted_.notify_all();
  }, 16, true, script_.listenPort);
}

FakeLoginServer::~FakeLoginServer() { stop(); }

void FakeLoginServer::stopAccepting() {
  if (listener_) listener_->stop();
}

void FakeLoginServer::stop() {
  // Stopped before mutex_ is taken, because the accept callback needs that lock and stop waits for
  // its thread.
  if (listener_) listener_->stop();
  std::vector<std::shared_ptr<FakeLoginSession>> sessions;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied, not swapped out, so session and sessionCount still answer after the stop.
    sessions = sessions_;
  }
  for (auto& s : sessions) s->close();
}

// Affects sessions accepted later; existing ones keep their copy. The change runs under mutex_ and
// must not call methods of this server that lock it.
void FakeLoginServer::updateScript(const std::function<void(FakeLoginScript&)>& change) {
  std::lock_guard<std::mutex> lock(mutex_);
  change(script_);
}

int FakeLoginServer::port() const { return listener_->port(); }

// Looks up by arrival index and removes nothing, so asking again gives the same session. Returns
// null if it has not arrived in time.
std::shared_ptr<FakeLoginSession> FakeLoginServer::session(size_t index, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  accepted_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return sessions_.size() > index; });
  return sessions_.size() > index ? sessions_[index] : nullptr;
}

size_t FakeLoginServer::sessionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sessions_.size();
}

std::string FakeLoginServer::expectedSignature(const std::string& constant, const std::string& time,
                                               const std::string& nonce, const std::string& deviceId) {
  // For time 100, nonce ab and device dev the signed text is 100|ab|dev|38.
  std::string text = time + "|" + nonce + "|" + deviceId + "|38";
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), constant.data(), static_cast<int>(constant.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xA7 becomes a, then 7. The result is lower case, and parseLogin
    // compares it exactly, so an upper-case signature is rejected.
    hex.push_back(digits[mac[i] >> 4]);
    hex.push_back(digits[mac[i] & 0xF]);
  }
  return hex;
}

}  // namespace velmar::test

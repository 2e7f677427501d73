// Session-cipher throughput and frames per second through GameClient's
// sender, each next to raw OpenSSL ChaCha20 on the same machine.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "framework/core/Log.h"
#include "assets/ChaChaCipher.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/game/GameClientSettings.h"
#include "net/crypto/ProtocolSecrets.h"
#include "net/crypto/SessionCipher.h"
#include "ReferenceChaCha.h"
#include "TestGameSettings.h"

namespace {

using velmar::ChaChaCipher;
using velmar::SessionCipher;

// Enciphers in place and makes and frees its context on every call, so the setup cost is measured
// along with the keystream, as it is for a ChaChaCipher made per call.
void openSslChaCha(const uint8_t* key, const uint8_t* nonce, uint8_t* data, size_t n) {
  // EVP_chacha20 takes a 16-byte IV: a 4-byte little-endian block counter, then the 12-byte nonce.
  // Leaving bytes 0 to 3 at zero starts at block 0; nonce[0] lands in iv[4] and nonce[11] in
  // iv[15].
  uint8_t iv[16] = {0};
  for (int i = 0; i < 12; ++i) iv[4 + i] = nonce[i];
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int out = 0;
  EVP_EncryptInit_ex(ctx, EVP_chacha20(), nullptr, key, iv);
  // Input and output are the same buffer, which a stream cipher allows. It holds back no partial
  // block, so no final call is needed.
  EVP_EncryptUpdate(ctx, data, &out, data, static_cast<int>(n));
  EVP_CIPHER_CTX_free(ctx);
}

// Sizes: a small message, a large one, a pack file read chunk, a whole sheet.
#define VELMAR_CIPHER_SIZES Arg(64)->Arg(1024)->Arg(16384)->Arg(65536)

// Each group: the client's cipher, then its baselines on the same sizes.
// A cipher made per call (how a pack stream or a payload starts):
void BM_ChaChaCipherApply(benchmark::State& state) {
  std::vector<uint8_t> key(32, 1), nonce(12, 2), data(static_cast<size_t>(state.range(0)), 3);
  for (auto _ : state) {
    // Built inside the timed loop, so key and nonce setup count in each pass. They weigh most at
    // 64 bytes, which is a single ChaCha block.
    ChaChaCipher cipher(key, nonce);
    cipher.apply(data);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ChaChaCipherApply)->VELMAR_CIPHER_SIZES;

void BM_OpenSslChaCha20(benchmark::State& state) {
  std::vector<uint8_t> key(32, 1), nonce(12, 2), data(static_cast<size_t>(state.range(0)), 3);
  for (auto _ : state) {
    openSslChaCha(key.data(), nonce.data(), data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OpenSslChaCha20)->VELMAR_CIPHER_SIZES;

// The one-block-at-a-time cipher the client used to have.
void BM_ReferenceChaCha(benchmark::State& state) {
  std::vector<uint8_t> key(32, 1), nonce(12, 2), data(static_cast<size_t>(state.range(0)), 3);
  for (auto _ : state) {
    velmar::test::ReferenceChaCha cipher(key.data(), nonce.data());
    cipher.apply(data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReferenceChaCha)->VELMAR_CIPHER_SIZES;

// One long stream read in pieces (a pack file through its decrypting stream):
void BM_ChaChaCipherStream(benchmark::State& state) {
  std::vector<uint8_t> key(32, 1), nonce(12, 2), data(static_cast<size_t>(state.range(0)), 3);
  // Built once, outside the timing: each pass carries on the keystream where the last one stopped,
  // so only the bulk work is measured.
  ChaChaCipher cipher(key, nonce);
  for (auto _ : state) {
    cipher.apply(data);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ChaChaCipherStream)->VELMAR_CIPHER_SIZES;

void BM_OpenSslChaCha20Stream(benchmark::State& state) {
  std::vector<uint8_t> key(32, 1), data(static_cast<size_t>(state.range(0)), 3);
  uint8_t iv[16] = {0};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The key and IV are set once; the updates below continue one keystream, matching the long-lived
  // cipher of the stream benchmark above.
  EVP_EncryptInit_ex(ctx, EVP_chacha20(), nullptr, key.data(), iv);
  for (auto _ : state) {
    int out = 0;
    EVP_EncryptUpdate(ctx, data.data(), &out, data.data(), static_cast<int>(data.size()));
    benchmark::DoNotOptimize(data.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OpenSslChaCha20Stream)->VELMAR_CIPHER_SIZES;

// One incoming payload: a fresh keystream per message (SHA-256 nonce included).
void BM_SessionDecipherIncoming(benchmark::State& state) {
  auto cipher = SessionCipher::create(velmar::ProtocolSecrets::defaults(), 38, std::string("bench"), 1,
                                      std::string("1-1"));
  // Done once before the loop, so the passes time only the per-message work. The buffer is never
  // refilled: a pass works on the output of the one before, which costs the same because ChaCha's
  // work does not depend on the data.
  cipher->enableIncoming();
  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 3);
  for (auto _ : state) {
    cipher->decipherIncoming(data.data(), 0, data.size());
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SessionDecipherIncoming)->Arg(64)->Arg(1024)->Arg(16384);

// Its baseline: the same per-message work written directly on EVP, contexts
// and algorithms kept across messages: the nonce digest of label, session
// label and counter, then ChaCha20 under the session key.
void BM_SessionWorkWithEvp(benchmark::State& state) {
  const velmar::ProtocolSecrets secrets = velmar::ProtocolSecrets::defaults();
  std::vector<uint8_t> key(32, 7), data(static_cast<size_t>(state.range(0)), 3);
  // Fetched once and reused, so that no pass pays for an algorithm lookup.
  EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  EVP_CIPHER* chacha = EVP_CIPHER_fetch(nullptr, "ChaCha20", nullptr);
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // Sets the cipher and key but no IV; each message supplies its own IV below.
  EVP_EncryptInit_ex2(ctx, chacha, key.data(), nullptr, nullptr);
  uint64_t counter = 0;
  for (auto _ : state) {
    char digits[24];
    // The digest takes the counter as decimal text without the terminator: message 10 adds the two
    // bytes "10". A 64-bit value has at most 20 digits, so 24 bytes always hold it.
    const int n = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(counter++));
    uint8_t digest[32];
    unsigned int length = 0;
    EVP_DigestInit_ex2(md, sha256, nullptr);
    EVP_DigestUpdate(md, secrets.incomingLabel.data(), secrets.incomingLabel.size());
    EVP_DigestUpdate(md, secrets.sessionLabel.data(), secrets.sessionLabel.size());
    EVP_DigestUpdate(md, digits, static_cast<size_t>(n));
    EVP_DigestFinal_ex(md, digest, &length);
    uint8_t iv[16] = {0};
    // The first 12 of the 32 digest bytes become the nonce, after four zero bytes of block
    // counter, so every message starts its keystream at block 0.
    std::memcpy(iv + 4, digest, 12);
    // Null cipher and key keep those set before the loop; only the IV changes, which restarts the
    // keystream for this message.
    EVP_EncryptInit_ex2(ctx, nullptr, nullptr, iv, nullptr);
    int out = 0;
    EVP_EncryptUpdate(ctx, data.data(), &out, data.data(), static_cast<int>(data.size()));
    benchmark::DoNotOptimize(data.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  EVP_MD_CTX_free(md);
  EVP_CIPHER_free(chacha);
  EVP_MD_free(sha256);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SessionWorkWithEvp)->Arg(64)->Arg(1024)->Arg(16384);

// A server that answers the login with the cipher switch and then drains.
class DrainServer {
 public:
  DrainServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::listen(listenFd_, 4);
    // The address was bound with port 0, so the kernel picked a free port; it is read back here
    // for the client to connect to.
    socklen_t len = sizeof(addr);
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, once the socket listens and the port is known. A client may connect before the
    // thread reaches accept, as the connection waits in the backlog.
    thread_ = std::thread([this] { run(); });
  }
  // The shutdown wakes a thread still waiting in accept. A thread that already has its client ends
  // only when that connection closes, so the client must be gone before the join can return.
  ~DrainServer() {
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  bool switched() const { return switched_.load(); }

 private:
  void run() {
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) return;
    // Frame by frame until the login request (12), answered with the
    // switch, and the client's 210; then only drain.
    std::vector<uint8_t> frame;
    for (;;) {
      uint8_t header[2];
      if (!readFully(fd, header, 2)) break;
      // The length is two bytes, low byte first: 1, 0 is one byte and 44, 1 is 44 + 256 = 300. An
      // empty frame is passed over.
      frame.resize(header[0] | (header[1] << 8));
      if (!frame.empty() && !readFully(fd, frame.data(), frame.size())) break;
      if (!frame.empty() && frame[0] == 12) {
        // A length of 1 in the same header format, then the message type 209.
        uint8_t switchFrame[3] = {1, 0, 209};
        ::send(fd, switchFrame, 3, MSG_NOSIGNAL);
      } else if (frame.size() == 1 && frame[0] == 210) {
        switched_.store(true);
        break;
      }
    }
    // Reading on keeps the socket buffers from filling, which would block the sender being
    // measured. The bytes are dropped undeciphered.
    std::vector<uint8_t> buffer(65536);
    while (::recv(fd, buffer.data(), buffer.size(), 0) > 0) {
    }
    ::close(fd);
  }
  // recv may return fewer bytes than asked, so it repeats until n are in. A close or an error
  // part-way gives false.
  static bool readFully(int fd, uint8_t* out, size_t n) {
    while (n > 0) {
      ssize_t got = ::recv(fd, out, n, 0);
      if (got <= 0) return false;
      out += got;
      n -= static_cast<size_t>(got);
    }
    return true;
  }
  int listenFd_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> switched_{false};
};

void BM_SendFrameEnciphered(benchmark::State& state) {
  velmar::test::TestGameSettings settings;
  velmar::GameClientHost host;
  velmar::NetConfig config;
  config.desyncFolder = "/tmp";
  // Declared before the client, so it is destroyed after it, and its join does not wait on a
  // client that still exists.
  DrainServer server;
  velmar::GameClient client(settings, host, nullptr, config);
  client.connect("127.0.0.1", server.port());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The switch arrives over the socket, so it is polled for at most five seconds. The cipher may
  // still be null, hence the test before each use.
  while (!(client.sessionCipher() && client.sessionCipher()->isOutgoingEnabled()) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!client.sessionCipher() || !client.sessionCipher()->isOutgoingEnabled()) {
    state.SkipWithError("no cipher switch");
    return;
  }
  std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 7);
  payload[0] = 150;
  for (auto _ : state) client.sendFrame(payload);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  client.disconnect();
}
// Timed by the wall clock, so that waiting on the socket counts, which this thread's CPU time
// would leave out.
BENCHMARK(BM_SendFrameEnciphered)->Arg(16)->Arg(512)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "net/socket/StreamSocket.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace velmar {

// A TLS connection over a non-blocking TCP socket. One lock serialises the
// TLS engine; a read waiting for data holds no lock, so sends from other
// threads go through while the reader waits. close() may be called from any
// thread and ends a blocked read or write.
class TlsSocket : public StreamSocket {
 public:
  // Connects, runs the handshake within timeoutMs and returns the socket.
  // Throws IoError (a failed handshake or an untrusted certificate included).
  static std::shared_ptr<TlsSocket> connect(SSL_CTX* context, const std::string& host, int port, int timeoutMs,
                                            const std::string& certificatePin);

  ~TlsSocket() override;
  TlsSocket(const TlsSocket&) = delete;
  TlsSocket& operator=(const TlsSocket&) = delete;

  size_t read(uint8_t* buffer, size_t n) override;
  size_t readWithin(uint8_t* buffer, size_t n, int timeoutMs) override;
  void writeAll(const uint8_t* data, size_t n) override;
  void setNoDelay(bool on) override;
  void shutdownInput() override;
  void shutdownOutput() override;
  void close() override;
  bool isClosed() const override { return closed_.load(); }

 private:
  TlsSocket(int fd, SSL* ssl);
  // Without a deadline a read waits for data without limit.
  size_t readUntil(uint8_t* buffer, size_t n, std::optional<std::chrono::steady_clock::time_point> deadline);
  // Waits until the descriptor is ready for events; false when closed.
  bool wait(short events, int timeoutMs) const;

  int fd_;
  SSL* ssl_;
  std::mutex sslMutex_;
  std::atomic<bool> closed_{false};
  std::atomic<bool> inputShut_{false};
};

}  // namespace velmar

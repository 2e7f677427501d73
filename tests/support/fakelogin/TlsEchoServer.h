#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "TestCertificates.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace velmar::test {

class LoopbackListener;

// A TLS server on 127.0.0.1 that sends every byte it receives back, frames
// of the game protocol included.
class TlsEchoServer {
 public:
  explicit TlsEchoServer(const TestCertificate& certificate);
  ~TlsEchoServer();
  TlsEchoServer(const TlsEchoServer&) = delete;
  TlsEchoServer& operator=(const TlsEchoServer&) = delete;

  int port() const;
  int handshakes() const { return handshakes_.load(); }

 private:
  void serve(int fd);

  SSL_CTX* context_ = nullptr;
  std::atomic<bool> stopping_{false};
  std::atomic<int> handshakes_{0};
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  std::vector<int> fds_;
  std::unique_ptr<LoopbackListener> listener_;
};

}  // namespace velmar::test

/*
 * Accepts loopback connections and gives each its own thread, which completes the TLS handshake
 * and echoes what it reads until a read or write fails. Descriptors and threads are listed under
 * the mutex so the destructor can end them.
 */
#include "TlsEchoServer.h"

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "fakegame/LoopbackListener.h"
#include "net/socket/NoSignalSocketBio.h"

namespace velmar::test {

TlsEchoServer::TlsEchoServer(const TestCertificate& certificate) {
  context_ = SSL_CTX_new(TLS_server_method());
  // The certificate goes in first, so that loading the key also checks that the two belong
  // together.
  if (context_ == nullptr || SSL_CTX_use_certificate(context_, certificate.cert.get()) != 1 ||
      SSL_CTX_use_PrivateKey(context_, certificate.key.get()) != 1) {
    throw std::runtime_error("TLS server set-up failed");
  }
  listener_ = std::make_unique<LoopbackListener>([this](int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked under the mutex: a connection arriving after the destructor has taken the thread
    // list is closed here instead of starting a thread nobody would join.
    if (stopping_.load()) {
      ::close(fd);
      return;
    }
    fds_.push_back(fd);
    threads_.emplace_back([this, fd] { serve(fd); });
  });
}

TlsEchoServer::~TlsEchoServer() {
  stopping_.store(true);
  listener_->stop();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Wakes threads blocked in a read. The descriptors are closed only after the joins, so no
    // thread can use a number that has been reused.
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
    threads = std::move(threads_);
  }
  for (auto& t : threads) t.join();
  for (int fd : fds_) ::close(fd);
  SSL_CTX_free(context_);
}

int TlsEchoServer::port() const { return listener_->port(); }

void TlsEchoServer::serve(int fd) {
  using velmar::NoSignalSocketBio;
  SSL* ssl = SSL_new(context_);
  BIO* bio = NoSignalSocketBio::create(fd);
  SSL_set_bio(ssl, bio, bio);
  if (SSL_accept(ssl) == 1) {
    ++handshakes_;
    unsigned char buffer[4096];
    for (;;) {
      int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      if (SSL_write(ssl, buffer, n) <= 0) break;
    }
  }
  SSL_free(ssl);
}

}  // namespace velmar::test

/*
 * Runs a TLS client connection over a non-blocking socket, with the server checked against a
 * certificate pin. connect opens the TCP connection, attaches the SSL object to it and drives the
 * handshake under one deadline. Afterwards reads and writes share that SSL object under sslMutex_,
 * but wait for the socket outside the lock, so a blocked reader does not stop a writer. Waits are
 * cut into short slices in which closed_ is checked again. As with the plain socket, close only
 * shuts the connection down and the destructor releases it.
 */
#include "net/socket/TlsSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "net/socket/IoError.h"
#include "net/socket/NoSignalSocketBio.h"
#include "net/socket/PinnedTrustManager.h"
#include "net/socket/TlsSocketFactory.h"

namespace velmar {

namespace {

using SteadyClock = std::chrono::steady_clock;

int remainingMs(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  // Never negative, because poll would take a negative timeout as no limit.
  return left < 0 ? 0 : static_cast<int>(left);
}

std::string sslErrorText() {
  // Takes the oldest error from this thread's OpenSSL queue; with none there, errno is the only
  // information left.
  unsigned long code = ERR_get_error();
  if (code == 0) return std::strerror(errno);
  char buffer[256];
  ERR_error_string_n(code, buffer, sizeof buffer);
  return buffer;
}

int connectTcp(const std::string& host, int port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  std::string service = std::to_string(port);
  int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &results);
  if (rc != 0) throw IoError("Unknown host: " + host + " (" + gai_strerror(rc) + ")");
  // One deadline for all addresses: with 1000 ms, a first address that fails after 400 leaves 600
  // for the rest. A timeoutMs of 0 or less becomes 24 hours.
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 24 * 3600 * 1000);
  std::string failure = "Connection refused";
  for (addrinfo* ai = results; ai != nullptr; ai = ai->ai_next) {
    // The socket stays non-blocking after the connect; the TLS calls rely on it to return instead
    // of blocking while sslMutex_ is held.
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
    if (fd < 0) continue;
    rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (rc != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int ready = ::poll(&p, 1, remainingMs(deadline));
      int err = 0;
      socklen_t len = sizeof err;
      if (ready <= 0) {
        failure = "connect timed out";
        ::close(fd);
        continue;
      }
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      rc = err == 0 ? 0 : -1;
      if (err != 0) failure = std::strerror(err);
    } else if (rc != 0) {
      failure = std::strerror(errno);
    }
    if (rc == 0) {
      ::freeaddrinfo(results);
      return fd;
    }
    ::close(fd);
  }
  ::freeaddrinfo(results);
  throw IoError(failure + ": " + host + ":" + std::to_string(port));
}

}  // namespace

TlsSocket::TlsSocket(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}

TlsSocket::~TlsSocket() {
  // Freed before the descriptor is closed, since the SSL object's BIO still refers to it.
  SSL_free(ssl_);
  ::close(fd_);
}

std::shared_ptr<TlsSocket> TlsSocket::connect(SSL_CTX* context, const std::string& host, int port, int timeoutMs,
                                              const std::string& certificatePin) {
  // Taken before the TCP connect, so the handshake gets only what is left: of 5000 ms, a connect
  // that took 1200 leaves 3800.
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 24 * 3600 * 1000);
  int fd = connectTcp(host, port, timeoutMs);
  SSL* ssl = SSL_new(context);
  if (ssl == nullptr) {
    ::close(fd);
    throw IoError("TLS connect failed: " + sslErrorText());
  }
  // From here on the object owns ssl and fd, and every later throw releases both through its
  // destructor.
  std::shared_ptr<TlsSocket> socket(new TlsSocket(fd, ssl));
  BIO* bio = NoSignalSocketBio::create(fd);
  if (bio == nullptr) throw IoError("TLS connect failed: " + sslErrorText());
  // The same BIO serves both directions, and SSL takes over its single reference; it must not be
  // freed separately.
  SSL_set_bio(ssl, bio, bio);
  // Only tells whether host is an address literal: server name indication carries DNS names, not
  // IP addresses. The IPv6 type has room for either result.
  in6_addr scratch{};
  if (::inet_pton(AF_INET, host.c_str(), &scratch) != 1 && ::inet_pton(AF_INET6, host.c_str(), &scratch) != 1) {
    SSL_set_tlsext_host_name(ssl, host.c_str());
  }
  PinnedTrustManager manager(certificatePin);
  std::string refusal;
  // manager and refusal are locals of this call, reached by the verification through the SSL
  // object. Each way out below resets both pointers, since the SSL object may outlive them.
  SSL_set_ex_data(ssl, TlsSocketFactory::pinCheckIndex(), const_cast<PinnedTrustManager*>(&manager));
  SSL_set_ex_data(ssl, TlsSocketFactory::pinFailureIndex(), &refusal);
  SSL_set_connect_state(ssl);
  for (;;) {
    // SSL_get_error also looks at this thread's error queue, so an error left from an earlier call
    // would falsify its answer.
    ERR_clear_error();
    int rc = SSL_do_handshake(ssl);
    if (rc == 1) break;
    int err = SSL_get_error(ssl, rc);
    short events = err == SSL_ERROR_WANT_READ ? POLLIN : err == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
    if (events != 0) {
      pollfd p{fd, events, 0};
      if (::poll(&p, 1, remainingMs(deadline)) > 0) continue;
      SSL_set_ex_data(ssl, TlsSocketFactory::pinCheckIndex(), nullptr);
      SSL_set_ex_data(ssl, TlsSocketFactory::pinFailureIndex(), nullptr);
      throw IoError("TLS handshake timed out");
    }
    // A text left in refusal says more than OpenSSL's general handshake error, so it goes first.
    std::string text = refusal.empty() ? "TLS handshake failed: " + sslErrorText() : refusal;
    SSL_set_ex_data(ssl, TlsSocketFactory::pinCheckIndex(), nullptr);
    SSL_set_ex_data(ssl, TlsSocketFactory::pinFailureIndex(), nullptr);
    throw IoError(text);
  }
  SSL_set_ex_data(ssl, TlsSocketFactory::pinCheckIndex(), nullptr);
  SSL_set_ex_data(ssl, TlsSocketFactory::pinFailureIndex(), nullptr);
  return socket;
}

bool TlsSocket::wait(short events, int timeoutMs) const {
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (closed_.load()) return false;
    pollfd p{fd_, events, 0};
    // Slices of at most 50 ms: a read slice of 200 ms checks closed_ about four times.
    int slice = std::min(50, remainingMs(deadline));
    int ready = ::poll(&p, 1, slice);
    if (ready > 0) return true;
    // A failing poll counts as ready, so that the caller's next SSL call meets the error and
    // reports it.
    if (ready < 0 && errno != EINTR) return true;
    if (remainingMs(deadline) == 0) return false;
  }
}

size_t TlsSocket::read(uint8_t* buffer, size_t n) { return readUntil(buffer, n, std::nullopt); }

size_t TlsSocket::readWithin(uint8_t* buffer, size_t n, int timeoutMs) {
  return readUntil(buffer, n, SteadyClock::now() + std::chrono::milliseconds(timeoutMs));
}

size_t TlsSocket::readUntil(uint8_t* buffer, size_t n, std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (n == 0) return 0;
  for (;;) {
    if (closed_.load() || inputShut_.load()) return 0;
    int err = 0;
    {
      std::lock_guard<std::mutex> lock(sslMutex_);
      ERR_clear_error();
      size_t got = 0;
      // Tried before the deadline is looked at, so bytes that are already available are returned
      // even when no time is left.
      int rc = SSL_read_ex(ssl_, buffer, n, &got);
      if (rc == 1) return got;
      err = SSL_get_error(ssl_, rc);
    }
    // The peer ended the TLS stream in the regular way, with a close notification.
    if (err == SSL_ERROR_ZERO_RETURN) return 0;
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) {
      // A short wait, then the engine is asked again: another thread's call
      // may have taken the bytes this one waited for.
      int slice = deadline ? std::min(200, remainingMs(*deadline)) : 200;
      if (deadline && slice == 0) throw ReadTimeoutError("Read timed out");
      if (!wait(err == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, slice)) {
        if (closed_.load()) return 0;
      }
      continue;
    }
    // An error that follows a local close or input shutdown is its expected effect and reads as
    // end of stream.
    if (closed_.load() || inputShut_.load()) return 0;
    if (err == SSL_ERROR_SYSCALL && errno == 0) return 0;
    throw IoError("TLS read failed: " + sslErrorText());
  }
}

void TlsSocket::writeAll(const uint8_t* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (closed_.load()) throw IoError("Socket closed");
    int err = 0;
    {
      std::lock_guard<std::mutex> lock(sslMutex_);
      ERR_clear_error();
      size_t written = 0;
      // OpenSSL wants an unfinished write repeated with the same data. done moves only on success,
      // so the retry passes the same pointer and length.
      int rc = SSL_write_ex(ssl_, data + done, n - done, &written);
      if (rc == 1) {
        done += written;
        continue;
      }
      err = SSL_get_error(ssl_, rc);
    }
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) {
      if (!wait(err == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, 200) && closed_.load()) throw IoError("Socket closed");
      continue;
    }
    throw IoError("TLS write failed: " + sslErrorText());
  }
}

void TlsSocket::setNoDelay(bool on) {
  int flag = on ? 1 : 0;
  if (::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag) != 0) {
    throw IoError(std::string("setNoDelay failed: ") + std::strerror(errno));
  }
}

void TlsSocket::shutdownInput() {
  // Set before the shutdown, so a reader woken by it sees the flag and returns 0.
  inputShut_.store(true);
  ::shutdown(fd_, SHUT_RD);
}

void TlsSocket::shutdownOutput() { ::shutdown(fd_, SHUT_WR); }

void TlsSocket::close() {
  // Only the first call shuts the socket down, which wakes a thread waiting in poll; the
  // descriptor stays reserved until the destructor, so its number cannot be reused under a running
  // read.
  if (closed_.exchange(true)) return;
  ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace velmar

/*
 * Opens and runs a plain TCP connection on POSIX sockets. connect resolves the host, tries its
 * addresses in turn through connectOne and wraps the first descriptor that succeeds. Reads and
 * writes then work on a blocking descriptor, and atomic flags tell them when another thread has
 * closed or shut down the socket. System failures become IoError, while a read ended by a local
 * close counts as end of stream.
 */
#include "net/socket/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "net/socket/IoError.h"

namespace velmar {

namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Connects one resolved address; returns the descriptor or -1 with err set.
int connectOne(const addrinfo* ai, int timeoutMs, int& err, bool& timedOut) {
  int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  // Non-blocking for the connect only: connect then returns at once with EINPROGRESS and poll can
  // limit the wait.
  int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
  if (rc != 0 && errno != EINPROGRESS) {
    err = errno;
    ::close(fd);
    return -1;
  }
  if (rc != 0) {
    // Socket deadlines follow the real clock, whatever clock the game uses.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      pollfd p{fd, POLLOUT, 0};
      // -1 makes poll wait without limit, which is what a timeoutMs of 0 asks for.
      int wait = -1;
      if (timeoutMs > 0) {
        // Worked out again on each round, so a poll interrupted by a signal does not start the
        // full time anew.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
          timedOut = true;
          ::close(fd);
          return -1;
        }
        wait = static_cast<int>(left);
      }
      int n = ::poll(&p, 1, wait);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        ::close(fd);
        return -1;
      }
      if (n == 0) {
        timedOut = true;
        ::close(fd);
        return -1;
      }
      // poll reports the socket writable when the connect has failed as well; SO_ERROR holds the
      // real outcome.
      int soError = 0;
      socklen_t len = sizeof(soError);
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
      if (soError != 0) {
        err = soError;
        ::close(fd);
        return -1;
      }
      break;
    }
  }
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

TcpSocket::TcpSocket(int fd) : fd_(fd) {}

TcpSocket::~TcpSocket() {
  // The descriptor is released here and not in close(), when no shared_ptr holder can still be
  // reading from it.
  if (fd_ >= 0) ::close(fd_);
}

// The constructor is private, out of reach for std::make_shared, hence the plain new.
std::shared_ptr<TcpSocket> TcpSocket::adopt(int fd) { return std::shared_ptr<TcpSocket>(new TcpSocket(fd)); }

std::shared_ptr<TcpSocket> TcpSocket::connect(const std::string& host, int port, int timeoutMs) {
  if (port <= 0 || port > 65535) throw IoError("Port out of range: " + std::to_string(port));
  addrinfo hints{};
  // Takes IPv4 and IPv6 addresses alike, tried in the order the resolver gives.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  std::string service = std::to_string(port);
  int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  if (rc != 0 || list == nullptr) throw IoError("Unknown host: " + host);
  int err = 0;
  bool timedOut = false;
  int fd = -1;
  for (addrinfo* ai = list; ai != nullptr && fd < 0; ai = ai->ai_next) fd = connectOne(ai, timeoutMs, err, timedOut);
  ::freeaddrinfo(list);
  if (fd < 0) {
    // timedOut stays set across the attempts, so one address that timed out decides the message
    // even if a later one was refused.
    if (timedOut) throw IoError("connect timed out");
    if (err == ECONNREFUSED) throw IoError("Connection refused");
    throw IoError("connect failed: " + errnoText(err));
  }
  return adopt(fd);
}

void TcpSocket::setNoDelay(bool on) {
  int v = on ? 1 : 0;
  if (::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &v, sizeof(v)) != 0) throw IoError("TCP_NODELAY: " + errnoText(errno));
}

bool TcpSocket::noDelay() const {
  int v = 0;
  socklen_t len = sizeof(v);
  if (::getsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &v, &len) != 0) return false;
  return v != 0;
}

void TcpSocket::setReadTimeout(int timeoutMs) {
  timeval tv{};
  // SO_RCVTIMEO wants seconds and microseconds: 2500 ms becomes 2 s and 500000 us.
  tv.tv_sec = timeoutMs / 1000;
  tv.tv_usec = (timeoutMs % 1000) * 1000;
  if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) != 0) {
    throw IoError("SO_RCVTIMEO: " + errnoText(errno));
  }
}

size_t TcpSocket::read(uint8_t* buffer, size_t n) {
  if (n == 0) return 0;
  for (;;) {
    if (closed_.load() || inputShut_.load()) return 0;
    ssize_t got = ::recv(fd_, buffer, n, 0);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno == EINTR) continue;
    // On this blocking descriptor EAGAIN means that the time set by setReadTimeout ran out.
    if (errno == EAGAIN || errno == EWOULDBLOCK) throw IoError("Read timed out");
    // An error caused by a close() during the recv is reported as end of stream, not as a failure.
    if (closed_.load()) return 0;
    throw IoError("read failed: " + errnoText(errno));
  }
}

size_t TcpSocket::readWithin(uint8_t* buffer, size_t n, int timeoutMs) {
  if (n == 0) return 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (closed_.load() || inputShut_.load()) return 0;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    // poll is skipped once no whole millisecond is left, and the 0 then leads to the timeout
    // below. This also keeps a negative value, which would mean no limit, away from poll.
    int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) throw ReadTimeoutError("Read timed out");
    // Must not block: if the bytes poll announced are gone by now, a blocking recv could outlast
    // the deadline. EAGAIN goes back to wait for the rest of the time.
    ssize_t got = ::recv(fd_, buffer, n, MSG_DONTWAIT);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    if (closed_.load()) return 0;
    throw IoError("read failed: " + errnoText(errno));
  }
}

void TcpSocket::writeAll(const uint8_t* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (closed_.load() || outputShut_.load()) throw IoError("Socket closed");
    // send may take only part of the data, so the loop goes on from done. MSG_NOSIGNAL turns a
    // write to a closed peer into an error instead of SIGPIPE.
    ssize_t put = ::send(fd_, data + done, n - done, MSG_NOSIGNAL);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw IoError("write failed: " + errnoText(errno));
    }
    done += static_cast<size_t>(put);
  }
}

void TcpSocket::shutdownInput() {
  // exchange lets only the first caller reach the system call; after close() the flag is set and
  // nothing is done.
  if (!inputShut_.exchange(true)) ::shutdown(fd_, SHUT_RD);
}

void TcpSocket::shutdownOutput() {
  if (!outputShut_.exchange(true)) ::shutdown(fd_, SHUT_WR);
}

void TcpSocket::close() {
  // The flag is set before the shutdown, so a reader woken by it already finds the socket closed.
  if (closed_.exchange(true)) return;
  // Wakes a blocked reader; the descriptor itself is released with the object.
  ::shutdown(fd_, SHUT_RDWR);
  inputShut_.store(true);
  outputShut_.store(true);
}

int TcpSocket::localPort() const {
  // Large enough for either address family; ss_family tells which one was filled in.
  sockaddr_storage addr{};
  socklen_t len = sizeof(addr);
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
  if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
  if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
  return -1;
}

}  // namespace velmar

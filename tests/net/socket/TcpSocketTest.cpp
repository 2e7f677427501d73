/*
 * Tests plain TCP sockets against a listener on loopback, with the test holding the other end as a
 * raw descriptor. It sends, stays silent or shuts down by hand, so partial reads, time-outs and
 * the end of a stream can each be brought about on purpose. Reads through SocketInput sit on top
 * of the same socket and take bytes from it. Closing from a second thread and failing connects are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "LoopbackListener.h"
#include "net/socket/IoError.h"
#include "net/socket/SocketInput.h"
#include "net/socket/TcpSocket.h"

namespace velmar {
namespace {

// Accepts connections and keeps their descriptors for the test to use.
class Peers {
 public:
  Peers() : listener([this](int fd) { add(fd); }) {}
  ~Peers() {
    // The listener is stopped first so that no further descriptor is added while the list is
    // walked and closed.
    listener.stop();
    for (int fd : fds) ::close(fd);
  }
  int waitForPeer() {
    // Polls 300 times with 10 ms between, about 3 seconds, and then gives -1. The lock is released
    // before each sleep so that add can get in.
    for (int i = 0; i < 300; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (!fds.empty()) return fds.back();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  void add(int fd) {
    std::lock_guard<std::mutex> lock(mutex);
    fds.push_back(fd);
  }
  std::mutex mutex;
  std::vector<int> fds;
  // Declared last so that the mutex and the list already exist when its callback first runs.
  test::LoopbackListener listener;
};

TEST(TcpSocketTest, ConnectsWritesReadsAndSeesEndOfStream) {
  Peers peers;
  auto socket = TcpSocket::connect("127.0.0.1", peers.listener.port(), 1000);
  socket->setNoDelay(true);
  EXPECT_TRUE(socket->noDelay());
  int peer = peers.waitForPeer();
  ASSERT_GE(peer, 0);

  const uint8_t out[] = {1, 2, 3};
  socket->writeAll(out, 3);
  uint8_t got[3] = {};
  ASSERT_EQ(::recv(peer, got, 3, MSG_WAITALL), 3);
  EXPECT_EQ(got[2], 3);

  const uint8_t back[] = {9, 8, 7, 6, 5};
  ASSERT_EQ(::send(peer, back, 5, 0), 5);
  ::shutdown(peer, SHUT_WR);
  SocketInput input(socket);
  EXPECT_EQ(input.readByte(), 9);
  uint8_t rest[3];
  // Of 9, 8, 7, 6, 5 the single read took 9 and this one takes 8, 7 and 6, which leaves 5.
  input.readFully(rest, 3);
  EXPECT_EQ(rest[2], 6);
  EXPECT_THROW(input.readFully(rest, 2), EndOfStreamError);  // one byte left, then the end
  // The failed read used up the last byte, so what follows is the end and not 5.
  EXPECT_EQ(input.readByte(), -1);
}

TEST(TcpSocketTest, ReadWithinWaitsOnlyItsTime) {
  Peers peers;
  auto socket = TcpSocket::connect("127.0.0.1", peers.listener.port(), 1000);
  int peer = peers.waitForPeer();
  ASSERT_GE(peer, 0);
  uint8_t b[8];
  EXPECT_THROW(socket->readWithin(b, 1, 50), ReadTimeoutError);

  // Part of what a deadline read needs, then silence: it says how far it got.
  const uint8_t two[] = {1, 2};
  ASSERT_EQ(::send(peer, two, 2, 0), 2);
  SocketInput input(socket);
  try {
    input.readFully(b, 5, std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    ADD_FAILURE() << "no timeout";
  } catch (const ReadTimeoutError& e) {
    EXPECT_STREQ(e.what(), "Read timed out after 2 of 5 bytes");
  }
  const uint8_t three[] = {3};
  ASSERT_EQ(::send(peer, three, 1, 0), 1);
  // Eight bytes are allowed but one is there, and the call returns with it instead of waiting for
  // more. The earlier 1 and 2 were used up by the timed-out read.
  ASSERT_EQ(socket->readWithin(b, sizeof b, 1000), 1u);
  EXPECT_EQ(b[0], 3);

  // A close from another thread ends a waiting read as the end of the stream.
  std::thread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    socket->close();
  });
  // The close comes after about 50 ms, long before the 10 seconds allowed, so a 0 here is due to
  // the close.
  EXPECT_EQ(socket->readWithin(b, 1, 10000), 0u);
  closer.join();
}

TEST(TcpSocketTest, ReadTimeOutAndCloseFromAnotherThread) {
  Peers peers;
  auto socket = TcpSocket::connect("127.0.0.1", peers.listener.port(), 1000);
  ASSERT_GE(peers.waitForPeer(), 0);
  socket->setReadTimeout(50);
  uint8_t b;
  EXPECT_THROW(socket->read(&b, 1), IoError);

  // Zero lifts the limit; with the 50 ms still set, the reader could end by time-out instead of by
  // the close.
  socket->setReadTimeout(0);
  std::atomic<bool> ended{false};
  // Starts at a value that a one-byte read cannot return, and is looked at only after the join.
  size_t result = 99;
  std::thread reader([&] {
    result = socket->read(&b, 1);
    ended = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(ended.load());
  socket->close();
  reader.join();
  EXPECT_EQ(result, 0u);
  EXPECT_TRUE(socket->isClosed());
  EXPECT_THROW(socket->writeAll(&b, 1), IoError);
}

TEST(TcpSocketTest, ConnectFailures) {
  int port;
  {
    // The listener is destroyed at the end of this block, which leaves a port number that was just
    // in use and now has no listener.
    test::LoopbackListener closed([](int) {});
    port = closed.port();
  }
  try {
    TcpSocket::connect("127.0.0.1", port, 1000);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "Connection refused");
  }
  test::LoopbackListener stalled([](int) {}, 0, false);
  // With the accept queue full, a further connect is left without an answer, so it runs into its
  // 100 ms limit instead of being refused.
  ASSERT_TRUE(stalled.fillQueue());
  try {
    TcpSocket::connect("127.0.0.1", stalled.port(), 100);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "connect timed out");
  }
  EXPECT_THROW(TcpSocket::connect("127.0.0.1", 0, 100), IoError);
}

}  // namespace
}  // namespace velmar

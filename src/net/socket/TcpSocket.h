#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "net/socket/StreamSocket.h"

namespace velmar {

// A connected TCP socket. Failures throw IoError. close() may be called
// from any thread while another blocks in read(): it shuts both sides down,
// which ends the read, and releases the descriptor only when the object
// goes away, so a concurrent read never lands on a reused descriptor.
class TcpSocket : public StreamSocket {
 public:
  // Resolves host and connects within timeoutMs (0: no limit).
  static std::shared_ptr<TcpSocket> connect(const std::string& host, int port, int timeoutMs);
  // Takes ownership of an already connected descriptor.
  static std::shared_ptr<TcpSocket> adopt(int fd);

  ~TcpSocket() override;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  void setNoDelay(bool on) override;
  bool noDelay() const;
  // 0 blocks without limit; otherwise a read waits at most this long and
  // then throws IoError("Read timed out").
  void setReadTimeout(int timeoutMs);

  // Up to n bytes; 0 at end of stream (or once shut down for reading).
  size_t read(uint8_t* buffer, size_t n) override;
  size_t readWithin(uint8_t* buffer, size_t n, int timeoutMs) override;
  void writeAll(const uint8_t* data, size_t n) override;

  void shutdownInput() override;
  void shutdownOutput() override;
  void close() override;
  bool isClosed() const override { return closed_.load(); }
  bool isInputShutdown() const { return inputShut_.load(); }
  bool isOutputShutdown() const { return outputShut_.load(); }
  int localPort() const;

 private:
  explicit TcpSocket(int fd);

  int fd_;
  std::atomic<bool> closed_{false};
  std::atomic<bool> inputShut_{false};
  std::atomic<bool> outputShut_{false};
};

}  // namespace velmar

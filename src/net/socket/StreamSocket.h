#pragma once

#include <cstddef>
#include <cstdint>

namespace velmar {

// A connected byte stream (plain TCP, or TLS behind the settings switch).
// read returns 0 at end of stream; failures throw IoError. close and the
// shutdowns may be called from any thread while another blocks in read.
class StreamSocket {
 public:
  virtual ~StreamSocket() = default;
  virtual size_t read(uint8_t* buffer, size_t n) = 0;
  // As read, but waits at most timeoutMs for data; throws ReadTimeoutError
  // when none came in that time.
  virtual size_t readWithin(uint8_t* buffer, size_t n, int timeoutMs) = 0;
  virtual void writeAll(const uint8_t* data, size_t n) = 0;
  virtual void setNoDelay(bool on) = 0;
  virtual void shutdownInput() = 0;
  virtual void shutdownOutput() = 0;
  virtual void close() = 0;
  virtual bool isClosed() const = 0;
};

}  // namespace velmar

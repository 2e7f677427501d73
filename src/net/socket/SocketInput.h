#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmar {

class StreamSocket;

// Reads a socket through a 4096-byte buffer.
class SocketInput {
 public:
  static constexpr size_t kBufferSize = 4096;
  using Deadline = std::chrono::steady_clock::time_point;

  explicit SocketInput(std::shared_ptr<StreamSocket> socket);

  // The next byte, or -1 at end of stream.
  int readByte();
  // Exactly n bytes; EndOfStreamError when the stream ends first.
  void readFully(uint8_t* out, size_t n);
  // Exactly n bytes before the deadline; ReadTimeoutError (telling how many
  // arrived) when it passes first, EndOfStreamError when the stream ends.
  void readFully(uint8_t* out, size_t n, Deadline deadline);

 private:
  bool fill();
  bool fillBefore(Deadline deadline);
  // Copies what the buffer holds, up to n bytes, and advances both.
  void take(uint8_t*& out, size_t& n);

  std::shared_ptr<StreamSocket> socket_;
  std::array<uint8_t, kBufferSize> buffer_{};
  size_t start_ = 0;
  size_t end_ = 0;
};

}  // namespace velmar

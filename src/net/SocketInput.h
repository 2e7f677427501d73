#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmar {

class StreamSocket;

// Reads a socket through a 4096-byte buffer.
class SocketInput {
 public:
  static constexpr size_t kBufferSize = 4096;

  explicit SocketInput(std::shared_ptr<StreamSocket> socket);

  // The next byte, or -1 at end of stream.
  int readByte();
  // Exactly n bytes; EndOfStreamError when the stream ends first.
  void readFully(uint8_t* out, size_t n);

 private:
  bool fill();

  std::shared_ptr<StreamSocket> socket_;
  std::array<uint8_t, kBufferSize> buffer_{};
  size_t start_ = 0;
  size_t end_ = 0;
};

}  // namespace velmar

/*
 * Serves bytes from the unread range start_ to end_ and asks the socket for more only when that
 * range is empty, since fill overwrites the buffer from its beginning.
 */
#include "net/SocketInput.h"

#include <cstring>

#include "net/IoError.h"
#include "net/StreamSocket.h"

namespace velmar {

SocketInput::SocketInput(std::shared_ptr<StreamSocket> socket) : socket_(std::move(socket)) {}

bool SocketInput::fill() {
  start_ = 0;
  end_ = socket_->read(buffer_.data(), buffer_.size());
  return end_ > 0;
}

int SocketInput::readByte() {
  if (start_ == end_ && !fill()) return -1;
  return buffer_[start_++];
}

// With 3 bytes buffered and 5 wanted, copies 3, refills and copies 2. If the stream ends midway,
// the bytes already copied stay in out.
void SocketInput::readFully(uint8_t* out, size_t n) {
  while (n > 0) {
    if (start_ == end_ && !fill()) throw EndOfStreamError("end of stream");
    size_t k = end_ - start_;
    if (k > n) k = n;
    std::memcpy(out, buffer_.data() + start_, k);
    start_ += k;
    out += k;
    n -= k;
  }
}

}  // namespace velmar

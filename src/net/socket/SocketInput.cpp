/*
 * Serves single bytes and exact-length reads from blocks taken off a socket. The unread bytes lie
 * between start_ and end_; when the two meet, the next read refills the buffer from the front, so
 * a refill is only allowed once it is empty. The position is kept without a lock, so one thread at
 * a time may read.
 */
#include "net/socket/SocketInput.h"

#include <cstring>
#include <string>

#include "net/socket/IoError.h"
#include "net/socket/StreamSocket.h"

namespace velmar {

SocketInput::SocketInput(std::shared_ptr<StreamSocket> socket) : socket_(std::move(socket)) {}

bool SocketInput::fill() {
  start_ = 0;
  end_ = socket_->read(buffer_.data(), buffer_.size());
  return end_ > 0;
}

bool SocketInput::fillBefore(Deadline deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  // Less than a whole millisecond left is cut to 0 and counts as passed.
  if (left <= 0) throw ReadTimeoutError("Read timed out");
  start_ = 0;
  end_ = 0;  // a timeout leaves nothing buffered
  end_ = socket_->readWithin(buffer_.data(), buffer_.size(), static_cast<int>(left));
  return end_ > 0;
}

int SocketInput::readByte() {
  if (start_ == end_ && !fill()) return -1;
  // The byte is unsigned, so data gives 0 to 255 and cannot be mistaken for -1.
  return buffer_[start_++];
}

void SocketInput::take(uint8_t*& out, size_t& n) {
  // With 100 bytes buffered and 150 wanted, 100 are copied and n drops to 50, which sends the
  // caller's loop to refill.
  size_t k = end_ - start_;
  if (k > n) k = n;
  std::memcpy(out, buffer_.data() + start_, k);
  start_ += k;
  out += k;
  n -= k;
}

void SocketInput::readFully(uint8_t* out, size_t n) {
  while (n > 0) {
    if (start_ == end_ && !fill()) throw EndOfStreamError("end of stream");
    take(out, n);
  }
}

void SocketInput::readFully(uint8_t* out, size_t n, Deadline deadline) {
  const size_t wanted = n;
  while (n > 0) {
    // The deadline is looked at only when the buffer is empty; bytes already here are delivered
    // even after it has passed.
    if (start_ == end_) {
      bool more = false;
      try {
        more = fillBefore(deadline);
      } catch (const ReadTimeoutError&) {
        // Thrown anew to add the progress: 3 of 8 bytes received reads "after 3 of 8 bytes".
        throw ReadTimeoutError("Read timed out after " + std::to_string(wanted - n) + " of " + std::to_string(wanted) +
                               " bytes");
      }
      if (!more) throw EndOfStreamError("end of stream");
    }
    take(out, n);
  }
}

}  // namespace velmar

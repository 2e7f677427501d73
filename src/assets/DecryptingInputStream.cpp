/*
 * Deciphers a raw stream in chunks of up to 4096 bytes as the reader drains the buffer. Reads and
 * skips both end up in underflow, the one place where the cipher moves on, so file and keystream
 * positions advance together.
 */
#include "assets/DecryptingInputStream.h"

#include <limits>

#include "framework/core/FileHandle.h"

namespace velmar {

DecryptingInputStream::Buffer::Buffer(std::unique_ptr<std::istream> raw, ChaChaCipher cipher)
    : raw_(std::move(raw)), cipher_(std::move(cipher)) {}

DecryptingInputStream::Buffer::int_type DecryptingInputStream::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!raw_ || !*raw_) return traits_type::eof();
  raw_->read(data_.data(), static_cast<std::streamsize>(data_.size()));
  std::streamsize n = raw_->gcount();
  if (n <= 0) return traits_type::eof();
  // Only the n bytes really read go through the cipher; running it over the whole array after a
  // short read would push the keystream ahead of the file.
  cipher_.apply(reinterpret_cast<uint8_t*>(data_.data()), 0, static_cast<long>(n));
  setg(data_.data(), data_.data(), data_.data() + n);
  return traits_type::to_int_type(*gptr());
}

DecryptingInputStream::DecryptingInputStream(std::unique_ptr<std::istream> raw, ChaChaCipher cipher)
    : std::istream(nullptr), buffer_(std::move(raw), std::move(cipher)) {
  // buffer_ does not exist yet while the base is constructed, so it is attached here; rdbuf also
  // clears the badbit that the null buffer set.
  rdbuf(&buffer_);
}

DecryptingInputStream::~DecryptingInputStream() = default;

int64_t DecryptingInputStream::skip(int64_t n) {
  if (n <= 0) return 0;
  // ignore pulls the skipped bytes through underflow, and gcount falls below n at the end of the
  // file.
  ignore(static_cast<std::streamsize>(n));
  return static_cast<int64_t>(gcount());
}

void DecryptingInputStream::reset() { throw fw::FileError("mark/reset not supported on encrypted pack files"); }

}  // namespace velmar

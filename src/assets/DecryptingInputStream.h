#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>

#include "assets/ChaChaCipher.h"

namespace velmar {

// Reads a raw file stream and XORs the keystream over every byte as it
// passes, so byte k of the file meets keystream byte k. Skipping reads
// through, keeping the keystream in step; it cannot go back, so marking
// and seeking are refused.
class DecryptingInputStream : public std::istream {
 public:
  DecryptingInputStream(std::unique_ptr<std::istream> raw, ChaChaCipher cipher);
  ~DecryptingInputStream() override;

  // Skips up to n bytes; returns how many were skipped.
  int64_t skip(int64_t n);
  bool markSupported() const { return false; }
  void mark(int) {}
  // Always fails with fw::FileError.
  void reset();

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(std::unique_ptr<std::istream> raw, ChaChaCipher cipher);

   protected:
    int_type underflow() override;

   private:
    std::unique_ptr<std::istream> raw_;
    ChaChaCipher cipher_;
    std::array<char, 4096> data_{};
  };

  Buffer buffer_;
};

}  // namespace velmar

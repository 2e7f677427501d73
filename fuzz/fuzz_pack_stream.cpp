// Reads arbitrary bytes through the deciphering stream of pack files, with
// a pack path and a mix of reads, single characters and skips the input
// chooses. Whatever the mix, byte k of what comes out is byte k of the file
// under keystream byte k (checked against the cipher run over the whole
// file in one go), skips never pass the end, and going back is refused.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/DecryptingInputStream.h"
#include "assets/PackCrypto.h"
#include "framework/core/FileHandle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string packPath = input.ConsumeRandomLengthString(64);
  const std::vector<uint8_t> steps = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 64));
  const std::string file = input.ConsumeRemainingBytesAsString();

  std::vector<uint8_t> expected(file.begin(), file.end());
  velmar::PackCrypto::cipherFor(packPath).apply(expected);

  velmar::DecryptingInputStream stream(std::make_unique<std::istringstream>(file),
                                       velmar::PackCrypto::cipherFor(packPath));
  size_t at = 0;
  for (size_t i = 0; i + 1 < steps.size() && at < file.size(); i += 2) {
    // Lengths up to a little over the stream's 4096-byte buffer.
    const size_t length = (static_cast<size_t>(steps[i + 1]) * 37) % 4200;
    switch (steps[i] % 3) {
      case 0: {
        std::vector<char> got(length);
        stream.read(got.data(), static_cast<std::streamsize>(length));
        const size_t n = static_cast<size_t>(stream.gcount());
        if (n > file.size() - at) std::abort();
        for (size_t k = 0; k < n; ++k) {
          if (static_cast<uint8_t>(got[k]) != expected[at + k]) std::abort();
        }
        at += n;
        break;
      }
      case 1: {
        const int c = stream.get();
        if (c == std::char_traits<char>::eof() || static_cast<uint8_t>(c) != expected[at]) std::abort();
        ++at;
        break;
      }
      default: {
        const int64_t skipped = stream.skip(static_cast<int64_t>(length));
        if (skipped < 0 || static_cast<size_t>(skipped) > file.size() - at) std::abort();
        at += static_cast<size_t>(skipped);
        break;
      }
    }
    if (!stream) stream.clear();
  }
  // The rest comes out whole, then the end.
  std::string rest((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (rest.size() != file.size() - at) std::abort();
  for (size_t k = 0; k < rest.size(); ++k) {
    if (static_cast<uint8_t>(rest[k]) != expected[at + k]) std::abort();
  }
  if (stream.markSupported()) std::abort();
  try {
    stream.reset();
    std::abort();
  } catch (const fw::FileError&) {
  }
  return 0;
}

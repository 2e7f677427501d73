// Opens arbitrary bytes as a track and decodes them to the end, twice (the
// second time after a rewind). Bad input must end in AudioError, never a
// crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/audio/AudioDecoder.h"
#include "framework/audio/AudioError.h"
#include "framework/audio/SdlMixer.h"
#include "FuzzSupport.h"
#include "framework/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fuzzsupport::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::shared_ptr<fw::SdlMixer> mixer = fw::SdlMixer::acquire();
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  try {
    auto decoder = fw::AudioDecoder::open(bytes, "fuzz", *mixer);
    if (decoder->channels() < 1 || decoder->rate() < 1) std::abort();
    std::vector<uint8_t> buffer(4096);
    for (int pass = 0; pass < 2; ++pass) {
      // Bounded: a few hundred kilobytes of output is plenty.
      for (int i = 0; i < 64; ++i) {
        size_t got = decoder->read(buffer.data(), buffer.size());
        if (got > buffer.size()) std::abort();
        if (got == 0) break;
      }
      decoder->rewind();
    }
  } catch (const fw::AudioError&) {
  }
  return 0;
}

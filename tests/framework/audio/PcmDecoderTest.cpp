#include <gtest/gtest.h>

#include "framework/audio/PcmDecoder.h"

namespace {

TEST(PcmDecoder, ReadsWholeFramesAndAnEmptyStreamReadsNothing) {
  uint8_t out[16] = {};
  fw::PcmDecoder empty({}, AUDIO_S16LSB, 2, 44100);
  EXPECT_EQ(empty.read(out, sizeof out), 0u);

  // Two 16-bit stereo frames and one stray byte: only whole frames come out.
  fw::PcmDecoder pcm({1, 2, 3, 4, 5, 6, 7, 8, 9}, AUDIO_S16LSB, 2, 44100);
  EXPECT_EQ(pcm.read(out, 6), 4u);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(pcm.read(out, sizeof out), 4u);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(pcm.read(out, sizeof out), 0u);
}

}  // namespace

/*
 * Checks that chunk lengths in a WAV buffer which claim more than the buffer holds are noticed and
 * cut, and that such files still load as sound and music. Each test takes a generated fixture and
 * overwrites a length field in place; the first two compare what fits() says before and after
 * fitted(). The last one goes through files on disk and SdlAudio.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "audio/SoundFixtures.h"
#include "framework/audio/SdlAudio.h"
#include "framework/audio/WavChunks.h"

namespace fw {
namespace {

using velmar::test::SoundFixtures;

// WAV lengths are little-endian. The top byte is cast before its shift, since a value of 0x80 or
// more would otherwise land in the sign bit of an int. Four bytes must exist from at on; nothing
// here checks that.
uint32_t lengthAt(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void setLength(std::vector<uint8_t>& bytes, size_t at, uint32_t length) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
}

// The fixture's "data" chunk header sits at 36, after RIFF and a 16-byte fmt.
constexpr size_t kDataLength = 40;

TEST(WavChunksTest, LengthsPastTheEndAreCut) {
  auto wav = SoundFixtures::wav(0.1);
  uint32_t real = lengthAt(wav, kDataLength);
  EXPECT_TRUE(WavChunks::fits(wav));
  EXPECT_EQ(WavChunks::fitted(wav), wav);

  struct Case {
    const char* what;
    size_t at;
    uint32_t length;
  };
  // Offsets 4 and 16 hold the lengths of the RIFF header and the fmt chunk. real + 1 is the
  // smallest possible excess, so it catches a bound that is off by one.
  const Case cases[] = {
      {"huge data chunk", kDataLength, 0xFFFFFFF0u},
      {"data chunk one byte long", kDataLength, real + 1},
      {"huge fmt chunk", 16, 0x7FFFFFFFu},
      {"huge riff length", 4, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto hostile = wav;
    setLength(hostile, c.at, c.length);
    EXPECT_FALSE(WavChunks::fits(hostile));
    auto fitted = WavChunks::fitted(hostile);
    EXPECT_TRUE(WavChunks::fits(fitted));
    // The cut is made in the length field, not in the buffer: no byte is dropped or added.
    EXPECT_EQ(fitted.size(), hostile.size());
    EXPECT_LE(lengthAt(fitted, c.at), hostile.size());
  }
  EXPECT_TRUE(WavChunks::fits({'n', 'o', 't', ' ', 'w', 'a', 'v'}));
}

// The reader takes a file that starts at "WAVE" too, its chunks right after.
std::vector<uint8_t> withoutRiffHeader(const std::vector<uint8_t>& wav) { return {wav.begin() + 8, wav.end()}; }

TEST(WavChunksTest, AFileWithoutTheRiffHeaderHasItsLengthsCutToo) {
  auto bare = withoutRiffHeader(SoundFixtures::wav(0.1));
  // Dropping "RIFF" and its length moves the field from 40 to 32, so the samples start at 36.
  const size_t data = kDataLength - 8;
  EXPECT_TRUE(WavChunks::isWav(bare));
  EXPECT_TRUE(WavChunks::fits(bare));
  setLength(bare, data, 0xFFFF00A0u);
  EXPECT_FALSE(WavChunks::fits(bare));
  auto fitted = WavChunks::fitted(bare);
  EXPECT_TRUE(WavChunks::fits(fitted));
  // The data chunk now ends where the file does.
  EXPECT_EQ(lengthAt(fitted, data), fitted.size() - data - 4);
}

TEST(WavChunksTest, HostileLengthStillLoadsWhatTheFileHolds) {
  // SDL's dummy driver needs no sound device. It has to be chosen before SdlAudio is constructed.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  velmar::test::TempDir dir("velmar-audio");
  auto wav = SoundFixtures::wav(0.1);
  setLength(wav, kDataLength, 0xFFFFFFF0u);
  SoundFixtures::write(dir / "hostile.wav", wav);
  SoundFixtures::write(dir / "bare.wav", withoutRiffHeader(wav));
  SdlAudio audio;
  for (const char* name : {"hostile.wav", "bare.wav"}) {
    SCOPED_TRACE(name);
    FileHandle file((dir / name).string(), FileType::Absolute, {});
    EXPECT_NO_THROW(audio.newSound(file));
    EXPECT_NO_THROW(audio.newMusic(file));
  }
}

}  // namespace
}  // namespace fw

#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velmar::test {

// Short tones written in code, so no audio blob is committed. Frequencies in
// Hz, lengths in seconds, amplitude 0..1.
class SoundFixtures {
 public:
  // 16-bit PCM WAV.
  static std::vector<uint8_t> wav(double seconds, double frequency = 440, double amplitude = 0.5,
                                  int sampleRate = 22050, int channels = 1);
  // Ogg Vorbis, encoded with libvorbisenc.
  static std::vector<uint8_t> ogg(double seconds, double frequency = 440, double amplitude = 0.5,
                                  int sampleRate = 22050);
  // MPEG-1 layer III frames with no audio data: decodes to silence.
  static std::vector<uint8_t> silentMp3(int frames = 20);

  static void write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
};

}  // namespace velmar::test

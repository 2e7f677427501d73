#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velmar::uiassets {

// Generated sounds: short tones for the user-interface effects and a quiet
// looping tune, as 16-bit mono WAV files with "soundfx.xml" and
// "music.xml" describing them.
class SoundWriter {
 public:
  static void writeAll(const std::filesystem::path& folder);
  // A 16-bit mono PCM WAV file of the samples (-1..1) at the rate.
  static std::vector<uint8_t> wav(const std::vector<float>& samples, int rate);
};

}  // namespace velmar::uiassets

/*
 * Synthesises a handful of user-interface sounds and a short tune from sine waves and writes them
 * to a folder with two XML files that refer to them. Samples start as floats, are packed into WAV
 * bytes in memory, and only then go to disk. The effects are single frequency sweeps, while the
 * tune joins steady notes end to end. A file that cannot be opened or written raises an exception,
 * which leaves the files written before it in place.
 */
#include "SoundWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace velmar::uiassets {

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

// A tone sweeping from one frequency to another with a short attack and a
// fading tail, so it never clicks.
std::vector<float> tone(double fromHz, double toHz, double seconds, double volume) {
  // The fraction is cut off: 0.18 seconds at 22050 samples a second gives 3969 samples.
  size_t count = static_cast<size_t>(seconds * kRate);
  std::vector<float> samples(count);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / static_cast<double>(count);
    double hz = fromHz + (toHz - fromHz) * t;
    // The phase is summed step by step instead of computed from the time, so the wave stays
    // continuous while its frequency changes.
    phase += 2 * kPi * hz / kRate;
    // The attack reaches full level at t = 1/40, about 4.5 ms into a 0.18 second tone. The squared
    // factor brings the end down to nearly zero.
    double envelope = std::min(1.0, t * 40) * std::pow(1 - t, 2);
    samples[i] = static_cast<float>(std::sin(phase) * envelope * volume);
  }
  return samples;
}

// Equal start and end frequencies hold each pitch steady. Eight notes of 11025 samples make 88200,
// or four seconds, and each fades out before the next begins.
std::vector<float> tune() {
  const double notes[] = {261.63, 329.63, 392.00, 329.63, 293.66, 349.23, 440.00, 349.23};
  std::vector<float> samples;
  for (double note : notes) {
    auto part = tone(note, note, 0.5, 0.18);
    samples.insert(samples.end(), part.begin(), part.end());
  }
  return samples;
}

void write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers it as well.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  write(file, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

std::vector<uint8_t> SoundWriter::wav(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> out;
  // WAV numbers are little-endian, so the lowest byte goes first whatever the byte order of the
  // machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  // The array type admits exactly four letters and the closing zero, which is not written; a name
  // of another length does not compile.
  auto tag = [&](const char (&name)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(name[i]));
  };
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  // This size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
  // header, then the samples.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  // Bytes per second: one channel of two-byte samples, so 22050 becomes 44100. The next two fields
  // are bytes per frame and bits per sample, and all three must change together with the sample
  // format.
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  for (float sample : samples) {
    // Without the clamp, a sample beyond 1 would not fit 16 bits. Scaling by 32767 maps -1 to
    // -32767 and 1 to 32767.
    auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<uint16_t>(value));
  }
  return out;
}

void SoundWriter::writeAll(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // Effects 1 to 4: screen opens, panel slides out, button, checkbox.
  write(folder / "ui_open.wav", wav(tone(440, 660, 0.18, 0.5), kRate));
  write(folder / "ui_slide.wav", wav(tone(520, 300, 0.15, 0.4), kRate));
  write(folder / "ui_click.wav", wav(tone(900, 700, 0.05, 0.5), kRate));
  write(folder / "ui_toggle.wav", wav(tone(700, 1000, 0.06, 0.45), kRate));
  write(folder / "ui_click_soft.wav", wav(tone(850, 650, 0.05, 0.35), kRate));
  write(folder / "theme.wav", wav(tune(), kRate));
  // The file attributes are the names of the WAV files above without their extension, so a renamed
  // sound has to change in both places.
  writeText(folder / "soundfx.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<soundfx>\n"
            "  <setting id=\"1\"><client><channel><sound file=\"ui_open\" volume=\"80\"/></channel></client></setting>\n"
            "  <setting id=\"2\"><client><channel><sound file=\"ui_slide\" volume=\"70\"/></channel></client></setting>\n"
            "  <setting id=\"3\"><client><channel>\n"
            "    <randomize>\n"
            "      <sound file=\"ui_click\" volume=\"70-90\" probability=\"70\"/>\n"
            "      <sound file=\"ui_click_soft\" volume=\"70-90\" probability=\"30\"/>\n"
            "    </randomize>\n"
            "  </channel></client></setting>\n"
            "  <setting id=\"4\"><client><channel><sound file=\"ui_toggle\" volume=\"80\"/></channel></client></setting>\n"
            "</soundfx>\n");
  writeText(folder / "music.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<music>\n"
            "  <setting id=\"1\"><sound file=\"theme\" volume=\"60\" fadeInDuration=\"2\" repetitions=\"infinite\"/></setting>\n"
            "</music>\n");
}

}  // namespace velmar::uiassets

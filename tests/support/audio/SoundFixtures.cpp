/*
 * Produces small audio files in memory and can store them on disk. The WAV and Ogg makers sample
 * the same sine from tone: wav writes its header and samples byte by byte, while ogg feeds the
 * samples through the Vorbis encoder and collects the finished pages. The MP3 maker needs no
 * encoder, as it repeats one silent frame.
 */
#include "audio/SoundFixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace velmar::test {

namespace {

// Low byte first, as WAV requires whatever the host's byte order: 22050 is 0x5622 and is stored as
// 22 56. Higher bits of the value are dropped.
void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

double tone(int frame, double frequency, double amplitude, int sampleRate) {
  return amplitude * std::sin(2.0 * M_PI * frequency * frame / sampleRate);
}

}  // namespace

std::vector<uint8_t> SoundFixtures::wav(double seconds, double frequency, double amplitude, int sampleRate,
                                        int channels) {
  // A fraction of a frame is cut off. Half a second at 22050 Hz gives 11025 frames, which in mono
  // makes 22050 data bytes.
  int frames = static_cast<int>(seconds * sampleRate);
  uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
  std::vector<uint8_t> out;
  putTag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data header make 36.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  // The fmt body is 16 bytes long, and the format code 1 after it means uncompressed PCM.
  put32(out, 16);
  put16(out, 1);
  put16(out, static_cast<uint32_t>(channels));
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
  put16(out, static_cast<uint32_t>(channels * 2));
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (int frame = 0; frame < frames; ++frame) {
    // Amplitude 1 peaks at 32767, the largest 16-bit sample; a larger amplitude would not fit. All
    // channels get the same sample.
    auto sample = static_cast<int16_t>(std::lround(tone(frame, frequency, amplitude, sampleRate) * 32767));
    for (int c = 0; c < channels; ++c) put16(out, static_cast<uint16_t>(sample));
  }
  return out;
}

std::vector<uint8_t> SoundFixtures::ogg(double seconds, double frequency, double amplitude, int sampleRate) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, sampleRate, 0.4f) != 0) {
    // The info structure has to be cleared even when set-up fails, as the throw skips the clean-up
    // at the end.
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder set-up failed");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::vector<uint8_t> out;
  ogg_page page;
  auto appendPage = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // Vorbis needs its three header packets first and in this order. The flush that follows forces
  // them out, so audio begins on a new page.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(page);

  int frames = static_cast<int>(seconds * sampleRate);
  const int chunk = 1024;
  bool ended = false;
  // The loop ends on the page marked as the stream's last, not when the samples run out, because
  // the encoder holds some back. For 11025 frames it writes ten chunks of 1024, one of 785, then
  // the end mark.
  for (int start = 0; !ended;) {
    int count = std::min(chunk, frames - start);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) buffer[0][i] = static_cast<float>(tone(start + i, frequency, amplitude, sampleRate));
      vorbis_analysis_wrote(&dsp, count);
      start += count;
    } else {
      // Writing zero samples tells the encoder that the input is over, so it drains what it holds
      // and marks the last packet.
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here, since the bitrate manager receives the block and hands out
      // packets below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }

  // Cleared in reverse order of set-up: the block depends on the encoder state, which depends on
  // info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<uint8_t> SoundFixtures::silentMp3(int frames) {
  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz, no CRC, mono: 417-byte frames.
  // All-zero side information means no coded samples.
  const uint8_t header[4] = {0xFF, 0xFB, 0x90, 0xC4};
  // Integer division turns 417.96 into 417. With the 4 header bytes, 413 zeros complete a frame,
  // and 20 frames make 8340 bytes.
  const size_t frameBytes = 144 * 128000 / 44100;
  std::vector<uint8_t> out;
  for (int i = 0; i < frames; ++i) {
    for (uint8_t byte : header) out.push_back(byte);
    out.resize(out.size() + frameBytes - 4, 0);
  }
  return out;
}

void SoundFixtures::write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened is reported here too, since writing to its stream fails.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace velmar::test

/*
 * Decodes Ogg Vorbis from memory into interleaved 16-bit samples. vorbisfile pulls the encoded
 * bytes through the read, seek and tell callbacks, which share position_ as their file offset.
 */
#include "framework/audio/VorbisDecoder.h"

#include <algorithm>
#include <cstring>

#include "framework/audio/AudioError.h"

namespace fw {

// The callbacks get this as their source, so the object must stay at one address. No close
// callback is given because bytes_ holds the data.
VorbisDecoder::VorbisDecoder(AudioBytes bytes, const std::string& path) : bytes_(std::move(bytes)) {
  ov_callbacks callbacks{readCallback, seekCallback, nullptr, tellCallback};
  if (ov_open_callbacks(this, &file_, nullptr, 0, callbacks) != 0) throw AudioError("Not Ogg Vorbis: " + path);
  vorbis_info* info = ov_info(&file_, -1);
  if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1) {
    // The destructor does not run when a constructor throws, so the file is cleared here.
    ov_clear(&file_);
    throw AudioError("Unsupported Ogg Vorbis stream: " + path);
  }
  setFormat(AUDIO_S16SYS, info->channels, static_cast<int>(info->rate));
}

VorbisDecoder::~VorbisDecoder() { ov_clear(&file_); }

size_t VorbisDecoder::readCallback(void* out, size_t size, size_t count, void* source) {
  auto* self = static_cast<VorbisDecoder*>(source);
  const auto& bytes = *self->bytes_;
  if (size == 0) return 0;
  // Only whole items are copied: with size 4, count 5 and 10 bytes left, 2 items or 8 bytes.
  size_t wanted = std::min(count, (bytes.size() - self->position_) / size);
  std::memcpy(out, bytes.data() + self->position_, wanted * size);
  self->position_ += wanted * size;
  return wanted;
}

int VorbisDecoder::seekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* self = static_cast<VorbisDecoder*>(source);
  auto size = static_cast<ogg_int64_t>(self->bytes_->size());
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(self->position_) : size;
  ogg_int64_t target = base + offset;
  // The end itself is a valid target; a rejected seek leaves position_ as it was.
  if (target < 0 || target > size) return -1;
  self->position_ = static_cast<size_t>(target);
  return 0;
}

long VorbisDecoder::tellCallback(void* source) { return static_cast<long>(static_cast<VorbisDecoder*>(source)->position_); }

size_t VorbisDecoder::read(uint8_t* out, size_t capacity) {
  // Two bytes per sample and channel. In stereo a frame is 4 bytes, so a capacity of 4098 is cut
  // to 4096.
  size_t frame = static_cast<size_t>(channels()) * 2;
  capacity -= capacity % frame;
  size_t filled = 0;
  // ov_read may return less than asked, so it is repeated until the buffer is full or the stream
  // ends.
  while (filled < capacity) {
    long got = ov_read(&file_, reinterpret_cast<char*>(out + filled), static_cast<int>(capacity - filled),
                       SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section_);
    if (got == OV_HOLE) continue;  // a gap in the data: carry on after it
    if (got <= 0) break;
    filled += static_cast<size_t>(got);
  }
  return filled;
}

bool VorbisDecoder::rewind() { return ov_pcm_seek(&file_, 0) == 0; }

}  // namespace fw

/*
 * Declares the Ogg Vorbis decoder, which acts as its own in-memory file for vorbisfile: the static
 * callbacks receive the object as their source.
 */
#pragma once

#include <vorbis/vorbisfile.h>

#include "framework/audio/AudioDecoder.h"

namespace fw {

class VorbisDecoder : public AudioDecoder {
 public:
  // Throws AudioError when the bytes are not Ogg Vorbis.
  VorbisDecoder(AudioBytes bytes, const std::string& path);
  ~VorbisDecoder() override;
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  size_t read(uint8_t* out, size_t capacity) override;
  bool rewind() override;

 private:
  static size_t readCallback(void* out, size_t size, size_t count, void* source);
  static int seekCallback(void* source, ogg_int64_t offset, int whence);
  static long tellCallback(void* source);

  AudioBytes bytes_;
  // Offset of the next encoded byte, kept from 0 to the size of bytes_.
  size_t position_ = 0;
  OggVorbis_File file_{};
  // Receives the number of the logical bitstream from ov_read.
  int section_ = 0;
};

}  // namespace fw

#pragma once

#include "framework/audio/AudioDecoder.h"

struct mpg123_handle_struct;

namespace fw {

class Mp3Decoder : public AudioDecoder {
 public:
  // Throws AudioError when no MPEG audio frame is found.
  Mp3Decoder(AudioBytes bytes, const std::string& path);
  ~Mp3Decoder() override;
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  size_t read(uint8_t* out, size_t capacity) override;
  bool rewind() override;

 private:
  // A new handle fed with every byte; true when it found the format.
  bool start();
  void close();

  AudioBytes bytes_;
  mpg123_handle_struct* handle_ = nullptr;
};

}  // namespace fw

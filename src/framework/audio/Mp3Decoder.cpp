/*
 * Streams MP3 data as 16-bit samples through mpg123: the whole file is fed to a handle at once,
 * then decoded piece by piece as read is called. Rewinding drops the handle and starts a new one
 * from the bytes kept in bytes_.
 */
#include "framework/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <mutex>

#include "framework/audio/AudioError.h"

namespace fw {

namespace {
// Shared by all decoders, so the library is initialised once even when several are made on
// different threads.
std::once_flag libraryReady;
}

Mp3Decoder::Mp3Decoder(AudioBytes bytes, const std::string& path) : bytes_(std::move(bytes)) {
  std::call_once(libraryReady, [] { mpg123_init(); });
  if (!start()) {
    // A destructor does not run for an object whose constructor throws, so the handle is released
    // here.
    close();
    throw AudioError("Not MPEG audio: " + path);
  }
}

Mp3Decoder::~Mp3Decoder() { close(); }

void Mp3Decoder::close() {
  if (!handle_) return;
  mpg123_close(handle_);
  mpg123_delete(handle_);
  handle_ = nullptr;
}

bool Mp3Decoder::start() {
  close();
  int error = MPG123_OK;
  handle_ = mpg123_new(nullptr, &error);
  if (!handle_) return false;
  mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Always 16-bit samples, at whatever rate and channel count the file has.
  mpg123_format_none(handle_);
  for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
    mpg123_format(handle_, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open_feed(handle_) != MPG123_OK) return false;
  if (mpg123_feed(handle_, bytes_->data(), bytes_->size()) != MPG123_OK) return false;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  // Finding the format reads up to the first frame.
  int result = mpg123_getformat(handle_, &rate, &channels, &encoding);
  // MPG123_NEW_FORMAT announces a format and is no failure, so the question is put once more.
  if (result == MPG123_NEW_FORMAT) result = mpg123_getformat(handle_, &rate, &channels, &encoding);
  if (result != MPG123_OK || rate <= 0 || channels < 1) return false;
  setFormat(AUDIO_S16SYS, channels, static_cast<int>(rate));
  return true;
}

size_t Mp3Decoder::read(uint8_t* out, size_t capacity) {
  if (!handle_) return 0;
  // Two bytes per sample: stereo gives a frame of 4, and a capacity of 4099 is cut to 4096.
  size_t frame = static_cast<size_t>(channels()) * 2;
  capacity -= capacity % frame;
  size_t filled = 0;
  while (filled < capacity) {
    size_t done = 0;
    int result = mpg123_read(handle_, out + filled, capacity - filled, &done);
    filled += done;
    if (result == MPG123_NEW_FORMAT) continue;
    // Nothing more is fed after start, so MPG123_NEED_MORE means the end of the track and leaves
    // the loop here.
    if (result != MPG123_OK || done == 0) break;
  }
  return filled - filled % frame;
}

bool Mp3Decoder::rewind() { return start(); }

}  // namespace fw

/*
 * Picks a decoder for an encoded file from its leading bytes. Ogg, WAV and MP3 data go to their
 * own decoders first; when nothing matches, or the chosen one throws AudioError, the mixer decodes
 * the whole file into memory.
 */
#include "framework/audio/AudioDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "framework/audio/AudioError.h"
#include "framework/audio/Mp3Decoder.h"
#include "framework/audio/PcmDecoder.h"
#include "framework/audio/SdlMixer.h"
#include "framework/audio/VorbisDecoder.h"
#include "framework/audio/WavChunks.h"

namespace fw {

namespace {

bool startsWith(const std::vector<uint8_t>& bytes, size_t offset, const char* tag) {
  size_t length = std::strlen(tag);
  return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, tag, length) == 0;
}

bool looksLikeMp3(const std::vector<uint8_t>& bytes) {
  if (startsWith(bytes, 0, "ID3")) return true;
  // An MPEG frame opens with eleven set bits. 0xFF 0xFB passes, since 0xFB & 0xE0 is 0xE0; 0xFF
  // 0xD8 does not, since that gives 0xC0.
  return bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

std::unique_ptr<AudioDecoder> wav(const AudioBytes& bytes, const std::string& path) {
  // Declared at this level because the SDL stream only points into the bytes, which must stay
  // alive until it is closed.
  std::vector<uint8_t> fitted;
  const std::vector<uint8_t>* source = bytes.get();
  if (!WavChunks::fits(*bytes)) {
    fitted = WavChunks::fitted(*bytes);
    source = &fitted;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(source->data(), static_cast<int>(source->size()));
  if (!rw) throw AudioError("Cannot read " + path + ": " + SDL_GetError());
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 0 tells SDL to leave the stream open, so the one SDL_RWclose below serves success and
  // failure alike.
  bool loaded = SDL_LoadWAV_RW(rw, 0, &spec, &buffer, &length) != nullptr;
  SDL_RWclose(rw);
  if (!loaded) throw AudioError("Cannot decode " + path + ": " + SDL_GetError());
  std::vector<uint8_t> samples(buffer, buffer + length);
  SDL_FreeWAV(buffer);
  return std::make_unique<PcmDecoder>(std::move(samples), spec.format, spec.channels, spec.freq);
}

std::unique_ptr<AudioDecoder> whole(const AudioBytes& bytes, const std::string& path, SdlMixer& mixer) {
  Mix_Chunk* chunk = mixer.decode(*bytes, path);
  std::vector<uint8_t> samples(chunk->abuf, chunk->abuf + chunk->alen);
  mixer.free(chunk);
  // The mixer converts a chunk to the device's format while loading it, so the samples are
  // described by that format and not by the file's.
  auto device = mixer.deviceFormat();
  return std::make_unique<PcmDecoder>(std::move(samples), device.format, device.channels, device.rate);
}

}  // namespace

std::unique_ptr<AudioDecoder> AudioDecoder::open(const AudioBytes& bytes, const std::string& path, SdlMixer& mixer) {
  if (!bytes || bytes->empty()) throw AudioError("Empty audio file: " + path);
  try {
    if (startsWith(*bytes, 0, "OggS")) return std::make_unique<VorbisDecoder>(bytes, path);
    if (WavChunks::isWav(*bytes)) return wav(bytes, path);
    if (looksLikeMp3(*bytes)) return std::make_unique<Mp3Decoder>(bytes, path);
  } catch (const AudioError&) {
    // Not what it looked like (Opus in Ogg, a compressed WAV): the mixer may
    // still know it.
  }
  // Outside the try block, so an AudioError from this last attempt reaches the caller.
  return whole(bytes, path, mixer);
}

}  // namespace fw

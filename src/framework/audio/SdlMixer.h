#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace fw {

// The one SDL2_mixer device of the process, shared by every SDL sound and
// track (they keep it open while they live). All mixer calls go through it
// under one lock, so sounds may be used from any thread.
class SdlMixer {
 public:
  // The open device, or a new one. A device that failed to open is returned
  // too: it reports !available() and logs the failure once.
  static std::shared_ptr<SdlMixer> acquire();
  // A device of its own, its mixer taken from the first of these libraries;
  // the process plays through one device, so only where no other is open.
  explicit SdlMixer(const std::vector<const char*>& libraryNames);
  ~SdlMixer();
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  bool available() const { return available_; }

  struct Format {
    uint16_t format;
    int channels;
    int rate;
  };
  // What the device plays; valid when available.
  Format deviceFormat() const { return format_; }

  // Decodes a whole file into device samples. Throws AudioError.
  Mix_Chunk* decode(const std::vector<uint8_t>& bytes, const std::string& path);
  void free(Mix_Chunk* chunk);

  // Starts the chunk on a free channel; returns the instance id, or -1 when
  // every channel is busy. loops -1 repeats until stopped. Tracks use the
  // channels kept for them, effects the others.
  int64_t start(Mix_Chunk* chunk, int loops, float volume, float pan, bool track);
  // Stops the instance if it still plays that chunk.
  void stop(Mix_Chunk* chunk, int64_t instance);
  void stopAll(Mix_Chunk* chunk);
  void setVolume(Mix_Chunk* chunk, int64_t instance, float volume);
  void pause(Mix_Chunk* chunk, int64_t instance);
  void resume(Mix_Chunk* chunk, int64_t instance);
  bool isPlaying(Mix_Chunk* chunk, int64_t instance);

  // Starts a stream on a track channel: the effect writes every sample the
  // channel plays, over a silent looping chunk. The effect runs on the audio
  // thread until the instance is stopped; after stop returns it never runs
  // again. Returns the instance id (use carrier() as its chunk) or -1.
  using StreamEffect = void (*)(int channel, void* stream, int length, void* arg);
  int64_t startStream(StreamEffect effect, void* arg, float volume);
  Mix_Chunk* carrier() const { return carrier_; }

  // The mixer is opened with the first device, not at start-up.
  static constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
  static constexpr int kChannels = 32;
  static constexpr int kTrackChannels = 4;

 private:
  struct Calls;
  int channelOf(Mix_Chunk* chunk, int64_t instance) const;
  int freeChannel(bool track) const;

  std::unique_ptr<Calls> calls_;
  const Calls& mix_;
  mutable std::mutex mutex_;
  bool available_ = false;
  bool sdlInitialised_ = false;
  int64_t nextInstance_ = 1;
  std::vector<int64_t> channelInstance_;
  Format format_{0, 0, 0};
  std::vector<uint8_t> silence_;
  Mix_Chunk* carrier_ = nullptr;
};

}  // namespace fw

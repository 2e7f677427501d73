// Reads arbitrary bytes as "soundfx.xml" and "music.xml" (the first byte
// says where the split falls), then plays and fades through what was read.
// Whatever the input: no crash, no hang, volumes stay within 0..1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "core/MusicManager.h"
#include "core/SfxManager.h"
#include "framework/audio/Audio.h"
#include "FuzzSupport.h"
#include "framework/core/Log.h"

namespace {

// Plays nothing itself: play and loop both hand their volume to check, which aborts the run when
// it is out of range.
class CheckedSound : public fw::Sound {
 public:
  int64_t play(float volume, float, float) override { return check(volume); }
  int64_t loop(float volume, float, float) override { return check(volume); }
  void stop(int64_t) override {}
  void stop() override {}
  void dispose() override {}

 private:
  int64_t check(float volume) {
    // Written as a negated range test so that NaN aborts as well: both comparisons are false for
    // it, so testing for below 0 or above 1 would let it through.
    if (!(volume >= 0 && volume <= 1)) std::abort();
    return ++instances_;
  }
  int64_t instances_ = 0;
};

class CheckedMusic : public fw::Music {
 public:
  void play() override {}
  void pause() override {}
  void stop() override {}
  bool isPlaying() const override { return false; }
  void setLooping(bool) override {}
  bool isLooping() const override { return false; }
  void setVolume(float volume) override {
    if (!(volume >= 0 && volume <= 1)) std::abort();
  }
  float getVolume() const override { return 0; }
  void setOnCompletionListener(CompletionListener) override {}
  void dispose() override {}
};

class CheckedAudio : public fw::Audio {
 public:
  // The handle is ignored, so a sound comes back whatever the file holds and the one-byte files
  // World writes are enough.
  std::unique_ptr<fw::Sound> newSound(const fw::FileHandle&) override { return std::make_unique<CheckedSound>(); }
  std::unique_ptr<fw::Music> newMusic(const fw::FileHandle&) override { return std::make_unique<CheckedMusic>(); }
  bool isAvailable() const override { return true; }
  void update() override {}
};

struct World {
  World() {
    // mkdtemp replaces the X characters in place, so this has to be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/velmar-fuzz-sounds-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) std::abort();
    folder = std::string(dir) + "/";
    // Names a description is likely to use.
    for (const char* name : {"a.wav", "b.ogg", "c.mp3", "0.wav", "1.ogg"}) std::ofstream(folder + name) << "x";
    fuzzsupport::silenceLog();
  }
  std::string folder;
  CheckedAudio audio;
};

void write(const std::string& path, const uint8_t* data, size_t size) {
  // Truncating drops the previous input's bytes, so a shorter document keeps no tail of a longer
  // one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size == 0) return 0;
  // The first byte scales the split over the remaining size - 1 bytes. With size 11, a first byte
  // of 0 gives 0 (all to the music), 128 gives 10 * 128 / 255 = 5 (five bytes each) and 255 gives
  // 10 (an empty music.xml). An input of size 0 must have returned already, or size - 1 would wrap
  // round.
  size_t split = std::min<size_t>(size - 1, (size - 1) * data[0] / 255);
  write(world.folder + "soundfx.xml", data + 1, split);
  write(world.folder + "music.xml", data + 1 + split, size - 1 - split);

  velmar::SfxManager sfx(&world.audio, 1);
  sfx.load(world.folder, "soundfx.xml");
  velmar::MusicManager music(&world.audio, 2);
  music.load(world.folder, "music.xml");
  for (const auto& [id, group] : sfx.getGroups()) {
    if (group.getVariants().empty()) std::abort();
    sfx.play(id);
    sfx.play(id);
  }
  sfx.stopAll();
  // Ids 0 to 3 are asked for whether or not the document defined them, and the volume changes
  // between two updates of each.
  for (int id = 0; id < 4; ++id) {
    music.play(id);
    music.update(0.2f);
    music.setVolume(0.5f);
    music.update(0.3f);
  }
  music.dispose();
  sfx.disposeAll();
  return 0;
}

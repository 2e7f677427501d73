/*
 * Stands in for an audio device by recording the requests made to it. Opening a file passes
 * through check and then creates a state object shared by the device and the returned fake, so a
 * test can still read it after the fake is gone. Sounds number their instances from one counter in
 * the device, which lets plays restore the overall order. Tracks end in two steps: finish queues
 * them and the next update runs their listeners.
 */
#include "audio/FakeAudio.h"

#include <algorithm>
#include <stdexcept>

#include "framework/audio/AudioError.h"

namespace velmar::test {

namespace {

class FakeSound : public fw::Sound {
 public:
  // The counter belongs to the FakeAudio and is held by reference, so a sound must not be started
  // after its device is destroyed.
  FakeSound(std::shared_ptr<FakeSoundState> state, int64_t& nextInstance)
      : state_(std::move(state)), nextInstance_(nextInstance) {}
  int64_t play(float volume, float pitch, float pan) override { return start(volume, pitch, pan, false); }
  int64_t loop(float volume, float pitch, float pan) override { return start(volume, pitch, pan, true); }
  void stop(int64_t id) override {
    for (auto& instance : state_->instances)
      if (instance.id == id) instance.stopped = true;
  }
  void stop() override {
    for (auto& instance : state_->instances) instance.stopped = true;
  }
  // Disposing a sound twice is harmless here, while a second dispose of a FakeMusic throws.
  void dispose() override {
    stop();
    state_->disposed = true;
  }

 private:
  // Ids run across all sounds of a device: playing A, B and A again gives 1, 2 and 3, so an id
  // fits one sound's list alone.
  int64_t start(float volume, float pitch, float pan, bool looping) {
    if (state_->disposed) throw std::logic_error("play after dispose: " + state_->path);
    int64_t id = nextInstance_++;
    state_->instances.push_back({id, volume, pitch, pan, looping});
    return id;
  }
  std::shared_ptr<FakeSoundState> state_;
  int64_t& nextInstance_;
};

class FakeMusic : public fw::Music {
 public:
  // The back pointer lets update pass the live track to its listener. The destructor clears it
  // because the state can outlive the track.
  explicit FakeMusic(std::shared_ptr<FakeMusicState> state) : state_(std::move(state)) { state_->object = this; }
  ~FakeMusic() override { state_->object = nullptr; }
  void play() override {
    if (state_->disposed) throw std::logic_error("play after dispose: " + state_->path);
    // Thrown before anything is recorded, so a failed start leaves playing and plays as they were.
    if (state_->failOnPlay) throw fw::AudioError("cannot start " + state_->path);
    state_->playing = true;
    ++state_->plays;
  }
  void pause() override { state_->playing = false; }
  void stop() override {
    state_->playing = false;
    ++state_->stops;
  }
  bool isPlaying() const override { return state_->playing; }
  void setLooping(bool looping) override { state_->looping = looping; }
  bool isLooping() const override { return state_->looping; }
  void setVolume(float volume) override { state_->volume = volume; }
  float getVolume() const override { return state_->volume; }
  void setOnCompletionListener(CompletionListener listener) override { state_->listener = std::move(listener); }
  void dispose() override {
    if (state_->disposed) throw std::logic_error("disposed twice: " + state_->path);
    state_->playing = false;
    state_->disposed = true;
  }

 private:
  std::shared_ptr<FakeMusicState> state_;
};

}  // namespace

// Nothing ends an instance by itself: even one that doesn't loop counts as playing until it is
// stopped or the sound is disposed.
bool FakeSoundState::anyPlaying() const {
  return !disposed && std::any_of(instances.begin(), instances.end(), [](const Instance& i) { return !i.stopped; });
}

// The pointer leads into the instances vector, so a later play or loop on the same sound may
// invalidate it.
const FakeSoundState::Instance* FakeSoundState::find(int64_t id) const {
  for (const auto& instance : instances)
    if (instance.id == id) return &instance;
  return nullptr;
}

void FakeAudio::check(const fw::FileHandle& file) {
  std::string path = file.file().string();
  // Recorded before the checks, so opened also lists files that are missing or fail to decode.
  opened_.push_back(path);
  if (!file.exists()) throw fw::AudioError("Audio file not found: " + path);
  if (failDecoding_.count(path)) throw fw::AudioError("Cannot decode " + path);
  if (failOddly_.count(path)) throw std::runtime_error("odd failure in " + path);
}

std::unique_ptr<fw::Sound> FakeAudio::newSound(const fw::FileHandle& file) {
  check(file);
  auto state = std::make_shared<FakeSoundState>();
  state->path = file.file().string();
  sounds_.push_back(state);
  return std::make_unique<FakeSound>(state, nextInstance_);
}

std::unique_ptr<fw::Music> FakeAudio::newMusic(const fw::FileHandle& file) {
  check(file);
  auto state = std::make_shared<FakeMusicState>();
  state->path = file.file().string();
  state->failOnPlay = failPlaying_;
  tracks_.push_back(state);
  return std::make_unique<FakeMusic>(state);
}

// The track is queued whether or not it was playing, and finishing it twice before an update runs
// its listener twice.
void FakeAudio::finish(const std::shared_ptr<FakeMusicState>& track) {
  track->playing = false;
  finished_.push_back(track);
}

void FakeAudio::update() {
  // The queue is emptied before any listener runs. A listener that finishes another track
  // therefore adds to the next update and doesn't disturb this loop.
  auto finished = std::move(finished_);
  finished_.clear();
  for (auto& track : finished) {
    // Tested just before the call, since the track may have been destroyed or disposed after
    // finish, even by an earlier listener in this loop.
    if (track->object && !track->disposed && track->listener) {
      // The call goes through a copy because the listener may set a new one on its track, which
      // would replace the function while it runs.
      auto listener = track->listener;
      listener(*track->object);
    }
  }
}

std::vector<std::shared_ptr<FakeMusicState>> FakeAudio::playingTracks() const {
  std::vector<std::shared_ptr<FakeMusicState>> out;
  for (const auto& track : tracks_)
    if (track->playing && !track->disposed) out.push_back(track);
  return out;
}

std::vector<std::pair<std::string, FakeSoundState::Instance>> FakeAudio::plays() const {
  std::vector<std::pair<std::string, FakeSoundState::Instance>> out;
  for (const auto& sound : sounds_)
    for (const auto& instance : sound->instances) out.emplace_back(sound->path, instance);
  // The loop groups instances by sound, so ids 1 and 3 of one sound come before id 2 of the next;
  // sorting by id gives the order of starting.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second.id < b.second.id; });
  return out;
}

}  // namespace velmar::test

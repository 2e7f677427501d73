/*
 * Plays music tracks chosen by id, with fades between them. Loading fills the track table; a play
 * request looks up an entry, opens its file and starts a fade-in when nothing is current, or a
 * crossfade when something is. From then on only update moves the fade along, setting volumes from
 * the time left and changing state when it runs out. The current and next slots own their music
 * objects, and next is filled only during a crossfade.
 */
#include "core/MusicManager.h"

#include <algorithm>

#include "core/AudioFiles.h"
#include "core/AudioText.h"
#include "core/SfxManager.h"
#include "framework/audio/AudioError.h"
#include "framework/core/Log.h"
#include "framework/core/XmlReader.h"

namespace velmar {

namespace {
const char* kTag = "MusicManager";
}

MusicManager::MusicManager(fw::Audio* audio) : audio_(audio), random_(AudioRandom::fromClock()) {}

MusicManager::MusicManager(fw::Audio* audio, uint64_t seed) : audio_(audio), random_(seed) {}

MusicManager::~MusicManager() { stop(); }

fw::Audio& MusicManager::audio() const { return audio_ ? *audio_ : fw::Audio::get(); }

const MusicTrack* MusicManager::getTrack(int id) const {
  auto found = tracks_.find(id);
  return found == tracks_.end() ? nullptr : &found->second;
}

void MusicManager::load(const std::string& folder, const std::string& fileName) {
  // Kept because play searches this folder later. Names are appended as they are, so a folder
  // needs its trailing separator.
  audioFolder_ = folder;
  // Cleared before the file is looked for, so a missing file leaves no tracks; music already
  // playing goes on.
  tracks_.clear();
  auto file = AudioFiles::file(folder + fileName);
  if (!file.exists()) return;
  try {
    std::string text = file.readString();
    // A leading UTF-8 byte order mark is removed before the text reaches the parser.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    readTracks(text);
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Failed parsing " + file.path(), failure);
  }
}

void MusicManager::readTracks(const std::string& text) {
  auto root = fw::XmlReader::parse(text);
  for (const auto& setting : root->children()) {
    if (setting->getName() != "setting") continue;
    auto idText = setting->findAttribute("id");
    if (!idText) continue;
    // An exception here ends the whole read: load logs it, and the tracks stored so far remain.
    int id = AudioText::parseIntOrThrow(*idText, "id");
    const fw::XmlElement* sound = setting->getName() == "sound" ? setting.get() : setting->getChildByNameRecursive("sound");
    if (!sound) continue;
    std::string file = sound->getAttribute("file", "");
    if (file.empty()) continue;
    MusicTrack track;
    track.id = id;
    track.file = file;
    SoundValueRange range = SfxManager::parseRange(sound->findAttribute("volume"));
    track.volume = RandomRange(range.getMinimum(), range.getMaximum());
    auto fade = sound->findAttribute("fadeInDuration");
    track.fadeInSeconds = fade ? AudioText::parseFloatOrThrow(*fade, "fadeInDuration") : 0.0f;
    track.loop = AudioText::isInfinite(sound->findAttribute("repetitions"));
    // A later setting with the same id replaces the earlier one.
    tracks_[id] = std::move(track);
  }
}

std::optional<fw::FileHandle> MusicManager::findMusicFile(const std::string& name) const {
  return AudioFiles::findFirst(audioFolder_, name, {".ogg", ".mp3", ".wav"});
}

std::unique_ptr<fw::Music> MusicManager::openMusic(const fw::FileHandle& file) {
  if (file.path().empty() || !file.exists()) return nullptr;
  try {
    return audio().newMusic(file);
  } catch (const fw::AudioError& failure) {
    // insert reports true only for a new path, so a file that keeps failing is logged once.
    if (failedPaths_.insert(file.path()).second) fw::Log::error(kTag, "Failed creating Music: " + file.path(), failure);
  } catch (const std::exception& failure) {
    if (failedPaths_.insert(file.path()).second) fw::Log::error(kTag, "Unexpected error: " + file.path(), failure);
  }
  return nullptr;
}

std::unique_ptr<fw::Music> MusicManager::openTrack(const fw::FileHandle& found, const std::string& name) {
  if (auto music = openMusic(found)) return music;
  // Another format may open where the found one does not: if theme.ogg fails, theme.mp3 and
  // theme.wav are tried, and the path already tried is skipped.
  for (const char* extension : {".mp3", ".wav", ".ogg"}) {
    auto candidate = AudioFiles::file(audioFolder_ + name + extension);
    if (candidate.path() == found.path() || !candidate.exists()) continue;
    if (auto music = openMusic(candidate)) return music;
  }
  return nullptr;
}

void MusicManager::setVolume(float volume) {
  volume_ = SfxManager::clamp01(volume);
  // Takes effect at once, even in the middle of a fade.
  applyVolumes();
}

void MusicManager::play(int id) {
  const MusicTrack* track = getTrack(id);
  if (!track) {
    // An unknown id therefore works as a request for silence.
    fadeOut(kDefaultFadeSeconds);
    return;
  }
  auto file = findMusicFile(track->file);
  if (!file) {
    fw::Log::error(kTag, "Music file not found: " + track->file);
    // The music already playing is left as it was.
    return;
  }
  float fade = track->fadeInSeconds > 0 ? track->fadeInSeconds : kDefaultFadeSeconds;
  if (current_) {
    startCrossfade(*file, *track, fade);
  } else {
    startFadeIn(*file, *track, fade);
  }
}

void MusicManager::startFadeIn(const fw::FileHandle& file, const MusicTrack& track, float fade) {
  auto music = openTrack(file, track.file);
  if (!music) {
    state_ = MusicState::IDLE;
    return;
  }
  current_ = std::move(music);
  try {
    current_->setLooping(track.loop);
    currentTrackVolume_ = SfxManager::clamp01(track.volume.sample(random_));
    state_ = MusicState::FADING_IN;
    fadeRemaining_ = fadeDuration_ = std::max(0.01f, fade);
    // Silenced before it starts, so no full-volume sound is heard until the first update.
    current_->setVolume(0);
    current_->play();
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Failed playing: " + file.path(), failure);
    stopAndDispose(current_);
    state_ = MusicState::IDLE;
  }
}

void MusicManager::startCrossfade(const fw::FileHandle& file, const MusicTrack& track, float fade) {
  // A request during a crossfade drops the incoming track; the current one stays the track to fade
  // from.
  if (next_) stopAndDispose(next_);
  auto music = openTrack(file, track.file);
  if (!music) {
    // If the new track cannot be opened, the current one returns to its full track volume, even
    // from a fade-out.
    state_ = MusicState::PLAYING;
    applyVolumes();
    return;
  }
  next_ = std::move(music);
  try {
    next_->setLooping(track.loop);
    nextTrackVolume_ = SfxManager::clamp01(track.volume.sample(random_));
    crossfadeRemaining_ = crossfadeDuration_ = std::max(0.05f, fade);
    state_ = MusicState::CROSSFADE;
    next_->setVolume(0);
    next_->play();
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Crossfade failed: " + file.path(), failure);
    stopAndDispose(next_);
    state_ = MusicState::PLAYING;
    applyVolumes();
  }
}

void MusicManager::fadeOut(float fade) {
  if (!current_) {
    state_ = MusicState::IDLE;
    return;
  }
  if (next_) stopAndDispose(next_);
  state_ = MusicState::FADING_OUT;
  // The minimum length keeps the ratio's divisor well above zero.
  fadeRemaining_ = fadeDuration_ = std::max(0.05f, fade);
}

// The share of a fade still to go, from 1 down to 0: 0.5 seconds left of 2 gives 0.25, so a
// fade-in then stands at 0.75 and a fade-out at 0.25.
float MusicManager::ratio(float remaining, float duration) { return remaining / std::max(duration, 0.0001f); }

void MusicManager::update(float deltaSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(deltaSeconds > 0)) return;
  switch (state_) {
    case MusicState::FADING_IN:
      if (!current_) {
        state_ = MusicState::IDLE;
        return;
      }
      fadeRemaining_ -= deltaSeconds;
      if (fadeRemaining_ <= 0) {
        fadeRemaining_ = 0;
        state_ = MusicState::PLAYING;
        applyVolume(current_.get(), currentTrackVolume_, 1);
      } else {
        applyVolume(current_.get(), currentTrackVolume_, 1 - ratio(fadeRemaining_, fadeDuration_));
      }
      return;
    case MusicState::CROSSFADE:
      if (!current_ || !next_) {
        // With either slot empty there is nothing to blend: the incoming track is dropped, and the
        // state follows from whether a current one remains.
        stopAndDispose(next_);
        state_ = current_ ? MusicState::PLAYING : MusicState::IDLE;
        applyVolumes();
        return;
      }
      crossfadeRemaining_ -= deltaSeconds;
      if (crossfadeRemaining_ <= 0) {
        crossfadeRemaining_ = 0;
        // Must come before the move, which would destroy the old music without stopping it. The
        // move leaves next empty, ready for another crossfade.
        stopAndDispose(current_);
        current_ = std::move(next_);
        // The sampled volume travels with its track; otherwise the new one would play at the old
        // one's level.
        currentTrackVolume_ = nextTrackVolume_;
        state_ = MusicState::PLAYING;
        applyVolume(current_.get(), currentTrackVolume_, 1);
      } else {
        float r = ratio(crossfadeRemaining_, crossfadeDuration_);
        applyVolume(current_.get(), currentTrackVolume_, r);
        applyVolume(next_.get(), nextTrackVolume_, 1 - r);
      }
      return;
    case MusicState::FADING_OUT:
      if (!current_) {
        state_ = MusicState::IDLE;
        return;
      }
      fadeRemaining_ -= deltaSeconds;
      if (fadeRemaining_ <= 0) {
        fadeRemaining_ = 0;
        stopAndDispose(current_);
        state_ = MusicState::IDLE;
      } else {
        applyVolume(current_.get(), currentTrackVolume_, ratio(fadeRemaining_, fadeDuration_));
      }
      return;
    case MusicState::PLAYING:
    case MusicState::IDLE:
      return;
  }
}

void MusicManager::applyVolume(fw::Music* music, float trackVolume, float progress) {
  if (!music) return;
  try {
    // A track at 0.8, a master volume of 0.5 and a fade at 0.75 give 0.3.
    music->setVolume(SfxManager::clamp01(trackVolume) * SfxManager::clamp01(volume_) * SfxManager::clamp01(progress));
  } catch (const std::exception&) {
    // A track that cannot take a volume keeps its old one.
  }
}

// Recomputes the volumes from the present fade position without advancing it, using the same
// ratios as update.
void MusicManager::applyVolumes() {
  if (state_ == MusicState::CROSSFADE && current_ && next_) {
    float r = ratio(crossfadeRemaining_, crossfadeDuration_);
    applyVolume(current_.get(), currentTrackVolume_, r);
    applyVolume(next_.get(), nextTrackVolume_, 1 - r);
    return;
  }
  if (!current_) return;
  float progress = 1;
  if (state_ == MusicState::FADING_IN) progress = 1 - ratio(fadeRemaining_, fadeDuration_);
  if (state_ == MusicState::FADING_OUT) progress = ratio(fadeRemaining_, fadeDuration_);
  applyVolume(current_.get(), currentTrackVolume_, progress);
}

void MusicManager::stopAndDispose(std::unique_ptr<fw::Music>& music) {
  if (!music) return;
  // Stopping and disposing are guarded separately, so a failed stop does not prevent the dispose.
  // The slot ends up empty either way, which the state checks depend on.
  try {
    music->stop();
  } catch (const std::exception&) {
  }
  try {
    music->dispose();
  } catch (const std::exception&) {
  }
  music.reset();
}

void MusicManager::stop() {
  stopAndDispose(current_);
  stopAndDispose(next_);
  state_ = MusicState::IDLE;
}

void MusicManager::dispose() {
  stop();
  // Until load fills the table again, play finds no track and starts nothing.
  tracks_.clear();
}

}  // namespace velmar

#pragma once

#include <functional>

namespace fw {

// A longer track played as one instance. The completion listener fires when
// a track that does not loop reaches its end (not when it is stopped); it is
// delivered on the thread that calls Audio::update, so it may dispose of the
// track it is given.
class Music {
 public:
  using CompletionListener = std::function<void(Music&)>;

  virtual ~Music() = default;

  virtual void play() = 0;
  virtual void pause() = 0;
  // Stops and rewinds; the next play starts from the beginning.
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  virtual void setLooping(bool looping) = 0;
  virtual bool isLooping() const = 0;
  // 0..1; values outside are clamped.
  virtual void setVolume(float volume) = 0;
  virtual float getVolume() const = 0;
  virtual void setOnCompletionListener(CompletionListener listener) = 0;
  // Stops and frees the track; later calls do nothing.
  virtual void dispose() = 0;
};

}  // namespace fw

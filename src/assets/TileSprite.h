/*
 * Keeps one tile's frames, flags and light together, all set by the constructor and read through
 * const getters. Questions that depend on time go to the frame sequence, so the tile holds no
 * playback state and one object can serve every place on the map that shows it.
 */
#pragma once

#include <optional>

#include "assets/FrameSequence.h"
#include "framework/graphics/Color.h"

namespace velmar {

// A map tile: its frames and the flags the walkability test, the minimap
// and the drawing passes read. Immutable.
class TileSprite {
 public:
  struct Flags {
    bool up = false;
    // -1 stands for no value; the loader stores it when the attribute is absent.
    int mc = -1;
    bool sh = false;
    bool fo = false;
    bool dl = false;
  };

  TileSprite(int id, FrameSequence frames, Flags flags, int lightSourceId, std::optional<fw::Color> lightColor)
      : id_(id), frames_(std::move(frames)), flags_(flags), lightSourceId_(lightSourceId), lightColor_(lightColor) {}

  int getId() const { return id_; }
  bool hasUpFlag() const { return flags_.up; }
  int getMinimapColor() const { return flags_.mc; }
  bool hasShFlag() const { return flags_.sh; }
  bool hasFoFlag() const { return flags_.fo; }
  bool hasDlFlag() const { return flags_.dl; }
  int getLightSourceId() const { return lightSourceId_; }
  const std::optional<fw::Color>& getLightColor() const { return lightColor_; }

  bool isAnimated() const { return frames_.isAnimated(); }
  int getFrameIndexAt(float t) const { return static_cast<int>(frames_.frameIndexAt(t)); }
  // nullptr for a tile without frames.
  const fw::TextureRegion* getFrameAt(float t) const { return frames_.frameAt(t); }
  fw::Vector2 getOffsetAt(float t) const { return frames_.offsetAt(t); }
  const FrameSequence& frames() const { return frames_; }

 private:
  // These members are not const because the loader assigns a new tile over an old one when an
  // identifier is defined twice.
  int id_;
  FrameSequence frames_;
  Flags flags_;
  int lightSourceId_;
  std::optional<fw::Color> lightColor_;
};

}  // namespace velmar

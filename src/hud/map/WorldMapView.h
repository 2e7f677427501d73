#pragma once

#include <optional>

#include "core/TilePosition.h"

namespace velmar {

// What the world map shows and how a press on it moves it: the radius and
// centre of the view, the floor drawn, the zoom steps, panning in whole
// tiles, taps and the reach test. Coordinates are the map image's (y up).
class WorldMapView {
 public:
  static constexpr int kMinRadius = 5;
  static constexpr int kMaxRadius = 60;
  static constexpr int kInitialRadius = 35;
  static constexpr int kDefaultReach = 30;
  // A press that moved further than this (pixels, either axis) is no tap.
  static constexpr float kTapSlop = 8;

  struct Point {
    float x;
    float y;
    bool operator==(const Point&) const = default;
  };

  static int clampRadius(int radius);
  // 35 -> 25 -> 60 -> 40 -> 25 ...
  static int nextZoomRadius(int radius);

  int radius() const { return radius_; }
  // Clamped to 5..60; true when the radius changed.
  bool setRadius(int radius);
  // Tiles across and down.
  int span() const { return 2 * radius_ + 1; }
  // Two pixels per tile, plus a spare one on each side.
  int pixmapSize() const { return 4 * radius_ + 2; }
  int left() const { return centreX_ - radius_; }
  int top() const { return centreY_ - radius_; }
  int centreX() const { return centreX_; }
  int centreY() const { return centreY_; }
  int shownFloor() const { return shownFloor_; }

  void centreOn(const TilePosition& player);
  // Follows the player onto another floor; true when it did.
  bool followFloor(const TilePosition& player);

  // The tile under a point; edge cells for points outside. None while the
  // image has no width.
  std::optional<TilePosition> tileAt(float x, float y, float imageWidth) const;
  int reachLimit() const { return reachLimit_; }
  void setReachLimit(int limit) { reachLimit_ = limit; }
  bool isBeyondReach(const TilePosition& tile, const TilePosition& player) const;
  // Where the player marker of the given width goes inside a map of that
  // width; none when the player is outside the view or the map has no width.
  std::optional<Point> markerPosition(const TilePosition& player, float mapWidth, float markerWidth) const;

  void press(float x, float y);
  // True when the view moved (redraw).
  bool drag(float x, float y, float mapWidth);
  // The tapped tile when the press stayed a tap.
  std::optional<TilePosition> release(float x, float y, float imageWidth);
  bool isDragging() const { return dragging_; }
  bool isTapPending() const { return tapPending_; }

 private:
  int radius_ = kInitialRadius;
  int centreX_ = 0;
  int centreY_ = 0;
  int shownFloor_ = 0;
  int reachLimit_ = kDefaultReach;
  bool dragging_ = false;
  bool tapPending_ = false;
  float anchorX_ = 0;
  float anchorY_ = 0;
};

}  // namespace velmar

#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <optional>

#include "core/TilePosition.h"
#include "framework/graphics/Pixmap.h"
#include "hud/map/ExplorationMap.h"
#include "hud/map/MinimapPainter.h"
#include "hud/map/MinimapStore.h"
#include "net/dispatch/GameScreenPort.h"
#include "world/WorldMaps.h"

namespace fw {
class Actor;
class Container;
class Image;
class Stage;
class Texture;
}  // namespace fw

namespace velmar {

class ClientSettings;

// The minimap in the HUD's corner: the exploration map, its file, the
// 82 x 82 picture of the 41 x 41 tiles around the player with the player
// marker and the two position markers. Render thread only.
class MinimapPanel {
 public:
  static constexpr int kExploreRadius = 4;
  static constexpr int kPixmapSize = 2 * MinimapPainter::kCells;

  struct Hooks {
    // A click on the box.
    std::function<void()> toggleWorldMap;
    // After every redraw (the world map follows while it is open).
    std::function<void()> afterRedraw;
  };

  // colours: the sprite colour lookup (the tile catalogue when empty).
  MinimapPanel(fw::Stage& stage, ClientSettings& settings, Hooks hooks, ExplorationMap::ColourLookup colours = {});
  ~MinimapPanel();
  MinimapPanel(const MinimapPanel&) = delete;
  MinimapPanel& operator=(const MinimapPanel&) = delete;

  // Palette, pixmap, texture, image in its box, marker and refresh actor.
  void buildMinimap();
  // The character's file (after a legacy import), painted on the current floor.
  void loadMinimapFile();
  void exploreTiles(const WorldTileMap& tiles);
  void exploreAroundPlayer(const WorldTileMap& tiles);
  int mergeServerMinimapTiles(const PositionMap& tiles);
  // Per frame: redraws when the player moved or a redraw was asked for.
  void refreshMinimapIfMoved();
  void redrawMinimap();
  bool saveMinimapIfDue();
  bool saveMinimapNow();
  void setNavigationMarker(const std::optional<TilePosition>& tile);
  void selectWorldMapTile(const std::optional<TilePosition>& tile);
  void requestRedraw() { redrawRequested_ = true; }

  // Desktop placement: the box at the top right (or left of the slot
  // column in a low window), the marker centred on the image.
  void layout(float width, float height, float tile, bool lowWindow, bool compact);

  TilePosition playerPosition() const;
  const ExplorationMap& explorationMap() const { return map_; }
  ExplorationMap& explorationMap() { return map_; }
  const MinimapStore& store() const { return *store_; }
  const fw::Pixmap& pixmap() const { return pixmap_; }
  fw::Container* box() const { return box_.get(); }
  fw::Image* image() const { return image_.get(); }
  fw::Image* marker() const { return marker_.get(); }
  const std::optional<TilePosition>& navigationMarker() const { return navigationMarker_; }
  const std::optional<TilePosition>& selectedTile() const { return selectedTile_; }

 private:
  void upload();
  void changed();

  fw::Stage& stage_;
  ClientSettings& settings_;
  Hooks hooks_;
  ExplorationMap map_;
  std::unique_ptr<MinimapStore> store_;
  fw::Pixmap pixmap_{kPixmapSize, kPixmapSize};
  MinimapPainter painter_{pixmap_};
  int lastX_ = INT_MIN;
  int lastY_ = INT_MIN;
  int lastFloor_ = INT_MIN;
  bool redrawRequested_ = false;
  std::optional<TilePosition> navigationMarker_;
  std::optional<TilePosition> selectedTile_;

  std::shared_ptr<fw::Texture> texture_;
  std::shared_ptr<fw::Texture> markerTexture_;
  std::shared_ptr<fw::Image> image_;
  std::shared_ptr<fw::Container> box_;
  std::shared_ptr<fw::Image> marker_;
  std::shared_ptr<fw::Actor> refresher_;
};

}  // namespace velmar

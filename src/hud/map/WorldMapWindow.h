#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/TilePosition.h"
#include "framework/graphics/Pixmap.h"
#include "hud/map/ExplorationMap.h"
#include "hud/map/WorldMapFloorCache.h"
#include "hud/map/WorldMapView.h"

namespace fw {
class Actor;
class Group;
class Image;
class ImageButton;
class Label;
class Stage;
class Texture;
class TextureRegionDrawable;
}  // namespace fw

namespace velmar {

class ClientSettings;

// The world map over the game screen: the exploration map at a larger
// scale around a centre that starts at the player, panned by dragging,
// zoomed by its button; a tap within reach picks a walk target, one out of
// reach recentres with a flash. Built once, shown and hidden.
class WorldMapWindow {
 public:
  struct Hooks {
    // A tile chosen within reach (the minimap's white marker).
    std::function<void(const TilePosition&)> selectTile;
    // After opening: the HUD lays itself out again.
    std::function<void()> relayout;
  };

  WorldMapWindow(fw::Stage& stage, ClientSettings& settings, const ExplorationMap& map, Hooks hooks);
  ~WorldMapWindow();
  WorldMapWindow(const WorldMapWindow&) = delete;
  WorldMapWindow& operator=(const WorldMapWindow&) = delete;

  void buildWorldMapWindow();
  void toggleWorldMap();
  void openWorldMap();
  void closeWorldMap();
  bool isWorldMapOpen() const;

  void ensureWorldMapPixmap();
  void cacheExploredFloor(int floor);
  void redrawWorldMap();
  void setWorldMapRadius(int radius);
  void zoom() { setWorldMapRadius(WorldMapView::nextZoomRadius(view_.radius())); }
  // Centres on the player with the flash (a tap out of reach).
  void recenterWorldMap();
  // Centres on the player without it (the middle button).
  void recentreQuietly();
  std::optional<TilePosition> worldMapTileAt(float x, float y) const;
  bool isBeyondWorldMapReach(const TilePosition& tile) const;
  // A tap's tile: out of reach recentres, else it is selected and handed on.
  void tapTile(const TilePosition& tile);
  void setWorldMapTileConsumer(std::function<void(const TilePosition&)> consumer) { consumer_ = std::move(consumer); }
  void layoutWorldMap(float width, float height);

  WorldMapView& view() { return view_; }
  const WorldMapView& view() const { return view_; }
  const WorldMapFloorCache& floorCache() const { return cache_; }
  const fw::Pixmap* pixmap() const { return pixmap_.get(); }
  float mapWidth() const;
  float mapImageWidth() const;
  fw::Actor* backdrop() const { return backdrop_.get(); }
  fw::Group* window() const { return window_.get(); }
  fw::Group* mapGroup() const { return mapGroup_.get(); }
  fw::Image* mapImage() const { return mapImage_.get(); }
  fw::Image* flash() const { return flash_.get(); }
  fw::Image* playerMarker() const { return marker_.get(); }
  fw::ImageButton* zoomButton() const { return zoomButton_.get(); }
  fw::ImageButton* closeButton() const { return closeButton_.get(); }
  fw::Label* title() const { return title_.get(); }
  bool isCompact(float width, float height) const;

 private:
  TilePosition player() const;
  void placeMarker();

  fw::Stage& stage_;
  ClientSettings& settings_;
  const ExplorationMap& map_;
  Hooks hooks_;
  std::function<void(const TilePosition&)> consumer_;
  WorldMapView view_;
  WorldMapFloorCache cache_;

  std::unique_ptr<fw::Pixmap> pixmap_;
  std::shared_ptr<fw::Texture> texture_;
  std::shared_ptr<fw::TextureRegionDrawable> mapDrawable_;
  std::shared_ptr<fw::Texture> markerTexture_;
  std::shared_ptr<fw::Texture> flashTexture_;
  std::shared_ptr<fw::Actor> backdrop_;
  std::shared_ptr<fw::Group> window_;
  std::shared_ptr<fw::Image> background_;
  std::shared_ptr<fw::Image> header_;
  std::shared_ptr<fw::Label> title_;
  std::shared_ptr<fw::Group> mapGroup_;
  std::shared_ptr<fw::Image> mapImage_;
  std::shared_ptr<fw::Image> flash_;
  std::shared_ptr<fw::Group> zoomHolder_;
  std::shared_ptr<fw::ImageButton> zoomButton_;
  std::shared_ptr<fw::Image> marker_;
  std::shared_ptr<fw::ImageButton> closeButton_;
};

}  // namespace velmar

/*
 * Connects the exploration map, its file and its picture to the stage. New tiles mark the store as
 * dirty, and redraws are mostly requested through a flag; the refresh actor's check picks that up,
 * repaints the grid, uploads it to the texture and saves if due. buildMinimap must run before
 * loadMinimapFile, which returns without reading the file while there is no texture.
 */
#include "hud/map/MinimapPanel.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/scene/Stage.h"
#include "hud/map/MinimapClickListener.h"
#include "hud/map/MinimapRefreshActor.h"

namespace velmar {

namespace {

fw::FileHandle mapFolder() {
  if (fw::Application::hasCurrent()) return fw::Application::current().getFiles().local(MinimapFile::kFolder);
  return fw::FileHandle();
}

std::shared_ptr<fw::Texture> nearestTexture(const fw::Pixmap& pixmap) {
  auto texture = std::make_shared<fw::Texture>(pixmap);
  // The small picture is stretched to the size of the box; nearest filtering keeps the tile
  // squares sharp instead of blending neighbours.
  texture->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
  return texture;
}

}  // namespace

MinimapPanel::MinimapPanel(fw::Stage& stage, ClientSettings& settings, Hooks hooks, ExplorationMap::ColourLookup colours)
    : stage_(stage), settings_(settings), hooks_(std::move(hooks)), map_(std::move(colours)) {}

MinimapPanel::~MinimapPanel() {
  // Their listeners and act step refer to this panel.
  for (const std::shared_ptr<fw::Actor>& actor : {std::static_pointer_cast<fw::Actor>(box_),
                                                  std::static_pointer_cast<fw::Actor>(marker_), refresher_}) {
    // The pointers are null if buildMinimap never ran.
    if (actor) actor->remove();
  }
}

TilePosition MinimapPanel::playerPosition() const {
  return TilePosition(settings_.getPlayerX(), settings_.getPlayerY(), settings_.getPlayerFloor());
}

void MinimapPanel::buildMinimap() {
  // Done before the texture is made from the pixmap, so the picture starts as plain background.
  painter_.clear();
  texture_ = nearestTexture(pixmap_);
  image_ = std::make_shared<fw::Image>(texture_);
  image_->setName("minimapImage");
  image_->setTouchable(fw::Touchable::enabled);
  box_ = std::make_shared<fw::Container>(image_);
  box_->setName("minimapBox");
  if (std::shared_ptr<fw::NinePatch> frame = Assets::getCurrencyStatusBackdrop()) {
    box_->setBackground(std::make_shared<fw::NinePatchDrawable>(frame));
  }
  // layout() counts on this padding: its 4 and 8 are one and two of these edges.
  box_->pad(4).fill();
  box_->setTouchable(fw::Touchable::enabled);
  box_->addListener(std::make_shared<MinimapClickListener>([this] {
    if (hooks_.toggleWorldMap) hooks_.toggleWorldMap();
  }));
  stage_.addActor(box_);

  fw::Pixmap white(3, 3);
  white.setColor(1, 1, 1, 1);
  white.fill();
  markerTexture_ = nearestTexture(white);
  marker_ = std::make_shared<fw::Image>(markerTexture_);
  marker_->setName("minimapMarker");
  // The marker lies over the middle of the box; untouchable, it lets clicks there through to the
  // box.
  marker_->setTouchable(fw::Touchable::disabled);
  marker_->setSize(3, 3);
  stage_.addActor(marker_);

  refresher_ = std::make_shared<MinimapRefreshActor>([this] { refreshMinimapIfMoved(); });
  refresher_->setVisible(false);
  stage_.addActor(refresher_);
}

void MinimapPanel::loadMinimapFile() {
  // Without an application there is no local storage: no file at all.
  const bool hasStorage = fw::Application::hasCurrent();
  // Made even without storage, so that store() has an object to return. Before this call store()
  // must not be used, changes are not marked, and both save methods return false.
  store_ = std::make_unique<MinimapStore>(
      MinimapFile(mapFolder(), hasStorage ? settings_.getCharacterName() : std::string()));
  if (!store_->file().hasName() || !texture_) return;
  if (store_->load(map_) != MinimapFile::LoadResult::Loaded) return;
  const TilePosition player = playerPosition();
  painter_.clear();
  for (const auto& [position, index] : map_.entries()) {
    // Entries of the current floor that lie outside the grid are dropped by paintTile. The two
    // position markers are not drawn here; they come with the next redraw.
    if (position.getFloor() == player.getFloor()) painter_.paintTile(position.getX(), position.getY(), index, player);
  }
  upload();
}

void MinimapPanel::changed() {
  if (store_) store_->markDirty();
}

void MinimapPanel::exploreTiles(const WorldTileMap& tiles) {
  const TilePosition player = playerPosition();
  if (map_.exploreAround(tiles, player.getX(), player.getY(), player.getFloor(), kExploreRadius) > 0) changed();
}

void MinimapPanel::exploreAroundPlayer(const WorldTileMap& tiles) {
  exploreTiles(tiles);
  // Asked for even when nothing new was recorded. exploreTiles alone leaves the picture as it is
  // until the player moves or something else requests a redraw.
  requestRedraw();
}

int MinimapPanel::mergeServerMinimapTiles(const PositionMap& tiles) {
  const int recorded = map_.merge(tiles);
  if (recorded > 0) {
    changed();
    requestRedraw();
  }
  return recorded;
}

void MinimapPanel::refreshMinimapIfMoved() {
  const TilePosition player = playerPosition();
  // The last position starts at INT_MIN, so the first check redraws without a request.
  if (!redrawRequested_ && player.getX() == lastX_ && player.getY() == lastY_ && player.getFloor() == lastFloor_) {
    return;
  }
  // Reset before the redraw, so a request made from the afterRedraw hook is kept for the next
  // check.
  redrawRequested_ = false;
  lastX_ = player.getX();
  lastY_ = player.getY();
  lastFloor_ = player.getFloor();
  redrawMinimap();
}

void MinimapPanel::redrawMinimap() {
  painter_.paintAll(map_, playerPosition(), navigationMarker_, selectedTile_);
  upload();
  // Saving rides on redraws: changes still inside the 4 s spacing wait for a later redraw or an
  // explicit save, even if the player stands still for longer.
  saveMinimapIfDue();
  if (hooks_.afterRedraw) hooks_.afterRedraw();
}

void MinimapPanel::upload() {
  if (texture_) texture_->draw(pixmap_, 0, 0);
}

bool MinimapPanel::saveMinimapIfDue() { return store_ && store_->saveIfDue(map_); }

bool MinimapPanel::saveMinimapNow() { return store_ && store_->saveNow(map_); }

void MinimapPanel::setNavigationMarker(const std::optional<TilePosition>& tile) {
  navigationMarker_ = tile;
  requestRedraw();
}

void MinimapPanel::selectWorldMapTile(const std::optional<TilePosition>& tile) {
  selectedTile_ = tile;
  requestRedraw();
}

void MinimapPanel::layout(float width, float height, float tile, bool lowWindow, bool compact) {
  if (!box_ || !image_) return;
  const float boxSize = 2 * tile + 2;
  // With a tile of 32 the box is 66 wide and the image 58.
  const float imageSize = boxSize - 8;
  const float slotColumnLeft = width - (3 * tile + 4);
  // For width 800 and tile 32 the slot column starts at 700, so the box goes to x = 632 in a low
  // window and to 732 otherwise.
  const float x = lowWindow ? slotColumnLeft - 2 - boxSize : width - 2 - boxSize;
  const float y = height - 2 - boxSize;
  box_->setBounds(x, y, boxSize, boxSize);
  box_->layout();
  if (marker_) {
    const float edge = compact ? 8.0f : 3.0f;
    marker_->setSize(edge, edge);
    // Half the leftover space on each side centres the marker: an edge of 3 in an image of 58
    // starts 27.5 past the padding.
    marker_->setPosition(x + 4 + (imageSize - edge) / 2, y + 4 + (imageSize - edge) / 2);
    marker_->toFront();
  }
}

}  // namespace velmar

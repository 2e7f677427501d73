/*
 * Builds the world map's actors once, then shows, hides, paints and lays them out. The view holds
 * radius, centre and floor; a redraw brings the cache to that floor, paints it into the pixmap,
 * copies the pixmap to the texture and places the marker. The touch listener feeds the view and
 * calls back here to redraw or to handle a tapped tile. A new radius changes the size of the
 * pixmap, so it has to go through setWorldMapRadius and not through the view alone.
 */
#include "hud/map/WorldMapWindow.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "hud/frame/HudDrawables.h"
#include "hud/map/MinimapPalette.h"
#include "hud/map/MinimapPainter.h"
#include "hud/map/WorldMapCloseListener.h"
#include "hud/map/WorldMapInputBlocker.h"
#include "hud/map/WorldMapTouchListener.h"
#include "hud/map/WorldMapZoomListener.h"
#include "ui/ClientUtilsUi.h"

namespace velmar {

namespace {

std::shared_ptr<fw::Texture> textureOf(const fw::Pixmap& pixmap, fw::TextureFilter filter) {
  auto texture = std::make_shared<fw::Texture>(pixmap);
  texture->setFilter(filter, filter);
  return texture;
}

// Gives the image a transparent drawable in place of a missing patch, so the window can be built
// without that asset.
std::shared_ptr<fw::Drawable> patchOrNothing(const std::shared_ptr<fw::NinePatch>& patch) {
  if (!patch) return HudDrawables::transparentDrawable();
  return std::make_shared<fw::NinePatchDrawable>(patch);
}

// A black 7 x 7 square with a white 5 x 5 one inside it: the black edge, one pixel wide, keeps the
// marker visible on light map colours.
std::shared_ptr<fw::Texture> markerTexture() {
  fw::Pixmap pixmap(7, 7);
  pixmap.setColor(0, 0, 0, 1);
  pixmap.fill();
  pixmap.setColor(1, 1, 1, 1);
  pixmap.fillRectangle(1, 1, 5, 5);
  return textureOf(pixmap, fw::TextureFilter::Nearest);
}

std::shared_ptr<fw::Texture> flashTexture() {
  fw::Pixmap pixmap(128, 128);
  pixmap.setColor(0, 0, 0, 0);
  pixmap.fill();
  pixmap.setColor(1, 1, 1, 0.12f);
  // Radius 62 around 64 spans 2 to 126, which leaves a clear margin for the outline and the linear
  // filter.
  pixmap.fillCircle(64, 64, 62);
  pixmap.setColor(1, 1, 1, 0.35f);
  pixmap.drawCircle(64, 64, 62);
  return textureOf(pixmap, fw::TextureFilter::Linear);
}

std::shared_ptr<fw::Drawable> zoomImage() {
  std::shared_ptr<fw::Texture> texture = Assets::getContextLookButton();
  if (!texture) return nullptr;
  // Cuts a one-pixel border off the icon, so a 32 x 32 texture shows 30 x 30 pixels. At 2 pixels
  // or less nothing would remain, and the whole texture is used.
  if (texture->getWidth() > 2 && texture->getHeight() > 2) {
    return std::make_shared<fw::TextureRegionDrawable>(
        fw::TextureRegion(texture, 1, 1, texture->getWidth() - 2, texture->getHeight() - 2));
  }
  return std::make_shared<fw::TextureRegionDrawable>(texture);
}

}  // namespace

WorldMapWindow::WorldMapWindow(fw::Stage& stage, ClientSettings& settings, const ExplorationMap& map, Hooks hooks)
    : stage_(stage), settings_(settings), map_(map), hooks_(std::move(hooks)) {}

WorldMapWindow::~WorldMapWindow() {
  // The map's listeners refer to this window.
  if (window_) window_->remove();
  if (backdrop_) backdrop_->remove();
}

// Read from the settings on each call, so marker, reach test and recentring use the position of
// the moment.
TilePosition WorldMapWindow::player() const {
  return TilePosition(settings_.getPlayerX(), settings_.getPlayerY(), settings_.getPlayerFloor());
}

void WorldMapWindow::buildWorldMapWindow() {
  if (window_) return;
  if (view_.radius() != WorldMapView::clampRadius(view_.radius())) view_.setRadius(40);

  backdrop_ = std::make_shared<fw::Actor>();
  backdrop_->setName("worldMapBackdrop");
  backdrop_->setTouchable(fw::Touchable::enabled);
  backdrop_->addListener(std::make_shared<WorldMapInputBlocker>());
  backdrop_->setBounds(0, 0, stage_.getWidth(), stage_.getHeight());
  backdrop_->setVisible(false);
  stage_.addActor(backdrop_);

  window_ = std::make_shared<fw::Group>();
  window_->setName("worldMapWindow");
  window_->setTouchable(fw::Touchable::enabled);
  window_->setVisible(false);
  background_ = std::make_shared<fw::Image>(patchOrNothing(Assets::getMainMenuBackdrop()));
  window_->addActor(background_);
  header_ = std::make_shared<fw::Image>(patchOrNothing(Assets::getHeaderBackdrop()));
  window_->addActor(header_);
  title_ = ClientUtilsUi::newLabel(Assets::translate(settings_.getLanguage(), "id_minimap"), fw::Color(1, 1, 1, 1),
                                   false, fw::Align::center);
  window_->addActor(title_);

  mapGroup_ = std::make_shared<fw::Group>();
  mapGroup_->setName("worldMapGroup");
  // Has to run before the map image is made, because it creates the drawable that the image is
  // given.
  ensureWorldMapPixmap();
  mapImage_ = std::make_shared<fw::Image>(mapDrawable_);
  mapImage_->setName("worldMapImage");
  mapImage_->setTouchable(fw::Touchable::enabled);
  mapImage_->addListener(std::make_shared<WorldMapTouchListener>(*this));
  mapGroup_->addActor(mapImage_);

  flashTexture_ = flashTexture();
  flash_ = std::make_shared<fw::Image>(flashTexture_);
  flash_->setName("worldMapFlash");
  flash_->setSize(128, 128);
  flash_->setVisible(false);
  // The flash lies over the map image and must let presses through to it. The marker is disabled
  // for the same reason.
  flash_->setTouchable(fw::Touchable::disabled);
  mapGroup_->addActor(flash_);

  std::shared_ptr<fw::Drawable> zoomUp = HudDrawables::drawableOrElse(
      Assets::getGridCellIdle(), HudDrawables::solidDrawable(fw::Color(0.18f, 0.18f, 0.18f, 0.95f)));
  std::shared_ptr<fw::Drawable> zoomDown = HudDrawables::drawableOrElse(Assets::getGridCellActive(), zoomUp);
  zoomButton_ = HudDrawables::newImageButton(zoomUp, zoomDown, zoomImage());
  zoomButton_->setName("worldMapZoom");
  zoomButton_->addListener(std::make_shared<WorldMapZoomListener>([this] { zoom(); }));
  zoomHolder_ = std::make_shared<fw::Group>();
  zoomHolder_->setTouchable(fw::Touchable::enabled);
  zoomHolder_->addActor(zoomButton_);
  mapGroup_->addActor(zoomHolder_);

  markerTexture_ = markerTexture();
  marker_ = std::make_shared<fw::Image>(markerTexture_);
  marker_->setName("worldMapMarker");
  marker_->setSize(7, 7);
  marker_->setTouchable(fw::Touchable::disabled);
  mapGroup_->addActor(marker_);
  window_->addActor(mapGroup_);

  std::shared_ptr<fw::Drawable> clear = HudDrawables::transparentDrawable();
  closeButton_ = HudDrawables::newImageButton(clear, clear, HudDrawables::textureDrawable(Assets::getCloseButtonIdle()));
  closeButton_->setName("worldMapClose");
  closeButton_->addListener(std::make_shared<WorldMapCloseListener>([this] { closeWorldMap(); }));
  window_->addActor(closeButton_);
  stage_.addActor(window_);

  // Until this call the texture holds nothing but the fill colour from ensureWorldMapPixmap.
  redrawWorldMap();
}

void WorldMapWindow::toggleWorldMap() {
  if (isWorldMapOpen()) {
    closeWorldMap();
  } else {
    openWorldMap();
  }
}

void WorldMapWindow::openWorldMap() {
  buildWorldMapWindow();
  backdrop_->setVisible(true);
  // Shown before the layout below, because layoutWorldMap returns early while the window is
  // hidden.
  window_->setVisible(true);
  backdrop_->toFront();
  // Raised after the backdrop. In the other order the backdrop would cover the window and swallow
  // its touches.
  window_->toFront();
  // Opening drops the last pan but keeps the last zoom radius.
  view_.centreOn(player());
  cacheExploredFloor(view_.shownFloor());
  redrawWorldMap();
  if (hooks_.relayout) {
    hooks_.relayout();
  } else {
    layoutWorldMap(stage_.getWidth(), stage_.getHeight());
  }
  // Laid out now: the marker needs the map's size.
  placeMarker();
}

// Only hides the actors, which stay on the stage for the next opening. Works before the first
// build too.
void WorldMapWindow::closeWorldMap() {
  if (window_) window_->setVisible(false);
  if (backdrop_) backdrop_->setVisible(false);
}

bool WorldMapWindow::isWorldMapOpen() const { return window_ && window_->isVisible(); }

// Keeps pixmap, texture and drawable in step with the radius: radius 35 needs 142 pixels a side,
// radius 60 needs 242. An unchanged size returns at once. After a change the new pixmap holds only
// the fill colour, so a redraw must follow.
void WorldMapWindow::ensureWorldMapPixmap() {
  const int size = view_.pixmapSize();
  if (pixmap_ && pixmap_->getWidth() == size) return;
  // The old texture is disposed of here, since the member is about to be overwritten.
  if (texture_) texture_->dispose();
  pixmap_ = std::make_unique<fw::Pixmap>(size, size);
  pixmap_->setColor(fw::Color::fromRgba8888(MinimapPalette::colour(0)));
  pixmap_->fill();
  texture_ = textureOf(*pixmap_, fw::TextureFilter::Nearest);
  // Flipped: the pixmap's last row (the view's north) shows at the top.
  fw::TextureRegion region(texture_);
  region.flip(false, true);
  if (!mapDrawable_) {
    mapDrawable_ = std::make_shared<fw::TextureRegionDrawable>(region);
  } else {
    // The existing drawable is pointed at the new texture, as the old region refers to the
    // disposed one.
    mapDrawable_->setRegion(region);
  }
  if (mapImage_) mapImage_->setDrawable(mapDrawable_);
}

void WorldMapWindow::cacheExploredFloor(int floor) { cache_.refresh(map_, floor); }

void WorldMapWindow::redrawWorldMap() {
  // Nothing to paint on before the first ensureWorldMapPixmap.
  if (!pixmap_ || !texture_) return;
  // Comes first, because a floor change moves the centre, and the cache, left() and top() below
  // all depend on it.
  view_.followFloor(player());
  cacheExploredFloor(view_.shownFloor());
  MinimapPainter::paintWorldMap(*pixmap_, cache_, view_.left(), view_.top(), view_.span());
  // Painting changes only the pixmap; this copies the result into the texture that the image
  // shows.
  texture_->draw(*pixmap_, 0, 0);
  placeMarker();
}

// Places the marker for the current centre and size, and hides it when the player has been panned
// out of view. It shows again as soon as a later call finds the player inside.
void WorldMapWindow::placeMarker() {
  if (!marker_ || !mapGroup_) return;
  std::optional<WorldMapView::Point> at = view_.markerPosition(player(), mapGroup_->getWidth(), marker_->getWidth());
  if (!at) {
    // A map without width yet keeps the marker as it is.
    if (mapGroup_->getWidth() > 1) marker_->setVisible(false);
    return;
  }
  marker_->setPosition(at->x, at->y);
  marker_->setVisible(true);
  marker_->toFront();
}

void WorldMapWindow::setWorldMapRadius(int radius) {
  // An unchanged radius, after clamping, costs no repaint.
  if (!view_.setRadius(radius)) return;
  ensureWorldMapPixmap();
  cache_.markStale();
  cacheExploredFloor(view_.shownFloor());
  redrawWorldMap();
  // The marker's size follows the size of a tile, so an open window is laid out again. A closed
  // one gets its layout on opening.
  if (isWorldMapOpen()) layoutWorldMap(stage_.getWidth(), stage_.getHeight());
}

void WorldMapWindow::recentreQuietly() {
  view_.centreOn(player());
  cacheExploredFloor(view_.shownFloor());
  redrawWorldMap();
}

void WorldMapWindow::recenterWorldMap() {
  if (!flash_) return;
  recentreQuietly();
  // Drops a sequence that is still running, so a second tap restarts the flash and no two fades
  // work on the same alpha. The whole sequence lasts 0.08 + 0.28 + 0.28 = 0.64 seconds.
  flash_->clearActions();
  flash_->setVisible(true);
  flash_->getColor().a = 0;
  flash_->addAction(fw::Actions::sequence(fw::Actions::fadeIn(0.08f), fw::Actions::delay(0.28f),
                                          fw::Actions::fadeOut(0.28f), fw::Actions::hide()));
}

std::optional<TilePosition> WorldMapWindow::worldMapTileAt(float x, float y) const {
  return view_.tileAt(x, y, mapImageWidth());
}

bool WorldMapWindow::isBeyondWorldMapReach(const TilePosition& tile) const { return view_.isBeyondReach(tile, player()); }

// The hook hears of the tile before the consumer, and either may be unset. Nothing here closes the
// map.
void WorldMapWindow::tapTile(const TilePosition& tile) {
  if (isBeyondWorldMapReach(tile)) {
    recenterWorldMap();
    return;
  }
  if (hooks_.selectTile) hooks_.selectTile(tile);
  if (consumer_) consumer_(tile);
}

// Zero before the build, which the view's drag and markerPosition treat as no map yet.
float WorldMapWindow::mapWidth() const { return mapGroup_ ? mapGroup_->getWidth() : 0; }

float WorldMapWindow::mapImageWidth() const { return mapImage_ ? mapImage_->getWidth() : 0; }

// Portrait counts as compact on any device; a square or wide stage does so only on mobile.
bool WorldMapWindow::isCompact(float width, float height) const {
  if (width < height) return true;
  return fw::Application::hasCurrent() && fw::Application::current().isMobile();
}

// Finds the edge of the square map first and sizes the window around it. The backdrop follows the
// stage even while the map is closed; the rest waits until it is open.
void WorldMapWindow::layoutWorldMap(float width, float height) {
  if (backdrop_) backdrop_->setBounds(0, 0, width, height);
  if (!isWorldMapOpen()) return;
  const bool compact = isCompact(width, height);
  const float zoomFactor = settings_.getZoomFactor();
  // A compact layout takes the zoom factor only when it enlarges, and 1.5 otherwise.
  const float c = compact ? (zoomFactor > 1 ? zoomFactor : 1.5f) : 1.0f;
  const float q = compact ? 0.95f : 0.75f;
  const float tile = static_cast<float>(settings_.getTileSize());
  const float p = 8 * c;
  const float hh = std::max(28.0f, 0.75f * tile) * c;
  // The map takes what the smaller side leaves after paddings and header, but at least 200 * c,
  // which on a small stage can exceed that share. On 1280 x 720 with tile 32 and not compact, the
  // header is 28 and the map min(944, 488) = 488.
  const float m = std::max(200 * c, std::min(q * width - 2 * p, q * height - hh - 3 * p));

  const float windowWidth = m + 2 * p;
  // Three paddings: under the map, between map and header, and above the header. The example gives
  // 488 + 28 + 24 = 540, which is 0.75 of 720.
  const float windowHeight = m + hh + 3 * p;
  window_->setBounds(std::round((width - windowWidth) / 2), std::round((height - windowHeight) / 2), windowWidth,
                     windowHeight);
  background_->setBounds(0, 0, windowWidth, windowHeight);

  const float headerX = p;
  const float headerY = windowHeight - p - hh;
  const float headerWidth = windowWidth - 2 * p;
  header_->setBounds(headerX, headerY, headerWidth, hh);
  title_->setFontScale(c);
  title_->pack();
  title_->setPosition(std::round(headerX + (headerWidth - title_->getWidth()) / 2),
                      std::round(headerY + (hh - title_->getHeight()) / 2));
  const float closeEdge = 0.85f * hh;
  closeButton_->setBounds(headerX + headerWidth - closeEdge - 4 * c, std::round(headerY + (hh - closeEdge) / 2),
                          closeEdge, closeEdge);

  mapGroup_->setBounds(p, p, m, m);
  mapImage_->setBounds(0, 0, m, m);
  const float k = std::max(30.0f, 0.95f * tile) * c;
  // The holder only covers the button: the rest of the map takes the presses.
  zoomHolder_->setBounds(std::round(m - 6 * c - k), std::round(m - 6 * c - k), k, k);
  zoomButton_->setBounds(0, 0, k, k);
  const float cells = static_cast<float>(view_.span());
  // Six tenths of a tile, held within limits so it stays visible when zoomed out. A map of 488
  // with 71 tiles gives about 4.1, raised to 7.
  const float markerEdge = compact ? std::clamp(m / cells * 0.6f, 12.0f, 24.0f) : std::clamp(m / cells * 0.6f, 7.0f, 12.0f);
  marker_->setSize(markerEdge, markerEdge);

  background_->toBack();
  mapGroup_->toFront();
  header_->toFront();
  title_->toFront();
  closeButton_->toFront();
  // Holder and marker are children of the map group, so these two calls order them within the
  // group only.
  zoomHolder_->toFront();
  marker_->toFront();
  // Last, since the position depends on the new sizes of both map and marker.
  placeMarker();
}

}  // namespace velmar

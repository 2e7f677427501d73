/*
 * Passes presses, drags and releases on the map image to the window's view, which tells a pan from
 * a tap. The window then redraws after a pan or handles the tapped tile. A middle press never
 * reaches the view, so it starts no drag.
 */
#include "hud/map/WorldMapTouchListener.h"

#include "hud/map/WorldMapWindow.h"

namespace velmar {

bool WorldMapTouchListener::touchDown(fw::InputEvent&, float x, float y, int, int button) {
  if (button == kMiddleButton) {
    window_.recentreQuietly();
    return true;
  }
  if (button != kPrimaryButton) return false;
  window_.view().press(x, y);
  return true;
}

void WorldMapTouchListener::touchDragged(fw::InputEvent&, float x, float y, int) {
  if (window_.view().drag(x, y, window_.mapWidth())) window_.redrawWorldMap();
}

void WorldMapTouchListener::touchUp(fw::InputEvent&, float x, float y, int, int button) {
  if (button != kPrimaryButton) return;
  if (std::optional<TilePosition> tile = window_.view().release(x, y, window_.mapImageWidth())) window_.tapTile(*tile);
}

}  // namespace velmar

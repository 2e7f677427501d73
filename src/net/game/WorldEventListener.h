#pragma once

#include <cstdint>
#include <string>

#include "net/map/MapWindow.h"

namespace velmar {

// World and creature events from the game server. Called on the
// connection's reader thread (onResetMovement on the render thread); an
// implementation posts render-thread work itself. Tile indexes are
// column + view width * row of the view window; directions 0 up, 1 right,
// 2 down, 3 left; colours 24-bit RGB.
class WorldEventListener {
 public:
  virtual ~WorldEventListener() = default;

  // A full view window, the strip that entered after a step, or an empty
  // window when the connection ends; the listener's own, to keep or move on.
  virtual void onMapReplaced(MapWindow tiles) = 0;
  virtual void onGroundItemSet(int tileIndex, int itemId, int count) {}
  virtual void onGroundItemRemoved(int tileIndex) {}
  virtual void onTileEffect(int tileIndex, int effectId) {}
  virtual void onFloatingText(int tileIndex, int colourKind, const std::string& text) {}
  virtual void onResetMovement(bool positionChanged) {}
  virtual void onPlayerAction(int action) {}
  virtual void onPlayerFacing(int direction) {}
  virtual void onCreatureStepDuration(int creatureId, int millis) {}
  virtual void onPlayerOutfitChanged(int subOutfit, int lookType, int hair, int skin, int body, int misc, int colour1,
                                     int colour2, int colour3, int colour4, int colour5) = 0;
  virtual void onCreatureAppeared(int creatureId, int tileIndex, int facing, const std::string& name, int kind,
                                  int lookType, int subOutfit, int hair, int skin, int body, int misc, int colour1,
                                  int colour2, int colour3, int colour4, int colour5, int level, int nameIconId) = 0;
  virtual void onCreatureRemoved(int creatureId) = 0;
  virtual void onCreatureLevel(int creatureId, int level) {}
  virtual void onCreatureAura(int creatureId, int auraId) {}
  virtual void onCreatureNameIcon(int creatureId, int iconId) = 0;
  virtual void onCreatureStep(int creatureId, int direction) = 0;
  virtual void onCreaturePlaced(int creatureId, int tileIndex, int8_t facing) = 0;
  virtual void onCreatureFacing(int creatureId, int direction) = 0;
  virtual void onCreatureAnimation(int creatureId, int animation) = 0;
  virtual void onCreatureOutfit(int creatureId, int subOutfit, int lookType, int hair, int skin, int body, int misc,
                                int colour1, int colour2, int colour3, int colour4, int colour5) = 0;
  virtual void onCreatureSpeech(int creatureId, const std::string& text) = 0;
};

}  // namespace velmar

#pragma once

#include "WorldArtIds.h"
#include "mapgen/ServerMessages.h"

namespace velmar::localworld {

// A layered figure's look: four part sprites and five colours (0xRRGGBB),
// in the order the client's listeners name them.
struct LocalOutfit {
  int hair = 0;
  int skin = 0;
  int body = 0;
  int misc = 0;
  int hairColour = 0;
  int skinColour = 0;
  int bodyColour1 = 0;
  int bodyColour2 = 0;
  int miscColour = 0;

  // The outfit block of the figure messages (127 and 160): the wire names
  // the skin before the hair, for the parts and for the colours alike.
  void writeBlock(mapgen::MessageBytes& m) const {
    m.outfit({skin, hair, body, misc}, {skinColour, hairColour, bodyColour1, bodyColour2, miscColour});
  }
  // Look type, then the block.
  void writeLook(mapgen::MessageBytes& m) const {
    m.u16(worldart::outfit::kLayeredLook);
    writeBlock(m);
  }
};

}  // namespace velmar::localworld

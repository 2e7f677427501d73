/*
 * Turns a row-by-row view index into a map position: with width 18, index 40 is column 4, row 2.
 */
#include "net/map/ViewGeometry.h"

#include "assets/MapStreamError.h"

namespace velmar {

TilePosition ViewGeometry::indexToPosition(int index) const {
  if (width == 0) throw MapStreamError("view width is 0");
  return cell(index % width, index / width);
}

}  // namespace velmar

/*
 * Maps a badge value to a region of the shared symbol icon sheet, with -1 and then null standing
 * for no icon.
 */
#include "hud/slots/BadgeIcons.h"

#include "framework/graphics/TextureRegion.h"
#include "ui/UiAssets.h"

namespace velmar {

int BadgeIcons::regionIndexFor(int badge) {
  switch (badge) {
    case 2:
      return 23;
    case 3:
      return 22;
    case 4:
      return 24;
    default:
      return -1;
  }
}

const fw::TextureRegion* BadgeIcons::iconFor(int badge) {
  const int index = regionIndexFor(badge);
  const auto& icons = UiAssets::symbolIcons();
  // The size test covers a sheet that is empty or too short for the index.
  if (index < 0 || static_cast<size_t>(index) >= icons.size()) return nullptr;
  return &icons[static_cast<size_t>(index)];
}

}  // namespace velmar

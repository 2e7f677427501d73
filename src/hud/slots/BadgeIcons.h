#pragma once

namespace fw {
class TextureRegion;
}

namespace velmar {

// The small icon drawn on an item for its badge value: badges 2, 3 and 4
// take symbol icons 23, 22 and 24; any other value has none.
class BadgeIcons {
 public:
  static int regionIndexFor(int badge);
  // None for a badge without an icon or a region the sheet does not have.
  static const fw::TextureRegion* iconFor(int badge);
};

}  // namespace velmar

#pragma once

#include <filesystem>

namespace velmar::packgen {

// Fixture packs for the figure drawing: layered outfits whose layers tell
// themselves apart by their x offset, plain tinted outfits for pixel
// probes, single-sprite creatures (one lit, one with a death animation),
// sub-outfits, icons, a light source, a tile and the spell effects of
// "pack47/47.xml". Every sprite is cut from a white or a grey area of one
// sheet, so a tint shows as the colour itself.
class FigurePackWriter {
 public:
  // Layered outfits (pack 12). Layer-model parts: every layer's x offset
  // is its identity: body 100 + kind (kinds 7, 3, 0, 6, 8, 9, 2, 4, 5,
  // colour slot kind % 5), skin 200 + kind (kinds 0 and 2, slot 1), hair
  // 300 (kind 0, slot 2) then 304 and 314 (both kind 4, in that order,
  // slot 2). Every animation key 1..13 has one frame of these layers.
  static constexpr int kLayerBody = 12 * 256 + 1;
  static constexpr int kLayerSkin = 12 * 256 + 2;
  static constexpr int kLayerHair = 12 * 256 + 3;
  // Only animation 5 (kind 0, offset 400).
  static constexpr int kRightOnlyOutfit = 12 * 256 + 4;
  // Plain parts, keys 1..13: body white 16x16 at (0, 0) slot 3, skin white
  // 8x8 at (4, 4) slot 1, hair grey 4x4 at (6, 1) slot 2.
  static constexpr int kPlainBody = 12 * 256 + 5;
  static constexpr int kPlainSkin = 12 * 256 + 6;
  static constexpr int kPlainHair = 12 * 256 + 7;
  static constexpr int kBodySize = 16;

  // Single-sprite creatures (pack 20): a white 12x12 at (2, 2) for every
  // key 1..13; the lit one carries light source kLight in kLightColor; the
  // dying one also has animation 24 of three frames, played once.
  static constexpr int kCreature = 20 * 256 + 1;
  static constexpr int kLitCreature = 20 * 256 + 2;
  static constexpr int kDyingCreature = 20 * 256 + 3;
  static constexpr int kDeathAnimation = 24;
  // Light source 5: grey 16x16 at offset (16, 16).
  static constexpr int kLight = 5;
  static constexpr unsigned kLightColor = 0xFFC864FF;  // 255,200,100,255
  // Sub-outfit 7: grey 4x4 at (10, 10); sub-outfit 8: white 4x4 at (0, 0).
  static constexpr int kSubOutfit = 7;
  // Icons 593 (stack marker; white 6x6 at (5, -2)), 594 and 596.
  static constexpr int kMarkerIcon = 593;
  // Tile 7003 with the "dl" flag.
  static constexpr int kDlTile = 7003;
  // Spell effect 1 of "pack47/47.xml": 5 "g" and 3 "m" frames of 62 ms,
  // each 8x8 from the sheet "fx47.png".
  static constexpr int kSpellEffect = 1;

  static void write(const std::filesystem::path& dataFolder);
};

}  // namespace velmar::packgen

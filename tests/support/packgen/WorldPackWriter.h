#pragma once

#include <filesystem>

namespace velmar::packgen {

// A small world to draw, beside the figure packs (pack 30): a ground
// tile, a \"dl\" tile, a lamp, items (plain and lit), a
// light source and a tile effect. Every sprite is a flat colour, so a
// pixel names what covers it.
class WorldPackWriter {
 public:
  static constexpr int kPack = 30;
  // Ground: green 64 x 64 at offset (0, 0).
  static constexpr int kGround = kPack * 256 + 1;
  // A lamp: yellow 16 x 16 at (24, 24) lit by kLightSource in kLampColour.
  static constexpr int kLamp = kPack * 256 + 2;
  static constexpr unsigned kLampColour = 0xFF8040FF;
  // Items: red 32 x 32 at (16, 16); the lit one blue, lit in kLampColour.
  static constexpr int kItem = kPack * 256 + 1;
  static constexpr int kLitItem = kPack * 256 + 2;
  static constexpr int kItemSize = 32;
  // Light source: white 48 x 48 at (8, 8).
  static constexpr int kLightSource = kPack * 256 + 1;
  static constexpr int kLightSize = 48;
  // Sprite 7003 (pack 27, a zone sprite) with the "dl" flag and no light:
  // white 16 x 16 at (0, 0).
  static constexpr int kDlTile = 27 * 256 + 91;
  // Tile effect: two magenta frames of 250 ms, 24 x 24 at (20, 20) and (20, 22).
  static constexpr int kEffect = kPack * 1000 + 1;
  // Aura 1 ("pack46/46.xml"): a back and a front frame of a painted sheet.
  static constexpr int kAura = 1;
  static void write(const std::filesystem::path& dataFolder);
};

}  // namespace velmar::packgen

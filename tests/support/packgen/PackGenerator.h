#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmar::packgen {

// Deliberately broken definition files the generator can add to the
// first pack. Each holds one good item before the fault, so a loader that
// keeps what it read before a failure keeps that item.
enum class PackFault {
  MalformedXml,       // the document does not parse
  MissingAttribute,   // an "x" without "si"
  NonNumeric,         // a frame time that is not a number
  HugeRectangle,      // an image beyond any sheet
  UndecodableSheet,   // a ".png" that is not an image
  MissingSheet,       // a sheet that no resolution finds
  EscapingSheetPath,  // a sheet named with ".." out of the pack folder
  ByteOrderMark,      // a good file that begins with a byte-order mark
};

struct PackGenOptions {
  uint64_t seed = 1;
  // Graphics packs to write (folders "pack" + N with N.xml).
  std::vector<int> packs{10, 11};
  // Sprites per section per pack (si 0 .. n-1), at most 256.
  int spritesPerSection = 4;
  // Frames of each animated sprite.
  int framesPerSprite = 3;
  // Side of one frame cell in pixels.
  int cellSize = 32;
  // Auras in pack46/46.xml; 0 writes no aura file.
  int auras = 3;
  std::set<PackFault> faults;
};

// What was written, for tests to compare with what the loaders read.
struct PackManifest {
  std::filesystem::path dataFolder;
  // Section name ("statics", "items", "icons", "lightsources", "effects",
  // "creatures", "outfits", "suboutfits", "auras") -> the ids a loader
  // should end up with (from the good files).
  std::map<std::string, std::set<int>> ids;
  // Definition and sheet files written, relative to the data folder.
  std::vector<std::string> files;
  // The broken definition files, relative to the data folder, by fault.
  std::map<PackFault, std::string> brokenFiles;
  // Ids of the good items that come before each fault.
  std::map<PackFault, int> itemBeforeFault;

  size_t spriteCount() const;
};

// Writes a complete small set of packs into a data folder, the same bytes
// for the same options.
class PackGenerator {
 public:
  explicit PackGenerator(PackGenOptions options) : options_(std::move(options)) {}

  PackManifest write(const std::filesystem::path& dataFolder) const;

  // Effect and sub-outfit ids are one number space for all packs: the
  // generator numbers them pack * 1000 + index.
  static int globalId(int pack, int index) { return pack * 1000 + index; }
  static int spriteId(int pack, int si) { return pack * 256 + si; }

  // A PNG sheet of cols x rows cells of cellSize, each painted distinctly.
  static void writeSheet(const std::filesystem::path& file, int cols, int rows, int cellSize, uint64_t seed);
  static void writeText(const std::filesystem::path& file, const std::string& text);

 private:
  void writePack(const std::filesystem::path& dataFolder, int pack, PackManifest& manifest) const;
  void writeAuras(const std::filesystem::path& dataFolder, PackManifest& manifest) const;
  void writeFaults(const std::filesystem::path& dataFolder, PackManifest& manifest) const;

  PackGenOptions options_;
};

}  // namespace velmar::packgen

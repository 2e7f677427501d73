/*
 * Writes the data folder of the local world: pictures, the XML that points at them, and a version
 * number. One function per kind of sprite paints cells into a sheet, puts the numbers it gets back
 * into its XML section and records the sprite ids for the caller. write joins the sections into
 * one document for pack 10, adds the HUD pack and the aura file, and hashes the files written up
 * to then. Order matters: sections must be built before the sheets are listed, and those files
 * must be on disk before the version is taken.
 */
#include "WorldArtWriter.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "EffectPainter.h"
#include "FigurePainter.h"
#include "GroundPainter.h"
#include "ItemPainter.h"
#include "SheetWriter.h"
#include "WorldArtIds.h"

namespace velmar::worldart {

namespace fs = std::filesystem;

namespace {

using Facing = FigurePainter::Facing;
using Layer = FigurePainter::Layer;

// Animation keys: 2..5 stand facing up, down, left, right; 6..9 walk the
// same ways; 1 and the actions 10..13 reuse a standing pose.
struct Clip {
  int key;
  Facing facing;
  // Set only for the left-facing clips, which flip the right-facing cells instead of having their
  // own.
  bool mirrored;
  // Walking clips play frames 1 to kWalkFrames; the others show only frame 0.
  bool walking;
};
constexpr Clip kClips[] = {
    {1, Facing::Down, false, false},  {2, Facing::Up, false, false},   {3, Facing::Down, false, false},
    {4, Facing::Right, true, false},  {5, Facing::Right, false, false}, {6, Facing::Up, false, true},
    {7, Facing::Down, false, true},   {8, Facing::Right, true, true},  {9, Facing::Right, false, true},
    {10, Facing::Down, false, false}, {11, Facing::Down, false, false}, {12, Facing::Up, false, false},
    {13, Facing::Right, false, false},
};
constexpr Facing kFacings[] = {Facing::Up, Facing::Right, Facing::Down};

// Row of a facing in the cells tables below, which have exactly three rows.
int facingIndex(Facing f) { return f == Facing::Up ? 0 : f == Facing::Right ? 1 : 2; }

// Layer kind (the drawing order) and colour slot of each layer.
int kindOf(Layer l) {
  switch (l) {
    case Layer::Skin: return 3;
    case Layer::Clothes: return 0;
    case Layer::Trim: return 6;
    default: return 8;
  }
}
// Numbered separately from the kind: clothes are kind 0 but slot 3.
int slotOf(Layer l) {
  switch (l) {
    case Layer::Skin: return 1;
    case Layer::Clothes: return 3;
    case Layer::Trim: return 4;
    default: return 2;
  }
}

const char* kMirror = " tf=\"0,1,0,0,0\"";

// Binary mode keeps line ends the same on each platform, which matters because the version is a
// hash of these bytes. A file that did not open also fails the check at the end, since writing to
// it sets the stream's error state.
void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string statics(SheetWriter& sheet, std::set<int>& ids) {
  std::ostringstream out;
  out << "  <statics packid=\"" << kPack << "\">\n";
  for (int si = 0; si < ground::kCount; ++si) {
    using namespace ground;
    // A kind not listed here is written without the up attribute, as the door, the flowers and the
    // shore edges are.
    const bool blocks = si == kWater || si == kWall || si == kFenceAcross || si == kFenceAlong || si == kTree ||
                        si == kBush || si == kSignpost || si == kChest || si == kWorkbench || si == kLamp || si == kFire;
    int minimap = -1;
    if (si < kGrassVariants) minimap = 3;
    if (si == kPath || si == kFloor || si == kDoor) minimap = 8;
    if (si == kSand) minimap = 9;
    if (si == kWater) minimap = 5;
    if (si == kWall) minimap = 12;
    out << "    <x si=\"" << si << "\"" << (blocks ? " up=\"1\"" : "") << (si == kTailorsMark ? " sh=\"1\"" : "");
    if (minimap >= 0) out << " mc=\"" << minimap << "\"";
    out << "><a>";
    for (int f = 0; f < GroundPainter::frameCount(si); ++f) {
      out << "<f id=\"" << sheet.add(GroundPainter::paint(si, f)) << "\" p=\"" << GroundPainter::frameMillis(si) << "\"/>";
    }
    out << "</a>";
    // Points at the entry written by lights(), 10 * 256 + 1 = 2561. Lamp and fire share that
    // picture and differ in colour.
    if (si == kLamp) out << "<light s=\"" << id(light::kGlow) << "\" c=\"255,214,140,210\"/>";
    if (si == kFire) out << "<light s=\"" << id(light::kGlow) << "\" c=\"255,150,60,230\"/>";
    out << "</x>\n";
    ids.insert(id(si));
  }
  out << "  </statics>\n";
  return out.str();
}

std::string items(SheetWriter& sheet, std::set<int>& ids) {
  std::ostringstream out;
  out << "  <items packid=\"" << kPack << "\">\n";
  for (int si = 0; si < item::kCount; ++si) {
    out << "    <x si=\"" << si << "\"><a><f id=\"" << sheet.add(ItemPainter::paintItem(si)) << "\"/></a>";
    if (si == item::kTorch) out << "<light s=\"" << id(light::kGlow) << "\" c=\"255,170,80,200\"/>";
    out << "</x>\n";
    ids.insert(id(si));
  }
  out << "  </items>\n";
  return out.str();
}

std::string icons(SheetWriter& sheet, std::set<int>& ids) {
  std::ostringstream out;
  out << "  <icons packid=\"" << kPack << "\">\n";
  for (int si = 0; si < icon::kCount; ++si) {
    out << "    <x si=\"" << si << "\"><a><f id=\"" << sheet.add(ItemPainter::paintIcon(si)) << "\"/></a></x>\n";
    ids.insert(id(si));
  }
  out << "  </icons>\n";
  return out.str();
}

std::string lights(SheetWriter& sheet, std::set<int>& ids) {
  // How far the light reaches past a tile on each side; shifting by minus this on both axes
  // centres it on its tile. A light of 192 pixels would give 64.
  const int edge = (EffectPainter::kLightSize - kTile) / 2;
  std::ostringstream out;
  out << "  <lightsources packid=\"" << kPack << "\">\n";
  out << "    <x si=\"" << light::kGlow << "\"><a><f id=\"" << sheet.add(EffectPainter::paintGlow(), -edge, -edge)
      << "\"/></a></x>\n";
  out << "  </lightsources>\n";
  ids.insert(id(light::kGlow));
  return out.str();
}

std::string effects(SheetWriter& sheet, std::set<int>& ids) {
  std::ostringstream out;
  out << "  <effects packid=\"" << kPack << "\">\n";
  for (int which : {effect::kSparkle, effect::kSmoke}) {
    out << "    <x si=\"" << which << "\"><a>";
    for (int f = 0; f < EffectPainter::kEffectFrames; ++f) {
      const Canvas frame = which == effect::kSparkle ? EffectPainter::paintSparkle(f) : EffectPainter::paintSmoke(f);
      out << "<f id=\"" << sheet.add(frame) << "\" p=\"90\"/>";
    }
    out << "</a></x>\n";
    // The bare number, not id(which), as effects are numbered across packs: the sparkle is
    // recorded as 1, not 2561.
    ids.insert(which);
  }
  out << "  </effects>\n";
  return out.str();
}

// Paints each facing and frame once, then lets the clips pick from those cells by number. Several
// keys can so show one picture without storing it again: keys 1, 3, 10 and 11 all use the
// down-facing frame 0.
std::string creatures(SheetWriter& sheet, std::set<int>& ids) {
  // cells[facing][frame]
  std::vector<std::vector<int>> cells(3);
  for (Facing f : kFacings) {
    for (int frame = 0; frame <= FigurePainter::kWalkFrames; ++frame) {
      cells[static_cast<size_t>(facingIndex(f))].push_back(sheet.add(FigurePainter::paintSheep(f, frame)));
    }
  }
  std::ostringstream out;
  out << "  <creatures packid=\"" << kPack << "\">\n    <x si=\"" << creature::kSheep << "\">\n";
  for (const Clip& clip : kClips) {
    const std::vector<int>& row = cells[static_cast<size_t>(facingIndex(clip.facing))];
    out << "      <a id=\"" << clip.key << "\">";
    for (int frame = clip.walking ? 1 : 0; frame <= (clip.walking ? FigurePainter::kWalkFrames : 0); ++frame) {
      out << "<f id=\"" << row[static_cast<size_t>(frame)] << "\"" << (clip.mirrored ? kMirror : "") << "/>";
    }
    out << "</a>\n";
  }
  out << "    </x>\n  </creatures>\n";
  ids.insert(id(creature::kSheep));
  return out.str();
}

std::string outfits(SheetWriter& sheet, std::set<int>& ids) {
  std::ostringstream out;
  out << "  <outfits packid=\"" << kPack << "\">\n";
  for (int si = 0; si < outfit::kCount; ++si) {
    out << "    <x si=\"" << si << "\">\n";
    for (Layer layer : FigurePainter::layersOf(si)) {
      // Declared inside the layer loop so that each layer starts with empty rows; with rows kept
      // from the layer before, the frame index would find that layer's pictures.
      std::vector<std::vector<int>> cells(3);
      for (Facing f : kFacings) {
        for (int frame = 0; frame <= FigurePainter::kWalkFrames; ++frame) {
          cells[static_cast<size_t>(facingIndex(f))].push_back(sheet.add(FigurePainter::paintLayer(si, layer, f, frame)));
        }
      }
      for (const Clip& clip : kClips) {
        const std::vector<int>& row = cells[static_cast<size_t>(facingIndex(clip.facing))];
        const int first = clip.walking ? 1 : 0, last = clip.walking ? FigurePainter::kWalkFrames : 0;
        // pn counts from 1 in both cases: a walking clip's frame 1 and a standing clip's frame 0
        // are both written as pn 1.
        for (int frame = first; frame <= last; ++frame) {
          out << "      <ap p=\"" << kindOf(layer) << "\" pn=\"" << frame - first + 1 << "\" a=\"" << clip.key
              << "\"><f id=\"" << row[static_cast<size_t>(frame)] << "\" mo=\"" << slotOf(layer) << "\""
              << (clip.mirrored ? kMirror : "") << "/></ap>\n";
        }
      }
    }
    out << "    </x>\n";
    ids.insert(id(si));
  }
  out << "  </outfits>\n";
  return out.str();
}

// Writes its picture itself and returns only the XML. Cells are addressed by pixel position, so
// the numbers handed out by the sheet go unread; the counter exists because SheetWriter needs one
// to refer to.
std::string auras(const fs::path& folder, std::set<int>& ids) {
  int unused = 1;
  SheetWriter sheet("aura.png", kTile, unused);
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <auras>\n";
  out << "    <aura id=\"" << aura::kGlow << "\" file=\"aura.png\" ms=\"120\">\n";
  std::ostringstream back, front;
  for (int f = 0; f < EffectPainter::kAuraFrames; ++f) {
    sheet.add(EffectPainter::paintAura(f, false));
    sheet.add(EffectPainter::paintAura(f, true));
    // Back and front alternate along the sheet: frame 1 has its back at x 128 and its front at
    // 192. The y is fixed at 0, which holds for up to 8 frames, the 16 cells of the first row.
    const int x = (2 * f) * kTile;
    back << "      <b p=\"" << x << ",0\" s=\"" << kTile << "," << kTile << "\" o=\"0,0\"/>\n";
    front << "      <f p=\"" << x + kTile << ",0\" s=\"" << kTile << "," << kTile << "\" o=\"0,0\"/>\n";
  }
  out << back.str() << front.str() << "    </aura>\n  </auras>\n</root>\n";
  sheet.writePng(folder);
  ids.insert(aura::kGlow);
  return out.str();
}

// The client's own pictures, in their own pack folder.
std::string hudIcons(SheetWriter& sheet, std::set<int>& ids) {
  std::vector<int> pictures;
  for (int i = 0; i < hud::kPortraitCount; ++i) pictures.push_back(hud::kPortraitFirst + i);
  for (int si : {hud::kStackMarker, hud::kTargetMarker, hud::kTapRing, hud::kOptions, hud::kSupport, hud::kPremium,
                 hud::kLogout}) {
    pictures.push_back(si);
  }
  std::ostringstream out;
  out << "  <icons packid=\"" << hud::kPack << "\">\n";
  for (int si : pictures) {
    out << "    <x si=\"" << si << "\"><a>";
    for (int f = 0; f < ItemPainter::hudFrames(si); ++f) {
      out << "<f id=\"" << sheet.add(ItemPainter::paintHudIcon(si, f)) << "\" p=\"120\"/>";
    }
    out << "</a></x>\n";
    // Recorded under pack 2, so portrait 16 becomes 528 and cannot meet an icon of pack 10, whose
    // ids start at 2560.
    ids.insert(hud::iconId(si));
  }
  out << "  </icons>\n";
  return out.str();
}

// FNV-1a over every file written, folded to a positive version number.
int versionOf(const fs::path& dataFolder, const std::vector<fs::path>& files) {
  // Files are read back in list order and only their contents count, so the same output gives the
  // same version. The result lies between 1 and 65000.
  uint32_t hash = 2166136261u;
  for (const fs::path& file : files) {
    std::ifstream in(dataFolder / file, std::ios::binary);
    // Cast to an unsigned byte before use, because char may be signed; bytes above 127 would then
    // change the upper bits too, and the version would differ between platforms.
    char c;
    while (in.get(c)) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  return static_cast<int>(hash % 65000u) + 1;  // the pack list carries 16 bits
}

}  // namespace

WorldArtWriter::Written WorldArtWriter::write(const fs::path& dataFolder) {
  Written written;
  // One counter for all six sheets, since they end up in the same document and a frame names its
  // cell by number alone.
  int nextId = 1;
  SheetWriter groundSheet("ground.png", kTile, nextId), itemSheet("items.png", kTile, nextId),
      iconSheet("icons.png", kTile, nextId), figureSheet("figures.png", kTile, nextId),
      effectSheet("effects.png", kTile, nextId), lightSheet("light.png", EffectPainter::kLightSize, nextId);
  // Built before the images element, although it comes after it in the document: writeXml lists
  // only the cells added so far.
  std::ostringstream sections;
  sections << statics(groundSheet, written.ids["statics"]) << items(itemSheet, written.ids["items"])
           << icons(iconSheet, written.ids["icons"]) << lights(lightSheet, written.ids["lightsources"])
           << effects(effectSheet, written.ids["effects"]) << creatures(figureSheet, written.ids["creatures"])
           << outfits(figureSheet, written.ids["outfits"]);

  const std::string folder = "pack" + std::to_string(kPack);
  std::ostringstream doc;
  doc << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pack>\n  <images>\n";
  const SheetWriter* sheets[] = {&groundSheet, &itemSheet, &iconSheet, &figureSheet, &effectSheet, &lightSheet};
  for (const SheetWriter* s : sheets) s->writeXml(doc);
  doc << "  </images>\n" << sections.str() << "</pack>\n";
  // Paths stay relative to the data folder, because versionOf joins them to it again.
  std::vector<fs::path> files{fs::path(folder) / (std::to_string(kPack) + ".xml")};
  writeText(dataFolder / files.front(), doc.str());
  for (const SheetWriter* s : sheets) {
    s->writePng(dataFolder / folder);
    files.push_back(fs::path(folder) / s->file());
  }

  {
    int hudNext = 1;
    SheetWriter hudSheet("hud.png", kTile, hudNext);
    const std::string hudFolder = "pack" + std::to_string(hud::kPack);
    const std::string section = hudIcons(hudSheet, written.ids["icons"]);
    std::ostringstream hudDoc;
    hudDoc << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pack>\n  <images>\n";
    hudSheet.writeXml(hudDoc);
    hudDoc << "  </images>\n" << section << "</pack>\n";
    const fs::path hudXml = fs::path(hudFolder) / (std::to_string(hud::kPack) + ".xml");
    writeText(dataFolder / hudXml, hudDoc.str());
    hudSheet.writePng(dataFolder / hudFolder);
    files.push_back(hudXml);
    files.push_back(fs::path(hudFolder) / hudSheet.file());
  }

  writeText(dataFolder / "pack46" / "46.xml", auras(dataFolder / "pack46", written.ids["auras"]));
  files.push_back("pack46/46.xml");
  files.push_back("pack46/aura.png");

  // Has to follow the writes above, because the files are read back from disk. The version file is
  // not in the list; otherwise a run would hash the version left by the one before.
  written.version = versionOf(dataFolder, files);
  writeText(dataFolder / kVersionFile, std::to_string(written.version) + "\n");
  return written;
}

}  // namespace velmar::worldart

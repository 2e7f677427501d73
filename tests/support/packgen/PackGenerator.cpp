/*
 * Generates packs from the options and records the resulting ids and files in a PackManifest.
 * write() checks the options, then runs writePack for each pack number, followed by writeAuras and
 * writeFaults if they are asked for, all filling the same manifest. Within a pack, section text
 * and sheet cells grow together: adding a cell to a SheetLayout yields the id that the section
 * refers to, and the document is assembled and the sheets painted once the sections are done. Ids,
 * colours and frame times derive from options and loop counters, with no clock or random source,
 * so equal options give equal output.
 */
#include "PackGenerator.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "SheetPainter.h"
#include "framework/graphics/Pixmap.h"

namespace velmar::packgen {

namespace fs = std::filesystem;

namespace {

using Facing = SheetPainter::Facing;

// Cells of one sheet, laid out row by row, each with its own "t" id.
class SheetLayout {
 public:
  SheetLayout(std::string file, int cellSize, int columns, uint64_t seed, int what)
      : file_(std::move(file)), cellSize_(cellSize), columns_(columns), seed_(seed), what_(what) {}

  // Adds a cell; returns its "t" id.
  int add(int& nextId, int number, Facing facing, int offsetX = 0, int offsetY = 0) {
    // The counter belongs to the caller, which lets several sheets of one document draw from a
    // single run of ids. A cell's place in the vector, not its id, decides where it lies on the
    // sheet.
    cells_.push_back(Cell{nextId, number, facing, offsetX, offsetY});
    return nextId++;
  }
  bool empty() const { return cells_.empty(); }
  const std::string& file() const { return file_; }

  // Positions come from x() and y(), the same functions writePng paints with, so the rectangles in
  // the XML and the pixels cannot drift apart.
  void writeXml(std::ostringstream& out) const {
    out << "    <texture file=\"" << file_ << "\">\n";
    for (size_t i = 0; i < cells_.size(); ++i) {
      const Cell& c = cells_[i];
      out << "      <t id=\"" << c.id << "\" s=\"" << cellSize_ << "," << cellSize_ << "\" p=\"" << x(i) << ","
          << y(i) << "\"";
      // A zero offset is left out altogether, so the output holds "t" elements both with and
      // without "o".
      if (c.offsetX != 0 || c.offsetY != 0) out << " o=\"" << c.offsetX << "," << c.offsetY << "\"";
      out << "/>\n";
    }
    out << "    </texture>\n";
  }

  // The folder of the file must exist already; unlike writeText, this method does not create it.
  void writePng(const fs::path& file) const {
    // Rounds up to whole rows: 17 cells in 16 columns give (17 + 15) / 16 = 2. The max below keeps
    // the sheet one row high when there are no cells.
    int rows = static_cast<int>((cells_.size() + columns_ - 1) / columns_);
    fw::Pixmap sheet(columns_ * cellSize_, std::max(1, rows) * cellSize_);
    for (size_t i = 0; i < cells_.size(); ++i) {
      const Cell& c = cells_[i];
      SheetPainter::paintCell(sheet, x(i), y(i), cellSize_, SheetPainter::colorFor(seed_, what_, c.id), c.number,
                              c.facing);
    }
    sheet.writePng(file.string());
  }

 private:
  struct Cell {
    int id;
    int number;
    Facing facing;
    int offsetX;
    int offsetY;
  };
  // With 16 columns of 32 pixels, cell 17 lies at column 1, row 1, that is at (32, 32).
  int x(size_t i) const { return static_cast<int>(i % columns_) * cellSize_; }
  int y(size_t i) const { return static_cast<int>(i / columns_) * cellSize_; }

  std::string file_;
  int cellSize_;
  int columns_;
  uint64_t seed_;
  int what_;
  std::vector<Cell> cells_;
};

// Clips repeat in groups of four from 2 on, so 2 and 6 face up and 3 and 7 face right. Numbers
// below 2 would give a negative remainder or the wrong group; the callers pass 2 to 8.
Facing facingOf(int animation) {
  switch ((animation - 2) % 4) {
    case 0: return Facing::Up;
    case 1: return Facing::Right;
    case 2: return Facing::Down;
    default: return Facing::Left;
  }
}

// A frame time in milliseconds that varies with the seed.
int frameMillis(uint64_t seed, int index) { return 80 + static_cast<int>((seed * 31 + index * 17) % 5) * 20; }

}  // namespace

// Counts an id once per section. The same number in two sections counts twice, as with items and
// icons, which share the spriteId numbering.
size_t PackManifest::spriteCount() const {
  size_t n = 0;
  for (const auto& [section, set] : ids) n += set.size();
  return n;
}

void PackGenerator::writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // Binary mode keeps line ends as they are on every platform, so the bytes do not depend on where
  // the tests run.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // A failed open also leaves the stream in a failed state, so this one check covers both opening
  // and writing.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void PackGenerator::writeSheet(const fs::path& file, int cols, int rows, int cellSize, uint64_t seed) {
  fs::create_directories(file.parent_path());
  fw::Pixmap sheet(cols * cellSize, rows * cellSize);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Cells are numbered from 0 in reading order, and the number is painted into the cell as
      // well as feeding its colour.
      int index = r * cols + c;
      SheetPainter::paintCell(sheet, c * cellSize, r * cellSize, cellSize, SheetPainter::colorFor(seed, 0, index),
                              index, Facing::None);
    }
  }
  sheet.writePng(file.string());
}

PackManifest PackGenerator::write(const fs::path& dataFolder) const {
  // Checked before anything is written. Above 256 the ids of neighbouring packs would meet: pack
  // 10 with si 256 is 2816, the same as pack 11 with si 0.
  if (options_.spritesPerSection < 0 || options_.spritesPerSection > 256) {
    throw std::invalid_argument("spritesPerSection must be 0..256");
  }
  PackManifest manifest;
  manifest.dataFolder = dataFolder;
  fs::create_directories(dataFolder);
  for (int pack : options_.packs) writePack(dataFolder, pack, manifest);
  if (options_.auras > 0) writeAuras(dataFolder, manifest);
  if (!options_.faults.empty()) writeFaults(dataFolder, manifest);
  return manifest;
}

void PackGenerator::writePack(const fs::path& dataFolder, int pack, PackManifest& manifest) const {
  const int n = options_.spritesPerSection;
  const int frames = std::max(1, options_.framesPerSprite);
  const int cell = options_.cellSize;
  // Mixing in the pack number gives two packs different colours and frame times under the same
  // option seed. Seed 1 and pack 10 give 7929.
  const uint64_t seed = options_.seed * 7919 + static_cast<uint64_t>(pack);
  const int columns = 16;
  std::string folder = "pack" + std::to_string(pack);
  // One counter runs through the sheets of the pack, which keeps the "t" ids unique within its
  // document.
  int nextId = 1;

  std::vector<SheetLayout> sheets;
  // The returned reference points into the vector and may dangle after the next call, so a section
  // has to finish with its sheet before another one is opened.
  auto sheet = [&](const std::string& name, int what) -> SheetLayout& {
    sheets.emplace_back(name, cell, columns, seed, what);
    return sheets.back();
  };
  std::ostringstream sections;

  // Tiles: every other tile animated, every third blocking.
  {
    SheetLayout& s = sheet("statics.png", 1);
    sections << "  <statics packid=\"" << pack << "\">\n";
    for (int si = 0; si < n; ++si) {
      // Even tiles get one frame and odd ones the full count. The flags below follow other
      // periods, so their combinations vary; "sh" first appears at si 4 and needs at least five
      // sprites.
      int count = si % 2 == 0 ? 1 : frames;
      sections << "    <x si=\"" << si << "\"" << (si % 3 == 0 ? " up=\"1\"" : "") << " mc=\"" << si % 16 << "\"";
      sections << (si % 5 == 4 ? " sh=\"1\"" : "") << ">\n      <a>";
      for (int f = 0; f < count; ++f) {
        int id = s.add(nextId, f + 1, Facing::None);
        // Times run from 80 to 160 ms in steps of 20. For seed 7929 and index 0, 245799 % 5 is 4,
        // which gives 80 + 4 * 20 = 160.
        sections << "<f id=\"" << id << "\" p=\"" << frameMillis(seed, si + f) << "\"/>";
      }
      sections << "</a>\n";
      // Points at light source 0 of the same pack, which exists whenever this loop runs, because
      // the light section has the same n entries.
      if (si % 4 == 1) sections << "      <light s=\"" << spriteId(pack, 0) << "\" c=\"255,200,120,255\"/>\n";
      sections << "    </x>\n";
      manifest.ids["statics"].insert(spriteId(pack, si));
    }
    sections << "  </statics>\n";
  }

  // Items, icons and light sources: animated sprites, each frame its own cell.
  auto simpleSection = [&](const char* name, const char* sheetName, int what, bool light) {
    SheetLayout& s = sheet(sheetName, what);
    sections << "  <" << name << " packid=\"" << pack << "\">\n";
    for (int si = 0; si < n; ++si) {
      sections << "    <x si=\"" << si << "\">\n      <a>";
      for (int f = 0; f < frames; ++f) {
        // The offset moves with the frame: frame 0 stays at (0, 0), frame 2 sits at (2, -2).
        int id = s.add(nextId, f + 1, Facing::None, f, -f);
        sections << "<f id=\"" << id << "\" p=\"" << frameMillis(seed, si * 3 + f) << "\"/>";
      }
      sections << "</a>\n";
      // Even sprites use the light source with their own index. The light section itself passes
      // false and so gets no light elements.
      if (light && si % 2 == 0) sections << "      <light s=\"" << spriteId(pack, si) << "\" c=\"255,128,0,255\"/>\n";
      sections << "    </x>\n";
      manifest.ids[name].insert(spriteId(pack, si));
    }
    sections << "  </" << name << ">\n";
  };
  simpleSection("items", "items.png", 2, true);
  simpleSection("icons", "icons.png", 3, true);
  simpleSection("lightsources", "lights.png", 4, false);

  // Effects and sub-outfits: ids shared by all packs.
  auto globalSection = [&](const char* name, const char* sheetName, int what, bool light) {
    SheetLayout& s = sheet(sheetName, what);
    sections << "  <" << name << " packid=\"" << pack << "\">\n";
    for (int i = 0; i < n; ++i) {
      // The "si" holds the full shared id here, for example 10003 for pack 10 and index 3, and the
      // manifest stores it without adding the pack again. An index stays below 256, so the blocks
      // of 1000 do not overlap.
      int si = globalId(pack, i);
      sections << "    <x si=\"" << si << "\">\n      <a>";
      for (int f = 0; f < frames; ++f) {
        int id = s.add(nextId, f + 1, Facing::None, 0, -cell / 4);
        sections << "<f id=\"" << id << "\" p=\"" << frameMillis(seed, i + f) << "\"/>";
      }
      sections << "</a>\n";
      if (light) sections << "      <light s=\"" << spriteId(pack, 0) << "\" c=\"0,0,255,128\"/>\n";
      sections << "    </x>\n";
      manifest.ids[name].insert(si);
    }
    sections << "  </" << name << ">\n";
  };
  globalSection("effects", "effects.png", 5, false);
  globalSection("suboutfits", "suboutfits.png", 6, true);

  // Creatures: standing 2-5 and walking 6-9, the left clips mirrored from
  // the right ones.
  {
    SheetLayout& s = sheet("creatures.png", 7);
    sections << "  <creatures packid=\"" << pack << "\">\n";
    for (int si = 0; si < n; ++si) {
      sections << "    <x si=\"" << si << "\">\n";
      std::map<int, std::vector<int>> cells;  // facing clip (2, 3, 4 and 6, 7, 8) -> cell ids
      // Clips 5 and 9 are left out because no left-facing cell is painted for creatures. This loop
      // must run before the next one, which looks the cells up by clip.
      for (int anim : {2, 3, 4, 6, 7, 8}) {
        int count = anim < 6 ? 1 : frames;
        for (int f = 0; f < count; ++f) cells[anim].push_back(s.add(nextId, f + 1, facingOf(anim), 0, 0));
      }
      for (int anim = 2; anim <= 9; ++anim) {
        bool left = anim == 5 || anim == 9;
        // Clip 5 borrows the cells of 3 and clip 9 those of 7; both keys were filled above, so the
        // lookup adds no empty entry.
        const std::vector<int>& ids = cells[left ? anim - 2 : anim];
        sections << "      <a id=\"" << anim << "\"" << (anim < 6 ? " l=\"1\"" : "") << ">";
        for (int id : ids) {
          sections << "<f id=\"" << id << "\"" << (left ? " tf=\"0,1,0,0,0\"" : "") << "/>";
        }
        sections << "</a>\n";
      }
      sections << "    </x>\n";
      manifest.ids["creatures"].insert(spriteId(pack, si));
    }
    sections << "  </creatures>\n";
  }

  // Outfits: two layers per frame (a body tinted with colour 1 and a head
  // with colour 2), listed head first to exercise the ordering.
  {
    SheetLayout& s = sheet("outfits.png", 8);
    sections << "  <outfits packid=\"" << pack << "\">\n";
    for (int si = 0; si < n; ++si) {
      sections << "    <x si=\"" << si << "\">\n";
      for (int anim = 2; anim <= 5; ++anim) {
        for (int f = 1; f <= frames; ++f) {
          // The head takes the lower id and sits half a cell higher, at y -16 for 32-pixel cells.
          // Both layers share "a" and "pn", which is what ties them to one frame; "pn" counts from
          // 1.
          int head = s.add(nextId, f, facingOf(anim), 0, -cell / 2);
          int body = s.add(nextId, f, facingOf(anim), 0, 0);
          sections << "      <ap p=\"2\" pn=\"" << f << "\" a=\"" << anim << "\"><f id=\"" << head
                   << "\" mo=\"2\"/></ap>\n";
          sections << "      <ap p=\"1\" pn=\"" << f << "\" a=\"" << anim << "\"><f id=\"" << body
                   << "\" mo=\"1\"/></ap>\n";
        }
      }
      sections << "    </x>\n";
      manifest.ids["outfits"].insert(spriteId(pack, si));
    }
    sections << "  </outfits>\n";
  }

  std::ostringstream doc;
  // The images block comes first in the document but is written last, since the sheets hold their
  // cells only after the sections above have run. With zero sprites the sections stay as empty
  // elements and no sheet is listed.
  doc << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pack>\n  <images>\n";
  for (const auto& s : sheets) {
    if (!s.empty()) s.writeXml(doc);
  }
  doc << "  </images>\n" << sections.str() << "</pack>\n";

  fs::path packFolder = dataFolder / folder;
  fs::create_directories(packFolder);
  std::string xmlName = folder + "/" + std::to_string(pack) + ".xml";
  writeText(dataFolder / xmlName, doc.str());
  manifest.files.push_back(xmlName);
  // Skips the same empty sheets as the loop above, so a PNG exists for exactly those textures the
  // XML names.
  for (const auto& s : sheets) {
    if (s.empty()) continue;
    s.writePng(packFolder / s.file());
    manifest.files.push_back(folder + "/" + s.file());
  }
}

void PackGenerator::writeAuras(const fs::path& dataFolder, PackManifest& manifest) const {
  const int cell = options_.cellSize;
  const int frames = std::max(1, options_.framesPerSprite);
  const uint64_t seed = options_.seed * 7919 + 46;
  SheetLayout sheet("auras.png", cell, 16, seed, 9);
  std::ostringstream doc;
  doc << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <auras>\n";
  // Ids start at 0 here because they double as cell indexes for the positions written below.
  int nextId = 0;
  for (int id = 1; id <= options_.auras; ++id) {
    doc << "    <aura id=\"" << id << "\" file=\"auras.png\" ms=\"" << 60 + id * 10 << "\">\n";
    for (const char* layer : {"b", "f"}) {
      for (int f = 0; f < frames; ++f) {
        // Taken before add() advances the counter. The 16 has to match the column count given to
        // the sheet: index 17 with 32-pixel cells becomes "32,32", where the layout paints it.
        int index = nextId;
        sheet.add(nextId, f + 1, Facing::None);
        doc << "      <" << layer << " p=\"" << (index % 16) * cell << "," << (index / 16) * cell << "\" s=\"" << cell
            << "," << cell << "\" o=\"0," << -cell / 4 << "\"/>\n";
      }
    }
    doc << "    </aura>\n";
    manifest.ids["auras"].insert(id);
  }
  doc << "  </auras>\n</root>\n";
  // Has to come before writePng, as writeText creates the pack46 folder.
  writeText(dataFolder / "pack46" / "46.xml", doc.str());
  sheet.writePng(dataFolder / "pack46" / "auras.png");
  manifest.files.push_back("pack46/46.xml");
  manifest.files.push_back("pack46/auras.png");
}

void PackGenerator::writeFaults(const fs::path& dataFolder, PackManifest& manifest) const {
  int pack = options_.packs.empty() ? 10 : options_.packs.front();
  std::string folder = "pack" + std::to_string(pack);
  fs::path packFolder = dataFolder / folder;
  fs::create_directories(packFolder);
  // The valid rectangle used below is 16x16 at (0, 0), so cellSize must be at least 16 for it to
  // fit this sheet.
  writeSheet(packFolder / "fault.png", 2, 1, options_.cellSize, options_.seed);
  writeText(packFolder / "broken.png", "this is not an image");
  int number = 900;
  for (PackFault fault : options_.faults) {
    // Numbers follow the order of the fault set, so the first chosen fault gets 900.xml and si
    // 200, the next 901.xml and si 201. Starting at 200 keeps these items apart from the regular
    // ones while spritesPerSection is 200 or less.
    int si = 200 + number % 50;
    std::string sheetFile = "fault.png";
    std::string before, after;
    switch (fault) {
      case PackFault::MalformedXml: after = "<x si=\"1\"><a><f id=\"1\"/></a>"; break;
      case PackFault::MissingAttribute: after = "<x><a><f id=\"1\"/></a></x>"; break;
      case PackFault::NonNumeric: after = "<x si=\"" + std::to_string(si + 1) + "\"><a><f id=\"1\" p=\"soon\"/></a></x>"; break;
      case PackFault::HugeRectangle: break;
      case PackFault::UndecodableSheet: sheetFile = "broken.png"; break;
      case PackFault::MissingSheet: sheetFile = "nowhere.png"; break;
      case PackFault::EscapingSheetPath: sheetFile = "../../outside.png"; break;
      case PackFault::ByteOrderMark: before = "\xEF\xBB\xBF"; break;
    }
    // The huge rectangle ends at 2147483632, which still fits a signed 32-bit int, so it tests the
    // bounds and not an overflow.
    std::string rect = fault == PackFault::HugeRectangle ? "s=\"32,32\" p=\"0,2147483600\"" : "s=\"16,16\" p=\"0,0\"";
    std::ostringstream doc;
    // The byte-order mark has to be the very first bytes of the file, which is why these documents
    // carry no XML declaration ahead of it.
    doc << before << "<pack>\n  <images><texture file=\"" << sheetFile << "\"><t id=\"1\" " << rect
        << "/></texture></images>\n";
    doc << "  <items packid=\"" << pack << "\">\n    <x si=\"" << si << "\"><a><f id=\"1\"/></a></x>\n    " << after
        << "\n";
    // Leaving these tags off, together with the unclosed "x" in the fragment, is what makes the
    // malformed case fail to parse.
    if (fault != PackFault::MalformedXml) doc << "  </items>\n</pack>\n";
    std::string name = folder + "/" + std::to_string(number) + ".xml";
    writeText(dataFolder / name, doc.str());
    manifest.brokenFiles[fault] = name;
    // Lists the faults after which no item is expected, the malformed document among them. The
    // other three still promise their good item, so its id joins the regular ones in the manifest.
    bool sheetFails = fault == PackFault::HugeRectangle || fault == PackFault::UndecodableSheet ||
                      fault == PackFault::MissingSheet || fault == PackFault::EscapingSheetPath ||
                      fault == PackFault::MalformedXml;
    if (!sheetFails) {
      manifest.itemBeforeFault[fault] = spriteId(pack, si);
      manifest.ids["items"].insert(spriteId(pack, si));
    }
    ++number;
  }
  // The escaping path would find this file if it were followed.
  writeSheet(dataFolder.parent_path() / "outside.png", 1, 1, options_.cellSize, options_.seed);
}

}  // namespace velmar::packgen

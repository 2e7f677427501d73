/*
 * Builds the XML text and PNG sheets of pack12, pack13 and pack47. The section builders take an
 * Images object by reference, register a rectangle there and splice the returned id into their own
 * text, so an id in a section matches a "t" entry in the images block. The sections have to be
 * built before xml() is called, since it returns just the entries added so far. The pack12 and
 * pack13 documents each use a separate Images object and their own copy of the two-colour sheet,
 * while pack47 takes its sheet from PackGenerator.
 */
#include "FigurePackWriter.h"

#include <sstream>
#include <string>

#include "PackGenerator.h"
#include "framework/graphics/Pixmap.h"

namespace velmar::packgen {

namespace fs = std::filesystem;

namespace {

// Sprite rectangles: white from (0, 0), grey from (32, 0).
class Images {
 public:
  int white(int w, int h, int ox, int oy) { return add(0, w, h, ox, oy); }
  int grey(int w, int h, int ox, int oy) { return add(32, w, h, ox, oy); }
  std::string xml(const std::string& file) const {
    return "  <images>\n    <texture file=\"" + file + "\">\n" + entries_.str() + "    </texture>\n  </images>\n";
  }

 private:
  // Rectangles of one colour overlap at the top-left corner of its area and differ by size and
  // offset alone. Sides must stay within 32 pixels, or a white cut would run into the grey.
  int add(int x, int w, int h, int ox, int oy) {
    int id = next_++;
    entries_ << "      <t id=\"" << id << "\" s=\"" << w << "," << h << "\" p=\"" << x << ",0\" o=\"" << ox << ","
             << oy << "\"/>\n";
    return id;
  }
  int next_ = 1;
  std::ostringstream entries_;
};

void writeSheet(const fs::path& file) {
  fw::Pixmap sheet(64, 32);
  sheet.setColor(1, 1, 1, 1);
  sheet.fillRectangle(0, 0, 32, 32);
  sheet.setColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1);
  sheet.fillRectangle(32, 0, 32, 32);
  fs::create_directories(file.parent_path());
  sheet.writePng(file.string());
}

std::string layeredOutfits(Images& images) {
  std::ostringstream out;
  out << "  <outfits packid=\"12\">\n";
  // The caller registers the images once, so the 13 keys reuse the same ids. A negative
  // slotOverride derives the slot from the kind: kind 7 gives 7 % 5 = 2.
  auto part = [&](int si, const std::vector<std::pair<int, std::vector<int>>>& kindsAndTags, int slotOverride) {
    out << "    <x si=\"" << si << "\">\n";
    for (int key = 1; key <= 13; ++key) {
      for (const auto& [kind, tags] : kindsAndTags) {
        out << "      <ap p=\"" << kind << "\" pn=\"1\" a=\"" << key << "\">";
        for (int tag : tags) out << "<f id=\"" << tag << "\" mo=\"" << (slotOverride >= 0 ? slotOverride : kind % 5) << "\"/>";
        out << "</ap>\n";
      }
    }
    out << "    </x>\n";
  };
  std::vector<std::pair<int, std::vector<int>>> body;
  // The kinds are listed out of numeric order, and the x offset carries the kind into the output:
  // kind 7 is registered first, with offset 107.
  for (int kind : {7, 3, 0, 6, 8, 9, 2, 4, 5}) body.push_back({kind, {images.white(4, 4, 100 + kind, 0)}});
  part(1, body, -1);
  part(2, {{0, {images.white(4, 4, 200, 0)}}, {2, {images.white(4, 4, 202, 0)}}}, 1);
  // Registered ahead of the kind 0 layer below, these two take ids 12 and 13 and that one 14, so
  // ids do not follow the order of the elements.
  int first = images.white(4, 4, 304, 0);
  int second = images.white(4, 4, 314, 0);
  part(3, {{0, {images.white(4, 4, 300, 0)}}, {4, {first, second}}}, 2);
  // Written out here because part() would emit 13 keys and an "mo" attribute; this outfit has key
  // 5 alone and no slot.
  out << "    <x si=\"4\">\n      <ap p=\"0\" pn=\"1\" a=\"5\"><f id=\"" << images.white(4, 4, 400, 0)
      << "\"/></ap>\n    </x>\n";
  part(5, {{0, {images.white(16, 16, 0, 0)}}}, 3);
  part(6, {{0, {images.white(8, 8, 4, 4)}}}, 1);
  part(7, {{0, {images.grey(4, 4, 6, 1)}}}, 2);
  out << "  </outfits>\n";
  return out.str();
}

std::string creatures(Images& images) {
  int body = images.white(12, 12, 2, 2);
  std::ostringstream out;
  out << "  <creatures packid=\"20\">\n";
  for (int si = 1; si <= 3; ++si) {
    out << "    <x si=\"" << si << "\">\n";
    for (int key = 1; key <= 13; ++key) out << "      <a id=\"" << key << "\"><f id=\"" << body << "\"/></a>\n";
    if (si == 3) {
      out << "      <a id=\"24\" l=\"0\">";
      for (int f = 0; f < 3; ++f) out << "<f id=\"" << images.white(12, 4 + f, 2, 2) << "\"/>";
      out << "</a>\n";
    }
    // Source 5 is the light that write() puts under packid 0 with si 5, as 0 * 256 + 5 = 5.
    if (si == 2) out << "      <light s=\"5\" c=\"255,200,100,255\"/>\n";
    out << "    </x>\n";
  }
  out << "  </creatures>\n";
  return out.str();
}

}  // namespace

void FigurePackWriter::write(const fs::path& dataFolder) {
  Images images;
  std::string outfits = layeredOutfits(images);
  std::string mobs = creatures(images);
  std::ostringstream sections;
  sections << outfits << mobs;
  sections << "  <lightsources packid=\"0\">\n    <x si=\"5\"><a><f id=\"" << images.grey(16, 16, 16, 16)
           << "\"/></a></x>\n  </lightsources>\n";
  // An icon id is packid * 256 + si, so si 81 gives 2 * 256 + 81 = 593.
  sections << "  <icons packid=\"2\">\n";
  sections << "    <x si=\"81\"><a><f id=\"" << images.white(6, 6, 5, -2) << "\"/></a></x>\n";
  sections << "    <x si=\"82\"><a><f id=\"" << images.white(6, 6, 0, 0) << "\"/></a></x>\n";
  sections << "    <x si=\"84\"><a><f id=\"" << images.grey(6, 6, 0, 0) << "\"/></a></x>\n";
  sections << "  </icons>\n";
  sections << "  <statics packid=\"27\">\n    <x si=\"91\" dl=\"1\"><a><f id=\"" << images.white(16, 16, 0, 0)
           << "\"/></a></x>\n  </statics>\n";
  std::ostringstream doc;
  doc << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pack>\n" << images.xml("figures.png") << sections.str()
      << "</pack>\n";
  PackGenerator::writeText(dataFolder / "pack12" / "12.xml", doc.str());
  writeSheet(dataFolder / "pack12" / "figures.png");

  // Sub-outfits read their sheet from their own folder.
  Images overlays;
  std::ostringstream sub;
  sub << "  <suboutfits packid=\"13\">\n";
  sub << "    <x si=\"7\"><a><f id=\"" << overlays.grey(4, 4, 10, 10) << "\"/></a></x>\n";
  sub << "    <x si=\"8\"><a><f id=\"" << overlays.white(4, 4, 0, 0) << "\"/></a></x>\n";
  sub << "  </suboutfits>\n";
  PackGenerator::writeText(dataFolder / "pack13" / "13.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pack>\n" + overlays.xml("overlays.png") +
                               sub.str() + "</pack>\n");
  writeSheet(dataFolder / "pack13" / "overlays.png");

  std::ostringstream fx;
  fx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <spellfx>\n    <fx id=\"1\" file=\"fx47.png\" ms=\"62\">\n";
  // The "g" frames take the top row at x 0 to 32 and the "m" frames the first three cells of the
  // row at y 8. The sheet below must keep 8-pixel cells in 5 columns and 2 rows for these
  // positions to hit them.
  for (int f = 0; f < 5; ++f) fx << "      <g p=\"" << f * 8 << ",0\" s=\"8,8\" o=\"0,0\"/>\n";
  for (int f = 0; f < 3; ++f) fx << "      <m p=\"" << f * 8 << ",8\" s=\"8,8\" o=\"4,-4\"/>\n";
  fx << "    </fx>\n  </spellfx>\n</root>\n";
  PackGenerator::writeText(dataFolder / "pack47" / "47.xml", fx.str());
  PackGenerator::writeSheet(dataFolder / "pack47" / "fx47.png", 5, 2, 8, 47);
}

}  // namespace velmar::packgen

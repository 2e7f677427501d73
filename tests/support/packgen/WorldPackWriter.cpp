/*
 * Writes three small packs for a world scene: the one numbered kPack, pack27 and pack46. Texture
 * rectangles come from image(), which cuts them out of the coloured areas that writeSheet paints,
 * so both depend on the same Area constants. The sections then refer to those images by the fixed
 * ids given in the image() calls, and the two must be changed together.
 */
#include "WorldPackWriter.h"

#include <sstream>
#include <string>

#include "PackGenerator.h"
#include "framework/graphics/Pixmap.h"

namespace velmar::packgen {

namespace fs = std::filesystem;

namespace {

// The left edge of a sheet area and its colour channels in 0..255.
struct Area {
  int x, r, g, b;
};
// Sheet columns: ground, item, lit item, lamp, light, effect.
constexpr Area kGreen{0, 40, 160, 40}, kRed{64, 220, 30, 30}, kBlue{96, 30, 60, 220}, kYellow{128, 240, 220, 40},
    kWhite{160, 255, 255, 255}, kMagenta{224, 200, 40, 200};

// Cuts from the top-left corner of the area, so w and h must not exceed the area's own width and
// the 64-pixel height.
std::string image(int id, const Area& area, int w, int h, int ox, int oy) {
  return "      <t id=\"" + std::to_string(id) + "\" s=\"" + std::to_string(w) + "," + std::to_string(h) + "\" p=\"" +
         std::to_string(area.x) + ",0\" o=\"" + std::to_string(ox) + "," + std::to_string(oy) + "\"/>\n";
}

void writeSheet(const fs::path& file) {
  fw::Pixmap sheet(256, 64);
  for (const Area& a : {kGreen, kRed, kBlue, kYellow, kWhite, kMagenta}) {
    sheet.setColor(a.r / 255.0f, a.g / 255.0f, a.b / 255.0f, 1);
    // The areas at x 0 and 160 are 64 pixels wide and the rest 32, which fills the 256 pixels
    // without a gap. The width is chosen by x, so moving an area means changing this test too.
    sheet.fillRectangle(a.x, 0, a.x == 0 || a.x == 160 ? 64 : 32, 64);
  }
  fs::create_directories(file.parent_path());
  sheet.writePng(file.string());
}

}  // namespace

void WorldPackWriter::write(const fs::path& dataFolder) {
  std::ostringstream doc;
  // Images 6 and 7 are the two effect frames. They share colour and size and differ by 2 pixels in
  // the y offset, so a frame change shows as a small shift.
  doc << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pack>\n  <images>\n    <texture file=\"world.png\">\n"
      << image(1, kGreen, 64, 64, 0, 0) << image(2, kYellow, 16, 16, 24, 24) << image(3, kRed, kItemSize, kItemSize, 16, 16)
      << image(4, kBlue, kItemSize, kItemSize, 16, 16) << image(5, kWhite, kLightSize, kLightSize, 8, 8)
      << image(6, kMagenta, 24, 24, 20, 20) << image(7, kMagenta, 24, 24, 20, 22) << "    </texture>\n  </images>\n";
  // Shared by static 2 and item 2, which therefore shine with the same source and colour.
  const std::string lampLight = "<light s=\"" + std::to_string(kLightSource) + "\" c=\"255,128,64,255\"/>";
  doc << "  <statics packid=\"" << kPack << "\">\n"
      << "    <x si=\"1\"><a><f id=\"1\"/></a></x>\n"
      << "    <x si=\"2\"><a><f id=\"2\"/></a>" << lampLight << "</x>\n"
      << "  </statics>\n";
  doc << "  <items packid=\"" << kPack << "\">\n"
      << "    <x si=\"1\"><a><f id=\"3\"/></a></x>\n"
      << "    <x si=\"2\"><a><f id=\"4\"/></a>" << lampLight << "</x>\n"
      << "  </items>\n";
  doc << "  <lightsources packid=\"" << kPack << "\">\n    <x si=\"1\"><a><f id=\"5\"/></a></x>\n  </lightsources>\n";
  doc << "  <effects packid=\"" << kPack << "\">\n    <x si=\"" << kEffect
      << "\"><a><f id=\"6\" p=\"250\"/><f id=\"7\" p=\"250\"/></a></x>\n  </effects>\n";
  doc << "</pack>\n";
  const std::string folder = "pack" + std::to_string(kPack);
  PackGenerator::writeText(dataFolder / folder / (std::to_string(kPack) + ".xml"), doc.str());
  writeSheet(dataFolder / folder / "world.png");

  // Image ids start again at 1 because they count within one document. The static has the id 27 *
  // 256 + 91 = 7003.
  PackGenerator::writeText(dataFolder / "pack27" / "27.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pack>\n  <images>\n    <texture file=\"world.png\">\n" +
                               image(1, kWhite, 16, 16, 0, 0) +
                               "    </texture>\n  </images>\n  <statics packid=\"27\">\n"
                               "    <x si=\"91\" dl=\"1\"><a><f id=\"1\"/></a></x>\n  </statics>\n</pack>\n");
  writeSheet(dataFolder / "pack27" / "world.png");

  // The "b" image spans x -8 to 8 and the "f" image 56 to 72, so the two layers lie apart. Their
  // cuts at x 0 and 16 match the two 16-pixel cells of the sheet below.
  PackGenerator::writeText(dataFolder / "pack46" / "46.xml",
                           "<root><auras><aura id=\"1\" file=\"a.png\" ms=\"100\"><b p=\"0,0\" s=\"16,16\" o=\"-8,40\"/>"
                           "<f p=\"16,0\" s=\"16,16\" o=\"56,40\"/></aura></auras></root>");
  PackGenerator::writeSheet(dataFolder / "pack46" / "a.png", 2, 1, 16, 5);
}

}  // namespace velmar::packgen

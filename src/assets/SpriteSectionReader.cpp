/*
 * Builds one frame sequence for each "x" element, in document order, from the images of the
 * sheets. Any missing number, "a" or image throws and ends the whole section at that sprite.
 */
#include "assets/SpriteSectionReader.h"

#include <string>
#include <vector>

#include "assets/PackDefinitionError.h"

namespace velmar {

void SpriteSectionReader::read(const fw::XmlNode& section, const SheetImages& images, bool readLight,
                               const Sink& sink) {
  for (fw::XmlNode x : section.children("x")) {
    int si = PackDefinitions::requiredInt(x, "si");
    PackDefinitions::Light light;
    if (readLight) light = PackDefinitions::readLight(x);
    fw::XmlNode a = x.child("a");
    if (!a) throw PackDefinitionError("Sprite si=" + std::to_string(si) + " has no \"a\"");
    std::vector<FrameSequence::Frame> frames;
    frames.reserve(a.countChildren("f"));
    for (fw::XmlNode f : a.children("f")) {
      int id = PackDefinitions::requiredInt(f, "id");
      std::optional<SpriteFrame> image = images.frame(id);
      if (!image) throw PackDefinitionError("Frame id " + std::to_string(id) + " names no image");
      frames.push_back({std::move(image->region), PackDefinitions::frameTimeOf(f), image->offsetX, image->offsetY});
    }
    // Reached only once the whole frame list is built, so the sink never sees a sprite cut short
    // by a bad frame.
    sink(si, FrameSequence(std::move(frames)), light);
  }
}

}  // namespace velmar

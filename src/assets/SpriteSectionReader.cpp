#include "assets/SpriteSectionReader.h"

#include <string>
#include <vector>

#include "assets/PackDefinitionError.h"

namespace velmar {

void SpriteSectionReader::read(const fw::XmlElement& section, const std::map<int, SpriteFrame>& images,
                               bool readLight, const Sink& sink) {
  for (const fw::XmlElement* x : section.getChildrenByName("x")) {
    int si = PackDefinitions::requiredInt(*x, "si");
    PackDefinitions::Light light;
    if (readLight) light = PackDefinitions::readLight(*x);
    const fw::XmlElement* a = x->getChildByName("a");
    if (a == nullptr) throw PackDefinitionError("Sprite si=" + std::to_string(si) + " has no \"a\"");
    std::vector<fw::TextureRegion> frames;
    std::vector<float> times;
    std::vector<int> offsetX, offsetY;
    for (const fw::XmlElement* f : a->getChildrenByName("f")) {
      int id = PackDefinitions::requiredInt(*f, "id");
      auto entry = images.find(id);
      if (entry == images.end()) throw PackDefinitionError("Frame id " + std::to_string(id) + " names no image");
      frames.push_back(entry->second.region);
      times.push_back(PackDefinitions::frameTimeOf(*f));
      offsetX.push_back(entry->second.offsetX);
      offsetY.push_back(entry->second.offsetY);
    }
    sink(si, FrameSequence(std::move(frames), std::move(times), std::move(offsetX), std::move(offsetY)), light);
  }
}

}  // namespace velmar

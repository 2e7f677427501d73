#pragma once

#include <functional>

#include "assets/FrameSequence.h"
#include "assets/PackDefinitions.h"
#include "assets/SheetImages.h"
#include "framework/core/XmlNode.h"

namespace velmar {

// Reads the "x" sprites of a section whose every frame has a time: the
// first "a" is required, each of its "f" names an image of the file
// (one that names none fails the file). Each sprite is handed over as soon
// as it is read, so the sprites before a failure stay.
class SpriteSectionReader {
 public:
  using Sink = std::function<void(int si, FrameSequence frames, const PackDefinitions::Light& light)>;

  static void read(const fw::XmlNode& section, const SheetImages& images, bool readLight, const Sink& sink);
};

}  // namespace velmar

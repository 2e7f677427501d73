#pragma once

#include <functional>
#include <optional>
#include <string>

#include "assets/FrameSequence.h"
#include "assets/PackDefinitionSet.h"
#include "assets/PackDefinitions.h"
#include "assets/PackDocument.h"
#include "assets/SheetImages.h"
#include "framework/core/FileHandle.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

// Reads one sprite section of every definition file together with the
// sheets the file names: a file without the section is passed over; one
// that fails (no "packid", a sheet missing, broken or badly cut, a bad
// sprite) is logged under the loader's tag as "Erro ao parsear <path>",
// keeps the sprites read before the failure, and the rest still load.
// Render thread only.
class SheetSectionReader {
 public:
  // The sheet a "file" value of pack packNumber names below base.
  using FindSheet = const std::optional<fw::FileHandle>& (*)(PackDefinitionSet& definitions, const std::string& base,
                                                             const std::string& file, int packNumber);
  // The asset-manager key a found sheet is loaded under.
  using SheetKey = std::string (*)(const fw::FileHandle& file);
  // Each sprite as it is read, under its identifier.
  using Sink = std::function<void(int spriteId, FrameSequence frames, const PackDefinitions::Light& light)>;

  struct Section {
    const char* tag;
    // The section element below the root.
    const char* name;
    // Whether a sprite's "light" child is read.
    bool readLight = true;
    float inset = PackDefinitions::kTexelInset;
    bool nearestClampAfterLoad = false;
    FindSheet findSheet;
    SheetKey sheetKey = &PackDefinitions::sheetKey;
  };

  SheetSectionReader(fw::AssetManager& assets, std::string baseFolder, Section section);

  const std::string& baseFolder() const { return baseFolder_; }
  void read(PackDefinitionSet& definitions, const Sink& sink);
  SheetImages loadSheets(const PackDocument& document, int packNumber, PackDefinitionSet& definitions);

 private:
  void readFile(const PackDocument& document, PackDefinitionSet& definitions, const Sink& sink);

  fw::AssetManager& assets_;
  std::string baseFolder_;
  Section section_;
};

}  // namespace velmar

#pragma once

#include <functional>
#include <string>

#include "assets/PackDocument.h"
#include "assets/SheetImages.h"
#include "framework/core/FileHandle.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

// Reads the "images" of a definition file: every sheet is resolved and
// queued, the asset manager loads them in one blocking step, then each
// "t" entry is checked (a bad one fails the file) and cut when a sprite
// asks for it. Sheets already loaded under the same key are reused.
class SheetReader {
 public:
  static constexpr size_t kMaxFileName = 4096;

  // A sheet that was found: its asset-manager key, its file, and the
  // factor its entries' offsets (and, when asked, rectangles) are scaled by.
  struct Sheet {
    std::string key;
    fw::FileHandle file;
    float scale = 1.0f;
  };

  struct Options {
    // Finds the sheet named by a "file" value; throws when there is none.
    std::function<Sheet(const std::string& file)> resolve;
    float inset = 0.1f;
    // Positions and sizes are multiplied by the sheet's scale as well.
    bool scaleRectangles = false;
    // Nearest filtering and clamp-to-edge set on the loaded texture.
    bool nearestClampAfterLoad = false;
    fw::TextureParameters parameters;
    // Called for each sheet that was not loaded yet, after queueing it.
    std::function<void(const Sheet&)> onQueued;
  };

  // The file's images by entry id. A root without "images" gives none.
  static SheetImages read(fw::AssetManager& assets, const PackDocument& document, const Options& options);
};

}  // namespace velmar

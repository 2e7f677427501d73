#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>

#include "assets/AuraDef.h"
#include "assets/PackDefinitionSet.h"
#include "framework/core/XmlNode.h"

namespace velmar {

// Reads the auras of "46.xml" in the folder of pack 46 and loads each
// aura's texture the first time it is asked for; auras naming the same file
// share one decoded texture. A new loader reads the files anew, so a reload
// picks up a changed image. Render thread only.
class AuraLoader {
 public:
  static constexpr const char* kTag = "AuraLoader";

  explicit AuraLoader(const std::string& baseFolder);

  // Failures of the file reach the caller; auras read before stay.
  void load();
  // Takes the file from a set shared with the other loaders of one load.
  void load(PackDefinitionSet& definitions);
  // The aura with its texture loaded, or nullptr when there is none or its
  // texture failed to load.
  AuraDef* getAura(int id);
  const std::map<int, AuraDef>& auras() const { return auraDefs_; }
  const std::string& folder() const { return folder_; }

  // The frames of every child `name` ("p", "s" and "o" pairs), in order;
  // the spell effects share the format.
  static void readFrames(const fw::XmlNode& parent, const char* name, AuraFrameSet& set);
  // One region per frame, in texels from the texture's top-left.
  static void cutFrames(const std::shared_ptr<fw::Texture>& texture, AuraFrameSet& set);

 private:
  // The image at path, decoded on first use; what failed fails again the same way.
  std::shared_ptr<fw::Texture> texture(const std::string& path);

  struct Decoded {
    std::shared_ptr<fw::Texture> texture;
    std::exception_ptr failure;
  };

  std::string folder_;
  std::map<int, AuraDef> auraDefs_;
  std::map<std::string, Decoded> textures_;
};

}  // namespace velmar

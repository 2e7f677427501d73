#pragma once

#include <map>
#include <string>

#include "assets/AuraDef.h"
#include "assets/PackDefinitionSet.h"
#include "framework/core/XmlNode.h"

namespace velmar {

// Reads the auras of "46.xml" in the folder of pack 46 and loads each
// aura's texture the first time it is asked for. Render thread only.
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
  std::string folder_;
  std::map<int, AuraDef> auraDefs_;
};

}  // namespace velmar

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screens/ResolutionPreset.h"
#include "ui/MenuEntry.h"

namespace velmar {

class FrontEndHost;

// The options menu's "Resolution": opens the resolution menu for its presets.
class ResolutionMenuEntry : public MenuEntry {
 public:
  ResolutionMenuEntry(FrontEndHost& host, std::vector<ResolutionPreset> presets);

  const std::string& getLabel() const override { return label_; }
  // A new task each time it is asked for.
  const std::function<void()>& getAction() const override;
  const std::vector<ResolutionPreset>& getPresets() const { return presets_; }

  void openResolutionMenu() const;

 private:
  FrontEndHost& host_;
  std::vector<ResolutionPreset> presets_;
  std::string label_ = "Resolution";
  mutable std::function<void()> action_;
};

}  // namespace velmar

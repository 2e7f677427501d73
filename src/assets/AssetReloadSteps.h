#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetKind.h"
#include "assets/PackDefinitionSet.h"

namespace fw {
class AssetManager;
}

namespace velmar {

class ClientSettings;

// What a reload action is given: the asset manager, the absolute path of
// the local "VELMAR" folder, the settings and the definition files of that
// folder, each parsed once for all the loaders of the reload.
struct ReloadContext {
  std::shared_ptr<fw::AssetManager> manager;
  std::string baseFolder;
  ClientSettings& settings;
  mutable std::shared_ptr<PackDefinitionSet> definitions;

  // The shared set; one of its own for a context made without it.
  PackDefinitionSet& definitionSet() const;
};

// The actions that rebuild each asset kind, in order, each with the text
// logged when it fails. Each action is guarded on its own by the reload.
// An action may be empty: a part of the client that does not exist yet.
class AssetReloadSteps {
 public:
  using Action = std::function<void(const ReloadContext&)>;
  struct Step {
    std::string failureMessage;
    Action action;
  };

  // The standard steps of every kind.
  AssetReloadSteps();

  const std::vector<Step>& steps(AssetKind kind) const;
  // Replaces the action whose failure message is `failureMessage`; false
  // when the kind has no such step.
  bool setAction(AssetKind kind, const std::string& failureMessage, Action action);

 private:
  std::map<AssetKind, std::vector<Step>> steps_;
};

}  // namespace velmar

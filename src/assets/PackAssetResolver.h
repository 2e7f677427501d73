#pragma once

#include <string>

#include "framework/core/FileHandle.h"

namespace velmar {

// The file resolver of the asset manager: internal files first, then the
// data folder. An absolute name outside the data folder, or one with "..",
// resolves to a missing internal file, so the asset manager reports it.
class PackAssetResolver {
 public:
  fw::FileHandle resolve(const std::string& fileName) const;
};

}  // namespace velmar

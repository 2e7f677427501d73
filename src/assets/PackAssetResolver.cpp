/*
 * Turns an asset name into a file handle by checking the normalized text before it asks any file
 * system. Refused names still yield a handle, never an exception from this code.
 */
#include "assets/PackAssetResolver.h"

#include "assets/PackFileAccess.h"
#include "assets/PackFileResolver.h"
#include "framework/core/Application.h"
#include "framework/core/TextUtil.h"

namespace velmar {

fw::FileHandle PackAssetResolver::resolve(const std::string& fileName) const {
  const fw::Files& files = fw::Application::current().getFiles();
  std::string name = PackFileResolver::normalizePath(fileName);
  bool hostile = name.find('\0') != std::string::npos;
  for (const auto& part : fw::TextUtil::split(name, '/')) {
    if (part == "..") hostile = true;
  }
  // The length alone goes into the path, so no part of a refused name reaches it.
  if (hostile) return files.internal("missing/" + std::to_string(name.size()));
  if (PackFileResolver::isAbsolutePath(name)) {
    if (!PackFileAccess::isContainedInDataFolder(name)) return files.internal("missing/" + std::to_string(name.size()));
    return PackFileAccess::open(name);
  }
  fw::FileHandle internal = files.internal(name);
  if (internal.exists()) return internal;
  fw::FileHandle local = PackFileAccess::open(name);
  if (local.exists()) return local;
  // Neither place has the file, so the caller gets the internal handle and meets the failure
  // there.
  return internal;
}

}  // namespace velmar

/*
 * Opens files so that those under the data folder are read through the pack filter, and answers
 * whether a path lies in that folder. The relative path is cut from the text alone and decides
 * about wrapping, while containment also refuses ".." and has PackStore look for links on the
 * disk.
 */
#include "assets/PackFileAccess.h"

#include "assets/EncryptedPackFileHandle.h"
#include "assets/PackCrypto.h"
#include "assets/PackStore.h"
#include "framework/core/Application.h"
#include "framework/core/TextUtil.h"

namespace velmar {

fw::FileHandle PackFileAccess::open(const std::string& absolutePath) {
  return wrap(fw::FileHandle(absolutePath, fw::FileType::Absolute, {}));
}

fw::FileHandle PackFileAccess::wrap(const fw::FileHandle& handle) {
  // A handle that already carries the filter goes back as it is, so wrapping twice adds no second
  // layer.
  if (EncryptedPackFileHandle::of(handle) != nullptr) return handle;
  std::optional<std::string> relative = packRelativePath(handle.path());
  if (!relative || isAudioFile(*relative)) return handle;
  std::optional<std::string> packPath;
  if (PackCrypto::isEnciphered(*relative)) packPath = *relative;
  return EncryptedPackFileHandle::create(handle, std::move(packPath));
}

std::optional<std::string> PackFileAccess::packRelativePath(const std::string& path) {
  std::string p = path;
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  while (p.size() >= 2 && p.back() == '/') p.pop_back();
  // The last marker counts: "C:\a\VELMAR\pack1\b.png" gives "pack1/b.png", and a second VELMAR
  // further down would win over the first.
  const std::string marker = "/VELMAR/";
  auto at = p.rfind(marker);
  if (at != std::string::npos) return p.substr(at + marker.size());
  if (p == "VELMAR" || p.ends_with("/VELMAR")) return std::string();
  if (p.starts_with("VELMAR/")) return p.substr(7);
  return std::nullopt;
}

bool PackFileAccess::isAudioFile(const std::string& path) {
  std::string lower = fw::TextUtil::toLowerAscii(path);
  return lower.ends_with(".wav") || lower.ends_with(".ogg") || lower.ends_with(".mp3");
}

std::filesystem::path PackFileAccess::dataFolder() {
  return PackStore::dataFolderUnder(fw::Application::current().getFiles().localRoot());
}

bool PackFileAccess::isContainedInDataFolder(const std::string& absolutePath) {
  return isContainedInDataFolder(absolutePath, &PackStore::linkStatusOnDisk);
}

bool PackFileAccess::isContainedInDataFolder(const std::string& absolutePath, const PackStore::LinkStatus& linkStatus) {
  if (absolutePath.find('\0') != std::string::npos) return false;
  std::string p = absolutePath;
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  std::filesystem::path path(p);
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  // The data folder is found through the current application; without one nothing counts as
  // contained.
  if (!fw::Application::hasCurrent()) return false;
  return PackStore(dataFolder()).isInsideDataFolder(path, linkStatus);
}

}  // namespace velmar

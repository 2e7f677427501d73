/*
 * Manages the folder that holds the packs and the table of their versions: where a pack lives,
 * whether it is current, and how paths below the folder are made, measured and removed. A pack is
 * current when its folder, marker, total size and stored version all agree. Containment is decided
 * by comparing path parts and then walking down from the data folder, refusing a link at any
 * level. Stored versions are answered from the table in memory, so it has to be loaded before they
 * are asked for.
 */
#include "assets/PackStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "framework/core/AtomicFileWriter.h"
#include "framework/core/Log.h"
#include "framework/core/Numbers.h"

namespace velmar {

namespace fs = std::filesystem;

namespace {

const char* kTag = "LoginClient";

std::vector<fs::path> components(const fs::path& p) {
  std::vector<fs::path> out;
  for (const auto& part : p) {
    if (part.empty()) continue;
    out.push_back(part);
  }
  return out;
}

bool isDriveAbsolute(std::string_view text) {
  return text.size() >= 2 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
         text[1] == ':';
}

std::string dateLine() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[64];
  size_t n = std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Z %Y", &local);
  return std::string(buffer, n);
}

// Links are neither counted nor entered, and whatever cannot be read adds nothing instead of
// failing. With visibleOnly, files whose names begin with a dot are left out, but folders with
// such names are still entered: "a" of 100 bytes, ".b" of 20 and ".c/d" of 5 make 125, or 105
// visible.
int64_t sizeOf(const fs::path& folder, bool visibleOnly) {
  std::error_code ec;
  int64_t total = 0;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& entry = it->path();
    auto status = fs::symlink_status(entry, ec);
    if (ec) continue;
    if (fs::is_directory(status)) {
      total += sizeOf(entry, visibleOnly);
    } else if (fs::is_regular_file(status)) {
      if (visibleOnly && entry.filename().string().starts_with(".")) continue;
      auto length = fs::file_size(entry, ec);
      if (!ec) total += static_cast<int64_t>(length);
    }
  }
  return total;
}

}  // namespace

PackStore::PackStore(fs::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

fs::path PackStore::dataFolderUnder(const fs::path& localRoot) { return localRoot / kFolderName; }

bool PackStore::createDataFolder() const {
  std::error_code ec;
  fs::create_directories(dataFolder_, ec);
  return fs::is_directory(dataFolder_, ec);
}

bool PackStore::loadVersions() {
  createDataFolder();
  std::error_code ec;
  fs::path file = versionsFile();
  auto status = fs::symlink_status(file, ec);
  // No file yet is a normal start: it succeeds and leaves the table as it was.
  if (!fs::exists(status)) return true;
  try {
    if (!fs::is_regular_file(status)) throw std::runtime_error("not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("read failed");
    // Assigned only after the text was read whole, so a failed read leaves the earlier versions in
    // place.
    versions_ = Properties::parse(text.str());
    return true;
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "could not read " + file.string(), e);
    return false;
  }
}

bool PackStore::saveVersions(std::error_code* reason) {
  fs::path file = versionsFile();
  try {
    if (!createDataFolder()) {
      throw fw::FileWriteError("no data folder", dataFolder_, std::make_error_code(std::errc::not_a_directory));
    }
    fw::AtomicFileWriter(calls_).write(file, versions_.toText(kVersionsComment, dateLine()));
    return true;
  } catch (const fw::FileWriteError& e) {
    if (reason) *reason = e.reason();
    fw::Log::error(kTag, "could not write " + file.string(), e);
    return false;
  }
}

std::optional<int64_t> PackStore::storedVersion(const std::string& key) const {
  auto value = versions_.get(key);
  if (!value) return std::nullopt;
  int64_t parsed = 0;
  // A value that is no number reads like a missing one, so what it belongs to counts as not
  // current.
  if (!fw::Numbers::parseLong(*value, parsed)) return std::nullopt;
  return parsed;
}

fs::path PackStore::packFolder(int number) const { return dataFolder_ / ("pack" + std::to_string(number)); }

std::optional<fs::path> PackStore::pack4Folder(std::string_view name) const {
  if (!isSafeFolderName(name)) return std::nullopt;
  return packFolder(4) / std::string(name);
}

fs::path PackStore::tempFolderFor(const fs::path& finalFolder) {
  fs::path f = finalFolder;
  // "/d/pack7/" has no file name; without dropping the slash the suffix would name a child of the
  // pack folder instead of a sibling.
  if (!f.has_filename()) f = f.parent_path();
  return fs::path(f.string() + kTempSuffix);
}

bool PackStore::isSafeFolderName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

fs::file_status PackStore::linkStatusOnDisk(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec);
}

bool PackStore::isInsideDataFolder(const fs::path& path) const { return isInsideDataFolder(path, &linkStatusOnDisk); }

// Compares part by part, so "/d/data2" is not inside "/d/data" as a text prefix test would have
// it. The data folder itself counts as inside.
bool PackStore::isInsideDataFolder(const fs::path& path, const LinkStatus& linkStatus) const {
  auto root = components(dataFolder_.lexically_normal());
  auto target = components(path.lexically_normal());
  if (target.size() < root.size()) return false;
  for (size_t i = 0; i < root.size(); ++i) {
    if (target[i] != root[i]) return false;
  }
  fs::path walk = dataFolder_;
  for (size_t i = root.size(); i < target.size(); ++i) {
    if (target[i] == "..") return false;
    walk /= target[i];
    auto status = linkStatus(walk);
    if (fs::is_symlink(status)) return false;
    // Below a missing level there is nothing that could be a link, so paths still to be created
    // pass.
    if (!fs::exists(status)) break;
  }
  return true;
}

// Turns a relative name into a path below base, or none. "img\./a.png" on "/d/pack7" gives
// "/d/pack7/img/a.png"; any ".." is refused, even in "a/../b", and so is a name that leaves no
// parts, such as "./", since it would mean base itself.
std::optional<fs::path> PackStore::containedPath(const fs::path& base, std::string_view relative) const {
  if (relative.find('\0') != std::string_view::npos) return std::nullopt;
  std::string text(relative);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  // Joining an absolute path with / would replace base altogether.
  if (text.empty() || text.front() == '/' || isDriveAbsolute(text)) return std::nullopt;
  // Measured on the text as sent, before any path is built from its parts.
  if (!fitsFileSystem(base / text)) return std::nullopt;
  fs::path result = base;
  size_t parts = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    result /= part;
    ++parts;
  }
  if (parts == 0) return std::nullopt;
  if (!isInsideDataFolder(base) || !isInsideDataFolder(result)) return std::nullopt;
  return result;
}

bool PackStore::fitsFileSystem(const fs::path& path) const {
  // Asked of the data folder's own file system; the usual limits when it
  // does not answer (not made yet).
  long pathMax = ::pathconf(dataFolder_.c_str(), _PC_PATH_MAX);
  long nameMax = ::pathconf(dataFolder_.c_str(), _PC_NAME_MAX);
  if (pathMax <= 0) pathMax = PATH_MAX;
  if (nameMax <= 0) nameMax = NAME_MAX;
  const std::string& text = path.native();
  // PATH_MAX counts the terminating NUL.
  if (text.size() >= static_cast<size_t>(pathMax)) return false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    // The name limit does not count the NUL, so a name of exactly that length fits: with 255, a
    // name of 256 bytes is refused.
    if (end - start > static_cast<size_t>(nameMax)) return false;
    start = end + 1;
  }
  return true;
}

// The reason is filled only where the system or a plain file stands in the way; a path that is too
// long, lies outside or meets a link returns false and leaves it untouched.
bool PackStore::makeFolders(const fs::path& folder, std::error_code* reason) const {
  // Refused before the disk is touched: thousands of levels would otherwise
  // be made one by one until the system refuses the path.
  if (!fitsFileSystem(folder)) return false;
  if (!isInsideDataFolder(folder)) return false;
  auto fail = [reason](std::error_code ec) {
    if (reason) *reason = ec;
    return false;
  };
  std::error_code ec;
  fs::create_directories(dataFolder_, ec);
  if (!fs::is_directory(dataFolder_)) return fail(ec ? ec : std::make_error_code(std::errc::not_a_directory));
  auto root = components(dataFolder_.lexically_normal());
  auto target = components(folder.lexically_normal());
  fs::path walk = dataFolder_;
  // One level at a time, because create_directories would go through a link halfway down.
  for (size_t i = root.size(); i < target.size(); ++i) {
    walk /= target[i];
    auto status = fs::symlink_status(walk, ec);
    if (!fs::exists(status)) {
      if (!fs::create_directory(walk, ec) && ec) return fail(ec);
      status = fs::symlink_status(walk, ec);
    }
    if (fs::is_symlink(status)) return false;
    // A plain file where a folder belongs: nothing can be stored below it.
    if (!fs::is_directory(status)) return fail(std::make_error_code(std::errc::not_a_directory));
  }
  return true;
}

void PackStore::deleteRecursively(const fs::path& path) {
  if (path.empty()) return;
  std::error_code ec;
  auto status = fs::symlink_status(path, ec);
  if (ec || !fs::exists(status)) return;
  // A link to a folder does not count as a folder here, so the link goes and its target stays.
  if (fs::is_directory(status)) {
    // Collected first, so that nothing is removed from a folder while it is being listed.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      entries.push_back(it->path());
    }
    for (const auto& entry : entries) deleteRecursively(entry);
  }
  fs::remove(path, ec);
}

int64_t PackStore::sizeOfAllFiles(const fs::path& folder) { return sizeOf(folder, false); }

int64_t PackStore::sizeOfVisibleFiles(const fs::path& folder) { return sizeOf(folder, true); }

bool PackStore::isRealFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(path, ec));
}

bool PackStore::hasMarker(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(folder / kMarker, ec));
}

// Pack 7 at version 3 and size 1000 is current when pack7 is a real folder with its marker, its
// files add up to 1000 bytes and the key "pack7" holds 3. Pack 4 is measured in the sub-folder the
// table names, but its version is still kept under "pack4".
bool PackStore::isPackCurrent(int number, int64_t version, int64_t size) const {
  fs::path folder = packFolder(number);
  if (number == 4) {
    auto name = versions_.get(kPack4FolderKey);
    if (!name) return false;
    auto sub = pack4Folder(*name);
    if (!sub) return false;
    folder = *sub;
  }
  if (!isRealFolder(folder) || !isInsideDataFolder(folder) || !hasMarker(folder)) return false;
  if (sizeOfAllFiles(folder) != size) return false;
  auto stored = storedVersion("pack" + std::to_string(number));
  return stored && *stored == version;
}

// The dictionaries share pack 3's folder, so size is compared with the whole folder and only the
// version is per id. No marker is asked for.
bool PackStore::isDictionaryCurrent(int id, int64_t version, int64_t size) const {
  fs::path folder = packFolder(3);
  if (!isRealFolder(folder) || sizeOfAllFiles(folder) != size) return false;
  auto stored = storedVersion("dict" + std::to_string(id));
  return stored && *stored == version;
}

bool PackStore::isFolderCurrent(const std::string& name, int64_t size) const {
  fs::path folder = dataFolder_ / name;
  return isRealFolder(folder) && sizeOfAllFiles(folder) == size;
}

// Sounds also share one folder: size is that of all of pack5, while the version belongs to the
// name.
bool PackStore::isSoundCurrent(const std::string& name, int64_t version, int64_t size) const {
  if (!isFolderCurrent("pack5", size)) return false;
  auto stored = storedVersion("sound" + name);
  return stored && *stored == version;
}

void PackStore::rename(const fs::path& from, const fs::path& to) const {
  if (renamer_) {
    renamer_(from, to);
    return;
  }
  fs::rename(from, to);
}

// The marker is an empty file, so it adds nothing to the size that isPackCurrent compares. A link
// at its name makes the open fail, and a failed close counts as a failed marker.
bool PackStore::writeMarker(const fs::path& folder) {
  int fd = ::open((folder / kMarker).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

}  // namespace velmar

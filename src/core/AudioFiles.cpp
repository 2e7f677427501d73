/*
 * Turns a name taken from data into an existing audio file: the name is checked first, then tried
 * with the extensions in the order given, and the result is empty when the check fails or no file
 * matches.
 */
#include "core/AudioFiles.h"

#include "framework/core/Application.h"

namespace velmar {

fw::FileHandle AudioFiles::file(const std::string& path) {
  if (fw::Application::hasCurrent()) return fw::Application::current().getFiles().absolute(path);
  return fw::FileHandle(path, fw::FileType::Absolute, {});
}

bool AudioFiles::isSafeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  if (name.front() == '/' || name.front() == '\\') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    // Only a whole segment counts: "a/../b" is refused, while "a..b" passes. Both slashes separate
    // segments on every platform.
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::optional<fw::FileHandle> AudioFiles::findFirst(const std::string& folder, const std::string& name,
                                                    std::initializer_list<const char*> extensions) {
  if (!isSafeName(name)) return std::nullopt;
  for (const char* extension : extensions) {
    auto candidate = file(folder + name + extension);
    if (candidate.exists() && !candidate.isDirectory()) return candidate;
  }
  return std::nullopt;
}

}  // namespace velmar

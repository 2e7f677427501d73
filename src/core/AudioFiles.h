#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "framework/core/FileHandle.h"

namespace velmar {

// File look-up for the sound players. The audio folder is a path prefix that
// ends with a separator; names come from downloaded descriptions.
class AudioFiles {
 public:
  static fw::FileHandle file(const std::string& path);
  // A name that stays inside the audio folder: not empty, not rooted, no
  // ".." segment, no NUL.
  static bool isSafeName(const std::string& name);
  // folder + name + the first extension whose file exists.
  static std::optional<fw::FileHandle> findFirst(const std::string& folder, const std::string& name,
                                                 std::initializer_list<const char*> extensions);
};

}  // namespace velmar

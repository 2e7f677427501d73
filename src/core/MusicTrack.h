#pragma once

#include <string>

#include "core/RandomRange.h"

namespace velmar {

// One track described in "music.xml".
struct MusicTrack {
  int id = 0;
  std::string file;  // without extension
  RandomRange volume;
  float fadeInSeconds = 0;
  bool loop = false;
};

}  // namespace velmar

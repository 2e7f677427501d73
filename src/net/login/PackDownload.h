#pragma once

#include <cstdint>
#include <string>

#include "net/login/PackType.h"

namespace velmar {

// One queued download of the pack list. The version and name are kept so
// that the dictionary and sound keys are written only once it completed.
struct PackDownload {
  PackType type = PackType::GRAPHICS;
  int number = 0;    // pack number, dictionary id or map number; 0 for sound
  int tileSize = 0;  // graphics only
  int version = 0;   // as the pack list gave it
  std::string name;  // sound pack name
  int64_t size = 0;
};

}  // namespace velmar

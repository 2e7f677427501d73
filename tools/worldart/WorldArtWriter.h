#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace velmar::worldart {

// Writes the local world's content into a data folder: the graphics pack
// (its definition file and sheets) and the aura file, in the formats the
// client's loaders read, every tile exactly the client's tile size. The same
// bytes every time; "content.version" holds a number that changes with them.
class WorldArtWriter {
 public:
  struct Written {
    // Section name -> the sprite ids defined there.
    std::map<std::string, std::set<int>> ids;
    int version = 0;
  };

  static Written write(const std::filesystem::path& dataFolder);
  static constexpr const char* kVersionFile = "content.version";
};

}  // namespace velmar::worldart

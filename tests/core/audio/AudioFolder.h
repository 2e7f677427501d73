#pragma once

#include <string>

#include "TempDir.h"
#include "audio/SoundFixtures.h"

namespace velmar::test {

// A throw-away audio folder: description files and tiny sound files.
class AudioFolder {
 public:
  // The folder as the players take it: a prefix ending with a separator.
  std::string prefix() const { return dir_.path().string() + "/"; }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

  void text(const std::string& name, const std::string& content) const {
    SoundFixtures::write(dir_.path() / name, std::vector<uint8_t>(content.begin(), content.end()));
  }
  // Content is irrelevant to the fake device; a few bytes of tone.
  void sound(const std::string& name) const { SoundFixtures::write(dir_.path() / name, SoundFixtures::wav(0.01)); }
  void sounds(std::initializer_list<const char*> names) const {
    for (const char* name : names) sound(name);
  }

 private:
  TempDir dir_{"velmar-sounds"};
};

}  // namespace velmar::test

#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WaitUntil.h"

namespace velmar::test {

// Points SDL's "disk" audio driver at a file for the life of the object:
// every mixed sample lands in it as 16-bit stereo. Set before the device
// opens.
class DiskCapture {
 public:
  explicit DiskCapture(std::filesystem::path file) : file_(std::move(file)) {
    previousDriver_ = get("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  ~DiskCapture() {
    if (previousDriver_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", previousDriver_.c_str(), 1);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }

  uintmax_t size() const {
    std::error_code error;
    auto bytes = std::filesystem::file_size(file_, error);
    return error ? 0 : bytes;
  }

  // The largest sample magnitude between two byte offsets; channel 0 is
  // left, 1 right, -1 both.
  int peak(uintmax_t from, uintmax_t to, int channel = -1) const {
    std::ifstream in(file_, std::ios::binary);
    from &= ~uintmax_t{3};
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<char> bytes(static_cast<size_t>(to > from ? to - from : 0));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    int peak = 0;
    for (size_t i = 0; i + 1 < static_cast<size_t>(in.gcount()); i += 2) {
      if (channel >= 0 && static_cast<int>((i / 2) % 2) != channel) continue;
      auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
  }

  // Lets the mix run on past any buffer mixed before this call, then returns
  // the peak of what follows.
  int settledPeak(int channel = -1) const;

 private:
  static std::string get(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
  }

  std::filesystem::path file_;
  std::string previousDriver_;
};

inline int DiskCapture::settledPeak(int channel) const {
  // The driver writes far faster than real time; 256 KiB is many buffers.
  auto marked = size();
  if (!waitUntil([&] { return size() > marked + 256 * 1024; })) return -1;
  auto settled = size();
  if (!waitUntil([&] { return size() > settled + 256 * 1024; })) return -1;
  return peak(settled, size(), channel);
}

}  // namespace velmar::test

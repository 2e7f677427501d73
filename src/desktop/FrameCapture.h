#pragma once

#include <string>

namespace velmar::desktop {

// Reads the current back buffer and writes it as a PNG, top row first.
class FrameCapture {
 public:
  static void writePng(int width, int height, const std::string& path);
};

}  // namespace velmar::desktop

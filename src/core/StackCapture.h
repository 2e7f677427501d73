#pragma once

#include <string>
#include <vector>

namespace velmar {

// The call stack of the calling thread as text lines, one per frame:
// "\tat function (module+0xoffset)". C++ failures carry no stack of their
// own, so a crash report shows the stack of the thread that reports it.
// Without any frame to be had, the one line says so.
class StackCapture {
 public:
  static constexpr int kMaxFrames = 64;
  // skip: innermost frames to leave out besides this function's own.
  static std::vector<std::string> currentFrames(int skip = 0);
};

}  // namespace velmar

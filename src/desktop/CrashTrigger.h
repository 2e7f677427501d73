#pragma once

#include "core/ClientLauncher.h"

namespace velmar::desktop {

// Test builds only (VELMAR_TEST_HOOKS): when VELMAR_TEST_CRASH_AFTER_FRAMES
// holds a frame count, the first screen fails in its render after that many
// frames, so that tests can watch a real crash of the program.
class CrashTrigger {
 public:
  static constexpr const char* kEnvFrames = "VELMAR_TEST_CRASH_AFTER_FRAMES";
  static ClientLauncher::Platform apply(ClientLauncher::Platform platform);
};

}  // namespace velmar::desktop

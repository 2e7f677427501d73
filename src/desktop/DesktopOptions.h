#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmar::desktop {

// What the desktop program was asked to do on its command line.
struct DesktopOptions {
  bool showHelp = false;
  std::string host;            // login host override, empty for the setting
  int port = 0;                // login port override, 0 for the setting
  std::string dataDir;         // local data root override
  std::string assetsDir;       // internal files override
  int frames = 0;              // stop after this many frames (0: run until closed)
  std::string screenshot;      // PNG written after the last frame
  bool hidden = false;
  std::string error;           // set when the arguments could not be read

  static DesktopOptions parse(const std::vector<std::string>& arguments);
  static std::string usage();
};

}  // namespace velmar::desktop

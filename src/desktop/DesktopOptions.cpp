/*
 * Turns the command line into a DesktopOptions value in one pass from left to right, stopping at
 * the first problem and leaving its message in error. Callers check error before they use the
 * other fields, since a failed parse still returns what was read up to then. When an option is
 * repeated, the last one wins.
 */
#include "desktop/DesktopOptions.h"

#include "framework/core/Numbers.h"

namespace velmar::desktop {

DesktopOptions DesktopOptions::parse(const std::vector<std::string>& arguments) {
  DesktopOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // Takes the next argument by advancing the loop's own i, so the loop does not go on to read
    // the value as an option.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= arguments.size()) {
        options.error = std::string(name) + " needs a value";
        return {};
      }
      return arguments[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.showHelp = true;
    } else if (arg == "--host") {
      options.host = value("--host");
    } else if (arg == "--port") {
      std::string text = value("--port");
      int32_t n = 0;
      // Testing error first lets a missing value keep its own message. 0 is refused because a port
      // of 0 stands for "not given".
      if (options.error.empty() && (!fw::Numbers::parseInt(text, n) || n < 1 || n > 65535)) {
        options.error = "--port needs a port number from 1 to 65535";
      }
      options.port = n;
    } else if (arg == "--data-dir") {
      options.dataDir = value("--data-dir");
    } else if (arg == "--assets-dir") {
      options.assetsDir = value("--assets-dir");
    } else if (arg == "--screenshot") {
      options.screenshot = value("--screenshot");
    } else if (arg == "--hidden") {
      options.hidden = true;
    } else if (arg == "--frames") {
      std::string text = value("--frames");
      int32_t n = 0;
      // Unlike the port, 0 is accepted here and means the same as leaving the option out.
      if (options.error.empty() && (!fw::Numbers::parseInt(text, n) || n < 0)) {
        options.error = "--frames needs a whole number";
      }
      options.frames = n;
    } else {
      options.error = "unknown option: " + arg;
    }
    if (!options.error.empty()) break;
  }
  return options;
}

std::string DesktopOptions::usage() {
  return "Usage: velmar [options]\n"
         "\n"
         "Options:\n"
         "  --host ADDRESS      log in to this login server instead of the configured one\n"
         "  --port N            the login server's port (default 9090)\n"
         "  --data-dir DIR      keep settings, packs and reports in DIR\n"
         "                      (default: $XDG_DATA_HOME/velmar or ~/.local/share/velmar)\n"
         "  --assets-dir DIR    read the shipped files from DIR (default: assets/ beside the program)\n"
         "  --frames N          quit after N frames\n"
         "  --screenshot FILE   write the last frame to FILE as PNG (with --frames)\n"
         "  --hidden            keep the window hidden\n"
         "  -h, --help          show this text\n";
}

}  // namespace velmar::desktop

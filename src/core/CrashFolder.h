#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace velmar {

// Where crash reports and desync logs are kept: "crashes" in local storage
// on Android, otherwise under the platform's per-user data folder
// (Application Support on macOS, LOCALAPPDATA on Windows, XDG_DATA_HOME or
// ~/.local/share elsewhere, iOS included: there the home is the app's own).
class CrashFolder {
 public:
  struct Inputs {
    bool android = false;
    std::filesystem::path localStorage;  // used on Android only
    std::string home = ".";
    std::string osName;
    std::function<std::optional<std::string>(const std::string&)> env;
  };

  static std::filesystem::path resolve(const Inputs& inputs);
  // For the running process and framework application.
  static std::filesystem::path path();
  // The operating system's name as the platform reports it ("Linux", ...).
  static std::string osName();
};

}  // namespace velmar

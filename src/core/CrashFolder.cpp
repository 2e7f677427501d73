/*
 * Works out the crash folder in two steps: path() collects the inputs from the running process and
 * resolve() turns them into a path. resolve() reads no global state besides the current directory,
 * so other inputs can be tried without touching the environment. Neither creates the folder.
 */
#include "core/CrashFolder.h"

#include <cstdlib>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "framework/core/Application.h"
#include "framework/core/TextUtil.h"

namespace velmar {

std::string CrashFolder::osName() {
#if defined(__APPLE__)
#if TARGET_OS_IPHONE
  return "iOS";
#else
  return "Mac OS X";
#endif
#elif defined(_WIN32)
  return "Windows";
#elif defined(__ANDROID__)
  return "Linux";
#elif defined(__linux__)
  return "Linux";
#else
  return "";
#endif
}

std::filesystem::path CrashFolder::resolve(const Inputs& in) {
  if (in.android) return (in.localStorage / "crashes").lexically_normal();
  auto env = [&](const std::string& name) -> std::string {
    if (!in.env) return {};
    std::optional<std::string> v = in.env(name);
    return v ? *v : std::string();
  };
  std::string home = in.home.empty() ? std::string(".") : in.home;
  std::string os = fw::TextUtil::toLowerAscii(in.osName);
  std::string base;
  // Tested before "win", because "darwin" contains those letters too. "iOS" and "Linux" match
  // neither test and take the XDG branch.
  if (os.find("mac") != std::string::npos || os.find("darwin") != std::string::npos) {
    base = home + "/Library/Application Support/VelMar";
  } else if (os.find("win") != std::string::npos) {
    std::string root = env("LOCALAPPDATA");
    if (root.empty()) root = env("APPDATA");
    base = root.empty() ? home + "/AppData/Local/VelMar" : root + "/VelMar";
  } else {
    std::string xdg = env("XDG_DATA_HOME");
    base = xdg.empty() ? home + "/.local/share/VelMar" : xdg + "/VelMar";
  }
  // A home of "." becomes absolute here, against the current directory.
  return std::filesystem::absolute(std::filesystem::path(base + "/crashes")).lexically_normal();
}

std::filesystem::path CrashFolder::path() {
  Inputs in;
  try {
    if (fw::Application::hasCurrent() && fw::Application::current().getType() == fw::ApplicationType::Android) {
      in.android = true;
      in.localStorage = fw::Application::current().getFiles().localRoot();
    }
  } catch (...) {
    // Reached when the application lookup or localRoot() throws; clearing the flag sends resolve()
    // to the home-based rules instead of an empty localStorage.
    in.android = false;
  }
  const char* home = std::getenv("HOME");
  in.home = home != nullptr && *home != '\0' ? home : ".";
  in.osName = osName();
  in.env = [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  };
  return resolve(in);
}

}  // namespace velmar

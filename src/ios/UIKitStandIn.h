#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmar::ios {

// A small stand-in for the iOS calls the launcher makes, so that the launcher
// builds and runs on this machine. On a device these are the system's.
class UIKitStandIn {
 public:
  // Runs the application main loop with the delegate made by the factory;
  // returns when the loop ends. No principal class.
  static int applicationMain(int argc, char** argv, const std::function<void()>& runDelegate);

  // The device's vendor identifier, when it has one.
  static std::optional<std::string> identifierForVendor();
  static void setIdentifierForVendor(std::optional<std::string> identifier);
  // Makes identifierForVendor fail (throws).
  static void setIdentifierForVendorFails(bool fails);

  static std::string environmentVariable(const std::string& name);
  // Overrides the process environment for one variable (tests).
  static void setEnvironmentOverride(const std::string& name, std::optional<std::string> value);

  // Counts autorelease pools currently open (tests check they are balanced).
  static int openPools();
  static void poolOpened();
  static void poolClosed();

  // The last link handed to the system browser.
  static std::string lastOpenedUrl();
  static void recordOpenedUrl(const std::string& url);

  // The keychain's generic-password items, by service and account. Fails
  // (false) while the keychain is made unavailable.
  static bool keychainAdd(const std::string& service, const std::string& account, const std::string& secret);
  static bool keychainFind(const std::string& service, const std::string& account, std::optional<std::string>& found);
  static bool keychainDelete(const std::string& service, const std::string& account);
  static void setKeychainAvailable(bool available);

  // The application bundle (read-only shipped files) and the documents
  // folder (the player's data). On this machine: assets/ beside the program
  // and a folder under the system's temporary directory, unless set.
  static std::string bundlePath();
  static void setBundlePath(const std::string& path);
  static std::string documentsPath();
  static void setDocumentsPath(const std::string& path);

  // The key window's top safe-area inset in pixels (0 without a notch) and
  // the device's machine string ("iPhone14,6", "x86_64" on a simulator);
  // empty when unknown.
  static float safeAreaInsetTop();
  static void setSafeAreaInsetTop(float pixels);
  static std::string machineString();
  static void setMachineString(const std::string& machine);

  static void reset();
};

// Scoped autorelease pool.
class AutoreleasePool {
 public:
  AutoreleasePool() { UIKitStandIn::poolOpened(); }
  ~AutoreleasePool() { UIKitStandIn::poolClosed(); }
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;
};

}  // namespace velmar::ios

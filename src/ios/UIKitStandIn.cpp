/*
 * Answers the launcher's system calls from one process-wide record in memory. Setters prepare what
 * the getters and keychain calls return, and links and pool counts are recorded for later reading.
 * Access to the record is guarded by one mutex, and results are returned as copies, so callers
 * hold nothing that a later change could alter.
 */
#include "ios/UIKitStandIn.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

namespace velmar::ios {

namespace {

struct StandInState {
  // Not recursive: a method holding it must not call another that locks, or it would deadlock.
  std::mutex mutex;
  std::optional<std::string> vendorIdentifier;
  bool vendorFails = false;
  // An entry without a value hides the process variable and reads as empty; having no entry falls
  // through to the real environment.
  std::map<std::string, std::optional<std::string>> environment;
  int pools = 0;
  std::string openedUrl;
  std::map<std::pair<std::string, std::string>, std::string> keychain;
  bool keychainAvailable = true;
  std::string bundlePath;
  std::string documentsPath;
  float safeAreaInsetTop = 0;
  std::string machine;
};

StandInState& state() {
  // Built on first use, and the language makes that initialisation thread-safe.
  static StandInState s;
  return s;
}

}  // namespace

int UIKitStandIn::applicationMain(int, char**, const std::function<void()>& runDelegate) {
  // Runs on the calling thread without the lock, so the delegate can use the other calls; an empty
  // function is skipped and the result is still 0.
  if (runDelegate) runDelegate();
  return 0;
}

std::optional<std::string> UIKitStandIn::identifierForVendor() {
  std::lock_guard lock(state().mutex);
  // The failure flag wins over a stored identifier.
  if (state().vendorFails) throw std::runtime_error("identifierForVendor unavailable");
  return state().vendorIdentifier;
}

void UIKitStandIn::setIdentifierForVendor(std::optional<std::string> identifier) {
  std::lock_guard lock(state().mutex);
  state().vendorIdentifier = std::move(identifier);
}

void UIKitStandIn::setIdentifierForVendorFails(bool fails) {
  std::lock_guard lock(state().mutex);
  state().vendorFails = fails;
}

std::string UIKitStandIn::environmentVariable(const std::string& name) {
  {
    // The inner block releases the lock before the process environment is read.
    std::lock_guard lock(state().mutex);
    auto it = state().environment.find(name);
    if (it != state().environment.end()) return it->second.value_or("");
  }
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

void UIKitStandIn::setEnvironmentOverride(const std::string& name, std::optional<std::string> value) {
  std::lock_guard lock(state().mutex);
  state().environment[name] = std::move(value);
}

int UIKitStandIn::openPools() {
  std::lock_guard lock(state().mutex);
  return state().pools;
}

void UIKitStandIn::poolOpened() {
  std::lock_guard lock(state().mutex);
  ++state().pools;
}

void UIKitStandIn::poolClosed() {
  std::lock_guard lock(state().mutex);
  --state().pools;
}

std::string UIKitStandIn::lastOpenedUrl() {
  std::lock_guard lock(state().mutex);
  return state().openedUrl;
}

void UIKitStandIn::recordOpenedUrl(const std::string& url) {
  std::lock_guard lock(state().mutex);
  state().openedUrl = url;
}

bool UIKitStandIn::keychainAdd(const std::string& service, const std::string& account, const std::string& secret) {
  std::lock_guard lock(state().mutex);
  if (!state().keychainAvailable) return false;
  // Adding again under the same service and account replaces the secret.
  state().keychain[{service, account}] = secret;
  return true;
}

bool UIKitStandIn::keychainFind(const std::string& service, const std::string& account,
                                std::optional<std::string>& found) {
  std::lock_guard lock(state().mutex);
  if (!state().keychainAvailable) return false;
  auto it = state().keychain.find({service, account});
  // The return value tells whether the keychain answered, and found whether the item exists; when
  // unavailable, found is left untouched.
  found = it == state().keychain.end() ? std::nullopt : std::optional<std::string>(it->second);
  return true;
}

bool UIKitStandIn::keychainDelete(const std::string& service, const std::string& account) {
  std::lock_guard lock(state().mutex);
  if (!state().keychainAvailable) return false;
  // Erasing a key that is absent changes nothing and still counts as success.
  state().keychain.erase({service, account});
  return true;
}

void UIKitStandIn::setKeychainAvailable(bool available) {
  std::lock_guard lock(state().mutex);
  state().keychainAvailable = available;
}

std::string UIKitStandIn::bundlePath() {
  std::lock_guard lock(state().mutex);
  // An empty path means unset, so setting "" brings back the computed default.
  if (!state().bundlePath.empty()) return state().bundlePath;
  std::error_code ec;
  // The error code form does not throw; on failure the current directory is used. A program at
  // /opt/game/client gives /opt/game/assets.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::current_path() : exe.parent_path()) / "assets").string();
}

void UIKitStandIn::setBundlePath(const std::string& path) {
  std::lock_guard lock(state().mutex);
  state().bundlePath = path;
}

std::string UIKitStandIn::documentsPath() {
  std::lock_guard lock(state().mutex);
  if (!state().documentsPath.empty()) return state().documentsPath;
  // Only the path is formed; no folder is created here.
  return (std::filesystem::temp_directory_path() / "velmar-ios-documents").string();
}

void UIKitStandIn::setDocumentsPath(const std::string& path) {
  std::lock_guard lock(state().mutex);
  state().documentsPath = path;
}

float UIKitStandIn::safeAreaInsetTop() {
  std::lock_guard lock(state().mutex);
  return state().safeAreaInsetTop;
}

void UIKitStandIn::setSafeAreaInsetTop(float pixels) {
  std::lock_guard lock(state().mutex);
  state().safeAreaInsetTop = pixels;
}

std::string UIKitStandIn::machineString() {
  std::lock_guard lock(state().mutex);
  return state().machine;
}

void UIKitStandIn::setMachineString(const std::string& machine) {
  std::lock_guard lock(state().mutex);
  state().machine = machine;
}

// The pool count is left alone on purpose of balance: clearing it while a pool is open would take
// it to -1 when that pool closes.
void UIKitStandIn::reset() {
  std::lock_guard lock(state().mutex);
  state().safeAreaInsetTop = 0;
  state().machine.clear();
  state().bundlePath.clear();
  state().documentsPath.clear();
  state().keychain.clear();
  state().keychainAvailable = true;
  state().vendorIdentifier.reset();
  state().vendorFails = false;
  state().environment.clear();
  state().openedUrl.clear();
}

}  // namespace velmar::ios

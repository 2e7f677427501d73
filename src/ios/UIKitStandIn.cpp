#include "ios/UIKitStandIn.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

namespace velmar::ios {

namespace {

struct StandInState {
  std::mutex mutex;
  std::optional<std::string> vendorIdentifier;
  bool vendorFails = false;
  std::map<std::string, std::optional<std::string>> environment;
  int pools = 0;
  std::string openedUrl;
};

StandInState& state() {
  static StandInState s;
  return s;
}

}  // namespace

int UIKitStandIn::applicationMain(int, char**, const std::function<void()>& runDelegate) {
  if (runDelegate) runDelegate();
  return 0;
}

std::optional<std::string> UIKitStandIn::identifierForVendor() {
  std::lock_guard lock(state().mutex);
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

void UIKitStandIn::reset() {
  std::lock_guard lock(state().mutex);
  state().vendorIdentifier.reset();
  state().vendorFails = false;
  state().environment.clear();
  state().openedUrl.clear();
}

}  // namespace velmar::ios

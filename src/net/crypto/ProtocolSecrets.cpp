/*
 * Supplies the protocol constant and labels, starting from built-in values and replacing single
 * fields with overrides that pass a format check. fromEnvironment judges each field by itself, so
 * one malformed override does not discard the others.
 */
#include "net/crypto/ProtocolSecrets.h"

#include <cstdlib>

#include "framework/core/Log.h"

namespace velmar {

ProtocolSecrets ProtocolSecrets::defaults() {
  return ProtocolSecrets{
      "91921118f4c11d70d4b4c738198074a5997c1301a31169712e82bd22060eda1b",
      "velmar-session-v038",
      "c2",
      "s2",
  };
}

// Upper-case digits are refused, not converted: the text itself is used as key material, so "AB"
// and "ab" would not be interchangeable.
bool ProtocolSecrets::isValidConstant(const std::string& value) {
  if (value.size() != 64) return false;
  for (char c : value) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    if (!hex) return false;
  }
  return true;
}

// Length is counted in bytes, and each must be printable ASCII, space to tilde; a tab or a
// multi-byte character fails.
bool ProtocolSecrets::isValidLabel(const std::string& value, size_t length) {
  if (value.size() != length) return false;
  for (char c : value) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return false;
  }
  return true;
}

bool ProtocolSecrets::isValid() const {
  return isValidConstant(sessionConstant) && isValidLabel(sessionLabel, 19) && isValidLabel(outgoingLabel, 2) &&
         isValidLabel(incomingLabel, 2);
}

ProtocolSecrets ProtocolSecrets::fromEnvironment(const Lookup& lookup) {
  Lookup get = lookup;
  // An empty std::function would throw when called, so it is replaced by a reader of the process
  // environment.
  if (!get) {
    get = [](const std::string& name) -> std::optional<std::string> {
      const char* v = std::getenv(name.c_str());
      if (v == nullptr) return std::nullopt;
      return std::string(v);
    };
  }
  ProtocolSecrets s = defaults();
  // An absent variable keeps the default silently. One that is set but empty fails the length
  // check, so it is logged and the default stays.
  auto take = [&](const char* name, std::string& field, const std::function<bool(const std::string&)>& valid) {
    std::optional<std::string> v = get(name);
    if (!v) return;
    if (valid(*v)) {
      field = *v;
    } else {
      fw::Log::error("GameClient", std::string("ignored a malformed ") + name);
    }
  };
  take(kEnvSessionConstant, s.sessionConstant, [](const std::string& v) { return isValidConstant(v); });
  take(kEnvSessionLabel, s.sessionLabel, [](const std::string& v) { return isValidLabel(v, 19); });
  take(kEnvOutgoingLabel, s.outgoingLabel, [](const std::string& v) { return isValidLabel(v, 2); });
  take(kEnvIncomingLabel, s.incomingLabel, [](const std::string& v) { return isValidLabel(v, 2); });
  return s;
}

}  // namespace velmar

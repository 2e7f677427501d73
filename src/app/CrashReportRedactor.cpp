#include "app/CrashReportRedactor.h"

#include <algorithm>
#include <optional>

#include "core/ClientConfig.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "net/crypto/ProtocolSecrets.h"
#include "net/game/GameClient.h"

namespace velmar {

void CrashReportRedactor::addSecret(std::string_view secret) {
  if (secret.empty()) return;
  if (std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end()) return;
  secrets_.emplace_back(secret);
  // Longest first, so that a secret holding another is masked whole.
  std::stable_sort(secrets_.begin(), secrets_.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void CrashReportRedactor::addPassword(std::string_view plain) {
  addSecret(plain);
  try {
    addSecret(ClientUtils::scramble(plain));
    addSecret(ClientUtils::encodeStoredPassword(plain));
    // Documents written before the current stored form may still hold this one.
    addSecret(ClientUtils::encodeLegacyStoredPassword(plain));
  } catch (...) {
    // Without a scramble key only the plain form is known.
  }
}

void CrashReportRedactor::addScrambledPassword(std::string_view scrambled) {
  addSecret(scrambled);
  try {
    // Scrambling is its own inverse.
    addPassword(ClientUtils::scramble(scrambled));
  } catch (...) {
  }
}

void CrashReportRedactor::addStoredPassword(std::string_view stored) {
  addSecret(stored);
  try {
    // The stored form reads back as the password itself.
    addPassword(ClientUtils::decodeStoredPassword(stored));
  } catch (...) {
    // Not a stored form after all: the text itself is masked.
  }
}

void CrashReportRedactor::addKey(std::string_view key) {
  if (key.size() < kMinKeyLength) return;
  addSecret(key);
}

CrashReportRedactor CrashReportRedactor::fromSettings(const ClientSettings* settings) {
  CrashReportRedactor redactor;
  auto guarded = [](const auto& step) {
    try {
      step();
    } catch (...) {
    }
  };
  if (settings != nullptr) {
    guarded([&] { redactor.addScrambledPassword(settings->getPassword()); });
    guarded([&] {
      for (const SavedCharacter& character : settings->getSavedCharacters()) {
        redactor.addStoredPassword(character.getPassword());
      }
    });
    guarded([&] { redactor.addKey(settings->getConfig().scrambleKey); });
  }
  guarded([&] { redactor.addKey(ClientConfig::fromEnvironment().scrambleKey); });
  auto addSecrets = [&](const ProtocolSecrets& secrets) {
    redactor.addKey(secrets.sessionConstant);
    redactor.addKey(secrets.sessionLabel);
    redactor.addKey(secrets.outgoingLabel);
    redactor.addKey(secrets.incomingLabel);
  };
  guarded([&] { addSecrets(ProtocolSecrets::fromEnvironment()); });
  guarded([&] {
    if (GameClient* client = GameClient::getInstance()) addSecrets(client->config().secrets);
  });
  return redactor;
}

std::string CrashReportRedactor::redact(std::string_view text) const {
  std::string out(text);
  for (const std::string& secret : secrets_) {
    size_t at = 0;
    while ((at = out.find(secret, at)) != std::string::npos) {
      out.replace(at, secret.size(), kMask);
      at += std::char_traits<char>::length(kMask);
    }
  }
  return out;
}

}  // namespace velmar

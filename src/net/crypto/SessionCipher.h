#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "assets/ChaChaCipher.h"
#include "net/crypto/ProtocolSecrets.h"

struct evp_md_ctx_st;

namespace velmar {

// The cipher of one game session. Each payload is XORed with a fresh
// ChaCha20 keystream whose nonce depends on the direction label and the
// payload's sequence number. Both sides start off; nothing turns one off.
class SessionCipher {
 public:
  using Digest = std::array<uint8_t, 32>;

  // None when the constant is empty or the nonce is missing, or when the
  // digest fails. The build number takes no part in the key.
  static std::shared_ptr<SessionCipher> create(const ProtocolSecrets& secrets, int build,
                                               const std::optional<std::string>& deviceId, int64_t timeMillis,
                                               const std::optional<std::string>& nonce);

  void enableOutgoing() { outgoingOn_.store(true); }
  void enableIncoming() { incomingOn_.store(true); }
  bool isOutgoingEnabled() const { return outgoingOn_.load(); }
  bool isIncomingEnabled() const { return incomingOn_.load(); }

  // In place; each call while on uses up one sequence number, even for an
  // empty payload. Nothing happens while the side is off.
  void encipherOutgoing(uint8_t* bytes, size_t offset, size_t length);
  void decipherIncoming(uint8_t* bytes, size_t offset, size_t length);

  uint64_t outgoingCounter() const;
  uint64_t incomingCounter() const;
  const Digest& sessionKey() const { return sessionKey_; }

  ChaChaCipher keystreamFor(const std::string& label, uint64_t counter) const;
  // Throws std::runtime_error("SHA-256 unavailable") when the digest fails.
  static Digest sha256(const std::string& bytes);

  ~SessionCipher();
  SessionCipher(const SessionCipher&) = delete;
  SessionCipher& operator=(const SessionCipher&) = delete;

 private:
  // One direction's sequence number and its keystream, restarted per payload.
  struct Direction {
    std::string label;
    uint64_t counter = 0;
    std::optional<ChaChaCipher> stream;
  };

  SessionCipher(const Digest& key, std::string sessionLabel, std::string outgoingLabel, std::string incomingLabel);
  void run(Direction& direction, uint8_t* bytes, size_t offset, size_t length);
  // SHA-256 of label + session label + the decimal counter, without building the text.
  void nonceFor(const std::string& label, uint64_t counter, Digest& out) const;

  Digest sessionKey_;
  std::string sessionLabel_;
  mutable std::mutex mutex_;
  Direction outgoing_;
  Direction incoming_;
  evp_md_ctx_st* digest_ = nullptr;  // guarded by mutex_
  std::atomic<bool> outgoingOn_{false};
  std::atomic<bool> incomingOn_{false};
};

}  // namespace velmar

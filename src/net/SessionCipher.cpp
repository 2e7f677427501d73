/*
 * Enciphers and deciphers the payloads of a session, using one key and a separate counter for each
 * direction. create derives the key; run then takes the next counter value, hashes it with the
 * labels into a nonce and applies the resulting keystream in place. One mutex guards both
 * counters. Payloads must be handled in the order they were sent, since the counter is not carried
 * in them.
 */
#include "net/SessionCipher.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace velmar {

SessionCipher::SessionCipher(const Digest& key, std::string sessionLabel, std::string outgoingLabel,
                             std::string incomingLabel)
    : sessionKey_(key),
      sessionLabel_(std::move(sessionLabel)),
      outgoingLabel_(std::move(outgoingLabel)),
      incomingLabel_(std::move(incomingLabel)) {}

SessionCipher::Digest SessionCipher::sha256(const std::string& bytes) {
  Digest out{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 || length != 32) {
    throw std::runtime_error("SHA-256 unavailable");
  }
  return out;
}

// For constant C, label L, time 5, nonce "ab" and no device the key is the SHA-256 of "CL5|ab|".
// An empty nonce is accepted; only a missing one is refused. A digest failure becomes a null
// result here instead of an exception.
std::shared_ptr<SessionCipher> SessionCipher::create(const ProtocolSecrets& secrets, int build,
                                                     const std::optional<std::string>& deviceId, int64_t timeMillis,
                                                     const std::optional<std::string>& nonce) {
  (void)build;
  if (secrets.sessionConstant.empty() || !nonce) return nullptr;
  std::string material = secrets.sessionConstant + secrets.sessionLabel + std::to_string(timeMillis) + "|" + *nonce +
                         "|" + deviceId.value_or("");
  try {
    Digest key = sha256(material);
    return std::shared_ptr<SessionCipher>(
        new SessionCipher(key, secrets.sessionLabel, secrets.outgoingLabel, secrets.incomingLabel));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The direction label keeps the two directions from sharing a keystream when their counters are
// equal.
ChaChaCipher SessionCipher::keystreamFor(const std::string& label, uint64_t counter) const {
  Digest nonce = sha256(label + sessionLabel_ + std::to_string(counter));
  return ChaChaCipher(sessionKey_.data(), sessionKey_.size(), nonce.data(), nonce.size());
}

// The counter moves before the length test, so payloads of 8, 0 and 8 bytes use numbers 0, 1 and
// 2. Skipping the empty one would put this side one behind a peer that counts it. The caller holds
// the mutex.
void SessionCipher::run(const std::string& label, uint64_t& counter, uint8_t* bytes, size_t offset, size_t length) {
  uint64_t n = counter;
  counter = n + 1;
  if (length == 0) return;
  ChaChaCipher stream = keystreamFor(label, n);
  stream.apply(bytes, offset, static_cast<long>(length));
}

void SessionCipher::encipherOutgoing(uint8_t* bytes, size_t offset, size_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A call made while the side is off uses no number, so counting starts with the first payload
  // after enabling.
  if (!outgoingOn_.load()) return;
  run(outgoingLabel_, outgoingCounter_, bytes, offset, length);
}

void SessionCipher::decipherIncoming(uint8_t* bytes, size_t offset, size_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!incomingOn_.load()) return;
  run(incomingLabel_, incomingCounter_, bytes, offset, length);
}

uint64_t SessionCipher::outgoingCounter() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outgoingCounter_;
}

uint64_t SessionCipher::incomingCounter() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return incomingCounter_;
}

}  // namespace velmar

/*
 * Applies a per-payload keystream to session traffic while reusing its digest context and stream
 * objects between payloads. create derives the session key; afterwards each direction goes through
 * run, which claims a counter value, hashes it into a nonce and restarts that direction's stream.
 * Both directions share one digest context, so one mutex covers their counters, streams and
 * hashing. The two ends agree only if they handle the same payloads in the same order.
 */
#include "net/crypto/SessionCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <charconv>
#include <new>
#include <stdexcept>
#include <utility>

namespace velmar {

namespace {

// Fetched once for the process instead of an implicit fetch per digest.
const EVP_MD* sha256Digest() {
  // Kept for the life of the process. A failed fetch is remembered too, so later calls throw as
  // well.
  static EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  if (digest == nullptr) throw std::runtime_error("SHA-256 unavailable");
  return digest;
}

// Feeds the three parts in turn, which gives the same digest as hashing their joined text: "c2",
// "L" and 7 hash as "c2L7". The context is overwritten, so callers must not share it between
// threads without a lock.
void digestOnce(EVP_MD_CTX* context, const std::string& a, const std::string& b, uint64_t counter,
                SessionCipher::Digest& out) {
  // The largest 64-bit value has 20 digits, so the conversion always fits.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, counter).ptr;
  unsigned int length = 0;
  if (EVP_DigestInit_ex2(context, sha256Digest(), nullptr) != 1 || EVP_DigestUpdate(context, a.data(), a.size()) != 1 ||
      EVP_DigestUpdate(context, b.data(), b.size()) != 1 ||
      EVP_DigestUpdate(context, digits, static_cast<size_t>(end - digits)) != 1 ||
      EVP_DigestFinal_ex(context, out.data(), &length) != 1 || length != 32) {
    throw std::runtime_error("SHA-256 unavailable");
  }
}

}  // namespace

// Throws when no context can be allocated; create catches this and returns null.
SessionCipher::SessionCipher(const Digest& key, std::string sessionLabel, std::string outgoingLabel,
                             std::string incomingLabel)
    : sessionKey_(key), sessionLabel_(std::move(sessionLabel)), digest_(EVP_MD_CTX_new()) {
  if (digest_ == nullptr) throw std::bad_alloc();
  outgoing_.label = std::move(outgoingLabel);
  incoming_.label = std::move(incomingLabel);
}

// OPENSSL_cleanse is used because a plain fill just before destruction could be optimised away.
SessionCipher::~SessionCipher() {
  EVP_MD_CTX_free(digest_);
  OPENSSL_cleanse(sessionKey_.data(), sessionKey_.size());
}

SessionCipher::Digest SessionCipher::sha256(const std::string& bytes) {
  Digest out{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, sha256Digest(), nullptr) != 1 || length != 32) {
    throw std::runtime_error("SHA-256 unavailable");
  }
  return out;
}

// The key covers constant, session label, time, nonce and device, so a difference in any of them
// at one end makes the payloads unreadable at the other. A missing device counts as an empty one.
std::shared_ptr<SessionCipher> SessionCipher::create(const ProtocolSecrets& secrets, int build,
                                                     const std::optional<std::string>& deviceId, int64_t timeMillis,
                                                     const std::optional<std::string>& nonce) {
  (void)build;
  if (secrets.sessionConstant.empty() || !nonce) return nullptr;
  std::string material = secrets.sessionConstant + secrets.sessionLabel + std::to_string(timeMillis) + "|" + *nonce +
                         "|" + deviceId.value_or("");
  try {
    Digest key = sha256(material);
    // The joined text contains the constant, so it is wiped once the key has been derived.
    OPENSSL_cleanse(material.data(), material.size());
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<SessionCipher>(
        new SessionCipher(key, secrets.sessionLabel, secrets.outgoingLabel, secrets.incomingLabel));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The caller must hold mutex_, because the shared digest context is rewritten.
void SessionCipher::nonceFor(const std::string& label, uint64_t counter, Digest& out) const {
  digestOnce(digest_, label, sessionLabel_, counter, out);
}

// Builds a separate stream and leaves the counters and the running streams alone. It locks mutex_
// itself, so it must not be called with that lock held; run calls nonceFor directly for this
// reason.
ChaChaCipher SessionCipher::keystreamFor(const std::string& label, uint64_t counter) const {
  Digest nonce{};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    nonceFor(label, counter, nonce);
  }
  return ChaChaCipher(sessionKey_.data(), sessionKey_.size(), nonce.data(), nonce.size());
}

// The caller holds mutex_. The number is claimed first, so an empty payload uses one as well:
// after payloads of 4 and 0 bytes the next is number 2.
void SessionCipher::run(Direction& direction, uint8_t* bytes, size_t offset, size_t length) {
  const uint64_t n = direction.counter;
  direction.counter = n + 1;
  if (length == 0) return;
  Digest nonce{};
  nonceFor(direction.label, n, nonce);
  // The first non-empty payload builds the stream with the key; later ones only replace the nonce
  // and start the keystream again.
  if (direction.stream) {
    direction.stream->restart(nonce.data(), nonce.size());
  } else {
    direction.stream.emplace(sessionKey_.data(), sessionKey_.size(), nonce.data(), nonce.size());
  }
  direction.stream->apply(bytes, offset, static_cast<long>(length));
}

void SessionCipher::encipherOutgoing(uint8_t* bytes, size_t offset, size_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Tested under the lock, before run, so that calls made while the side is off leave the counter
  // at its value.
  if (!outgoingOn_.load()) return;
  run(outgoing_, bytes, offset, length);
}

void SessionCipher::decipherIncoming(uint8_t* bytes, size_t offset, size_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!incomingOn_.load()) return;
  run(incoming_, bytes, offset, length);
}

// The number the next payload will take, which is also how many have been counted so far. The lock
// is needed because the counter is a plain integer.
uint64_t SessionCipher::outgoingCounter() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outgoing_.counter;
}

uint64_t SessionCipher::incomingCounter() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return incoming_.counter;
}

}  // namespace velmar

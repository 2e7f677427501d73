#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/game/NetConfig.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace velmar {

class StreamSocket;

// Opens the TLS connections of both servers when the settings switch TLS
// on. The server is trusted only by its pinned certificate digest, checked
// in the handshake's verify callback (PinnedTrustManager); the client shows
// no certificate. One TLS context for the process.
class TlsSocketFactory {
 public:
  // A connected socket whose handshake has completed. Throws IoError; an
  // untrusted certificate fails the handshake with the trust manager's text.
  static std::shared_ptr<StreamSocket> connect(const std::string& host, int port, int timeoutMs,
                                               const std::string& certificatePin);
  // The shared TLS context, made on first use.
  static SSL_CTX* getSocketFactory();
  // Lower-case hexadecimal, two digits per byte.
  static std::string toHex(const std::vector<uint8_t>& bytes);
  // The connector the game connection takes for its TLS connections.
  static NetConfig::Connector connector(const std::string& certificatePin);
  // The slots of a connection's trust manager (const PinnedTrustManager*)
  // and of the text of its refusal (std::string*) in its TLS object.
  static int pinCheckIndex();
  static int pinFailureIndex();
};

}  // namespace velmar

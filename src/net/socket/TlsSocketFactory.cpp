/*
 * Makes TLS client connections whose server is accepted or refused by one custom verify callback
 * instead of OpenSSL's own chain checks. A process-wide context carries that callback, while what
 * differs between connections, the trust manager and the refusal text, sits in two ex-data slots
 * of each SSL object. The manager must therefore be in its slot before the handshake starts.
 * Failures derived from std::exception leave connect() as IoError.
 */
#include "net/socket/TlsSocketFactory.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>

#include "framework/core/TextUtil.h"
#include "net/socket/CertificateError.h"
#include "net/socket/IoError.h"
#include "net/socket/PinnedTrustManager.h"
#include "net/socket/TlsSocket.h"

namespace velmar {

namespace {

int verifyPinned(X509_STORE_CTX* store, void*) {
  auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  auto* manager = ssl != nullptr ? static_cast<const PinnedTrustManager*>(
                                       SSL_get_ex_data(ssl, TlsSocketFactory::pinCheckIndex()))
                                 : nullptr;
  auto* failure =
      ssl != nullptr ? static_cast<std::string*>(SSL_get_ex_data(ssl, TlsSocketFactory::pinFailureIndex())) : nullptr;
  // Without a manager in the slot there is nothing to compare with, so the handshake is refused,
  // not let through.
  if (manager == nullptr) {
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
  }
  std::vector<std::vector<uint8_t>> chain;
  // Only the leaf certificate is handed on, so the chain has one entry, or none when there is no
  // leaf or it cannot be encoded.
  if (X509* leaf = X509_STORE_CTX_get0_cert(store)) {
    int length = i2d_X509(leaf, nullptr);
    if (length > 0) {
      std::vector<uint8_t> der(static_cast<size_t>(length));
      // The second i2d_X509 call advances the pointer it is given, so it gets a copy and der keeps
      // its start.
      unsigned char* out = der.data();
      i2d_X509(leaf, &out);
      chain.push_back(std::move(der));
    }
  }
  try {
    manager->checkServerTrusted(chain, "");
    return 1;
  } catch (const CertificateError& e) {
    if (failure != nullptr) *failure = e.what();
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
  }
}

}  // namespace

int TlsSocketFactory::pinCheckIndex() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

int TlsSocketFactory::pinFailureIndex() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

SSL_CTX* TlsSocketFactory::getSocketFactory() {
  static std::once_flag once;
  static SSL_CTX* context = nullptr;
  std::call_once(once, [] {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (ctx == nullptr) return;
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(ctx, &verifyPinned, nullptr);
    // Set only after full configuration; if creation failed it stays null on later calls too,
    // because the once flag is spent.
    context = ctx;
  });
  return context;
}

std::string TlsSocketFactory::toHex(const std::vector<uint8_t>& bytes) {
  return fw::TextUtil::toHex(bytes.data(), bytes.size());
}

std::shared_ptr<StreamSocket> TlsSocketFactory::connect(const std::string& host, int port, int timeoutMs,
                                                        const std::string& certificatePin) {
  try {
    SSL_CTX* context = getSocketFactory();
    if (context == nullptr) throw std::runtime_error("no TLS implementation");
    return TlsSocket::connect(context, host, port, timeoutMs, certificatePin);
  } catch (const IoError&) {
    // Passed on unchanged, so its text does not gain the prefix added below.
    throw;
  } catch (const std::exception& e) {
    throw IoError(std::string("TLS connect failed: ") + e.what());
  }
}

NetConfig::Connector TlsSocketFactory::connector(const std::string& certificatePin) {
  // The pin is captured by value, so the connector may outlive the argument.
  return [certificatePin](const std::string& host, int port, int timeoutMs) {
    return connect(host, port, timeoutMs, certificatePin);
  };
}


}  // namespace velmar

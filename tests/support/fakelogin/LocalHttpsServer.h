#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "TestCertificates.h"

namespace httplib {
class SSLServer;
}

namespace velmar::test {

// An HTTPS server on 127.0.0.1 (ephemeral port) serving "/relays.properties".
class LocalHttpsServer {
 public:
  explicit LocalHttpsServer(const TestCertificate& certificate);
  ~LocalHttpsServer();
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  // "127.0.0.1:port", the web host setting that reaches this server.
  std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }
  void setResponse(int status, const std::string& body, int delayMs = 0);
  // Sends bodies in chunks without announcing their length.
  void setChunked(bool chunked);
  int requestCount() const { return requests_.load(); }
  std::string lastUserAgent() const;

 private:
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  int delayMs_ = 0;
  bool chunked_ = false;
  std::string userAgent_;
  std::atomic<int> requests_{0};
};

}  // namespace velmar::test

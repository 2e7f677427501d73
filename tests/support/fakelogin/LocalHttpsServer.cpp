#include "LocalHttpsServer.h"

#include <httplib.h>

#include <pthread.h>
#include <signal.h>

#include <chrono>

namespace velmar::test {

LocalHttpsServer::LocalHttpsServer(const TestCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.cert.get(), certificate.key.get())) {
  server_->Get("/relays.properties", [this](const httplib::Request& request, httplib::Response& response) {
    ++requests_;
    int status = 0;
    std::string body;
    int delay = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      status = status_;
      body = body_;
      delay = delayMs_;
      userAgent_ = request.get_header_value("User-Agent");
    }
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    response.status = status;
    response.set_content(body, "text/plain");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] {
    // A client that gave up must not take the test process down with
    // SIGPIPE; the server's worker threads inherit this mask.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    server_->listen_after_bind();
  });
  for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpsServer::~LocalHttpsServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void LocalHttpsServer::setResponse(int status, const std::string& body, int delayMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = status;
  body_ = body;
  delayMs_ = delayMs;
}

std::string LocalHttpsServer::lastUserAgent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return userAgent_;
}

}  // namespace velmar::test

/*
 * Answers HTTPS GETs for one path with a status, body and delay that a test may change between
 * requests. The constructor binds a free loopback port, runs the accept loop on its own thread and
 * waits for it to start; the destructor stops the loop and joins the thread. The handler runs on
 * the server's threads, so it shares the response settings and the last user agent with the test
 * through one mutex.
 */
#include "LocalHttpsServer.h"

#include <httplib.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>

namespace velmar::test {

LocalHttpsServer::LocalHttpsServer(const TestCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.cert.get(), certificate.key.get())) {
  server_->Get("/relays.properties", [this](const httplib::Request& request, httplib::Response& response) {
    ++requests_;
    int status = 0;
    std::string body;
    int delay = 0;
    bool chunked = false;
    {
      // The settings are copied out under the lock and the sleep comes after it, so a delayed
      // answer does not block setResponse or lastUserAgent.
      std::lock_guard<std::mutex> lock(mutex_);
      status = status_;
      body = body_;
      delay = delayMs_;
      chunked = chunked_;
      userAgent_ = request.get_header_value("User-Agent");
    }
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    response.status = status;
    if (!chunked) {
      response.set_content(body, "text/plain");
      return;
    }
    // No length announced: the client learns the size only as it reads.
    response.set_chunked_content_provider("text/plain", [body](size_t offset, httplib::DataSink& sink) {
      // The provider runs after the handler has returned, hence its own copy of body. With 100000
      // bytes it sends 65536 at offset 0 and 34464 at offset 65536; the call at offset 100000 ends
      // the stream.
      if (offset < body.size()) {
        size_t piece = std::min<size_t>(64 * 1024, body.size() - offset);
        sink.write(body.data() + offset, piece);
      } else {
        sink.done();
      }
      return true;
    });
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

void LocalHttpsServer::setChunked(bool chunked) {
  std::lock_guard<std::mutex> lock(mutex_);
  chunked_ = chunked;
}

std::string LocalHttpsServer::lastUserAgent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return userAgent_;
}

}  // namespace velmar::test

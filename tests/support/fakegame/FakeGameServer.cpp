/*
 * Accepts loopback clients and turns each accepted descriptor into a connection object that tests
 * collect in order of arrival. The listener's thread appends to connections_ and signals
 * accepted_, while waitForConnection moves handedOut_ along the same list. Both sides share
 * mutex_.
 */
#include "FakeGameServer.h"

#include <chrono>

namespace velmar::test {

FakeGameServer::FakeGameServer(FakeGameServerOptions options) : options_(std::move(options)) {
  listener_ = std::make_unique<LoopbackListener>([this](int fd) {
    auto connection = std::make_shared<FakeGameConnection>(fd, options_.secrets, options_.autoSwitch, options_.onFrame);
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.push_back(std::move(connection));
    accepted_.notify_all();
  }, 16, true, options_.port);
}

FakeGameServer::~FakeGameServer() { stop(); }

void FakeGameServer::stop() {
  // The listener goes first and without the lock: its stop joins the thread whose callback takes
  // mutex_, and afterwards no connection can be added behind the swap.
  if (listener_) listener_->stop();
  std::vector<std::shared_ptr<FakeGameConnection>> connections;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    connections.swap(connections_);
  }
  for (auto& c : connections) c->close();
}

std::shared_ptr<FakeGameConnection> FakeGameServer::waitForConnection(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!accepted_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [&] { return handedOut_ < connections_.size(); })) {
    return nullptr;
  }
  return connections_[handedOut_++];
}

size_t FakeGameServer::connectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_.size();
}

}  // namespace velmar::test

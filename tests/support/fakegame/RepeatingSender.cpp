#include "RepeatingSender.h"

#include <utility>

namespace velmar::test {

RepeatingSender::RepeatingSender(std::shared_ptr<FakeGameConnection> connection, std::vector<uint8_t> payload)
    : connection_(std::move(connection)), payload_(std::move(payload)) {
  thread_ = std::thread([this] {
    while (!stop_.load()) {
      connection_->send(payload_);
      sent_.fetch_add(1);
      // A closed client makes each send fail at once: keep the loop from spinning.
      if (connection_->waitForClientClose(0)) std::this_thread::yield();
    }
  });
}

RepeatingSender::~RepeatingSender() {
  stop_.store(true);
  thread_.join();
}

}  // namespace velmar::test

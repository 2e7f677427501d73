#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace velmar::test {

// A TCP listening socket on 127.0.0.1, on an ephemeral port unless one is given. accept runs
// on its own thread and hands each connected descriptor to the callback.
class LoopbackListener {
 public:
  using OnAccept = std::function<void(int fd)>;

  // backlog 0 and acceptConnections false make a port whose queue fills up,
  // so further connects hang until they time out.
  explicit LoopbackListener(OnAccept onAccept, int backlog = 16, bool acceptConnections = true, int port = 0);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  void stop();

  // Fills the accept queue of a listener that does not accept, so the next
  // connect to it cannot complete. Returns false when it could not.
  bool fillQueue();

 private:
  void acceptLoop();

  OnAccept onAccept_;
  int fd_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::vector<int> fillers_;
};

}  // namespace velmar::test

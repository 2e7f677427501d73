// The login connection's reader on an arbitrary server byte stream over a
// real loopback socket: frame lengths split across reads, a zero length, a
// frame cut off by the end of the stream, and whatever the messages hold.
// The connection must end with exactly one error report to the progress
// listener, and every file the messages make must stay inside the data
// folder of a throw-away local root.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "LoopbackListener.h"
#include "TestLoginSettings.h"
#include "assets/PackStore.h"
#include "net/login/LoginClient.h"
#include "net/login/LoginClientHost.h"
#include "net/login/LoginProgressListener.h"
#include "net/relay/RegionRouter.h"
#include "net/relay/RelayConfig.h"

namespace {

namespace fs = std::filesystem;

// Sends the script to each connection, ends its side, then waits for the
// client to close before letting go of the socket (so nothing it still
// has to read is thrown away by a reset).
class ScriptServer {
 public:
  ScriptServer() : listener_([this](int fd) { serve(fd); }) {}
  int port() const { return listener_.port(); }
  void setScript(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.assign(data, data + size);
  }

 private:
  void serve(int fd) {
    std::vector<uint8_t> script;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      script = script_;
    }
    size_t at = 0;
    while (at < script.size()) {
      ssize_t n = ::send(fd, script.data() + at, script.size() - at, MSG_NOSIGNAL);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) break;
      if (::recv(fd, sink, sizeof sink, 0) <= 0) break;
    }
    ::close(fd);
  }

  std::mutex mutex_;
  std::vector<uint8_t> script_;
  velmar::test::LoopbackListener listener_;
};

class ErrorCounter : public velmar::LoginProgressListener {
 public:
  void onStatus(const std::string&) override {}
  void onProgress(float) override {}
  void onMessageOfTheDay(int, const std::string&) override {}
  void onError(int, const std::string&) override { errors.add(); }
  fuzzsupport::EventCount errors;
};

struct World {
  World() : app("loginstream") {
    fuzzsupport::silenceLog();
    velmar::RegionRouter::configure(velmar::RelayConfig{});  // no relay list fetch
    settings.protocolVersion = 229;
  }
  fuzzsupport::FuzzApplication app;
  velmar::test::TestLoginSettings settings;
  velmar::LoginClientHost host;
  ScriptServer server;
};

bool inside(const fs::path& file, const fs::path& folder) {
  const fs::path relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const fs::path folder = velmar::PackStore::dataFolderUnder(world.app.localRoot());
  velmar::PackStore::deleteRecursively(folder);
  world.server.setScript(data, size);
  ErrorCounter listener;
  {
    velmar::LoginClient client(world.settings, world.host, folder);
    client.setProgressListener(&listener);
    client.connect("127.0.0.1", world.server.port(), 2000);
    if (!listener.errors.waitForFirst()) std::abort();  // the reader never ended
  }
  if (listener.errors.count() != 1) std::abort();
  world.app.app().tasks().clear();

  std::error_code ec;
  for (fs::recursive_directory_iterator it(world.app.root(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory()) continue;
    if (!inside(it->path(), folder) && !inside(it->path(), world.app.localRoot() / "preferences")) std::abort();
  }
  return 0;
}

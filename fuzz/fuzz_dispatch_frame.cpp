// Feeds arbitrary payloads to the game message dispatcher, as the reader
// thread would after deciphering. A frame either decodes or throws a
// decoding error; nothing may crash, hang or leak.
#include <algorithm>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/Log.h"
#include "FuzzDictionary.h"
#include "net/DefaultDispatchEnvironment.h"
#include "net/GameClient.h"
#include "net/GameClientHost.h"
#include "net/GameClientSettings.h"
#include "net/GameMessageDispatcher.h"
#include "assets/TileDictionary.h"
#include "TestGameSettings.h"

namespace {

class QuietSink : public fw::LogSink {
 public:
  void write(const fw::LogRecord&) override {}
};

class FuzzEnvironment : public velmar::DefaultDispatchEnvironment {
 public:
  std::shared_ptr<velmar::TileDictionary> catalogueDictionary() override { return dictionary; }
  std::shared_ptr<velmar::TileDictionary> dictionary =
      std::make_shared<velmar::TileDictionary>(fuzzDictionaryFile(1300));
};

struct Harness {
  Harness() {
    settings.viewWidth = 29;
    settings.viewHeight = 21;
    fw::Log::setSink(std::make_shared<QuietSink>());
    client = std::make_unique<velmar::GameClient>(settings, host, nullptr);
    client->dispatcher().setEnvironment(&environment);
    // Tasks are dropped: no screen is there to run them.
    client->dispatcher().setTaskPoster([](std::function<void()>) {});
  }
  velmar::test::TestGameSettings settings;
  velmar::GameClientHost host;
  FuzzEnvironment environment;
  std::unique_ptr<velmar::GameClient> client;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness harness;
  if (size > 65535) return 0;
  std::vector<uint8_t> frame(size + 2);
  frame[0] = static_cast<uint8_t>(size & 0xFF);
  frame[1] = static_cast<uint8_t>(size >> 8);
  std::copy(data, data + size, frame.begin() + 2);
  try {
    harness.client->dispatchFrame(frame.data(), frame.size());
  } catch (const std::runtime_error&) {
    // A malformed frame: the connection drops the rest of it.
  }
  return 0;
}

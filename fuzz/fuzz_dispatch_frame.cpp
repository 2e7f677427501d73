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
#include "net/TileDictionary.h"

namespace {

class QuietSink : public fw::LogSink {
 public:
  void write(const fw::LogRecord&) override {}
};

class FuzzSettings : public velmar::GameClientSettings {
 public:
  std::string getLanguage() const override { return "en"; }
  std::string getDeviceId() override { return "fuzz"; }
  std::string getCharacterName() const override { return "Fuzz"; }
  std::string getPassword() const override { return ""; }
  int getVocationId() const override { return 1; }
  int getGenderId() const override { return 1; }
  int getClientRevision() const override { return 1; }
  int getProtocolVersion() const override { return 1; }
  std::string getClientName() const override { return "fuzz"; }
  int getCreateRequestPairCount() const override { return 14; }
  bool isLocalMapCacheEnabled() const override { return false; }
  int getViewWidthTiles() const override { return 29; }
  int getViewHeightTiles() const override { return 21; }
  void setViewSizeLocked(bool) override {}
  void computeViewSize(int, int, int) override {}
  bool isCreatingCharacter() const override { return false; }
  void setCreatingCharacter(bool) override {}
  bool isTlsEnabled() const override { return false; }
  int getGameTlsPort() const override { return 0; }
  int getWorldNumber() const override { return 1; }
  int getTileSize() const override { return 64; }
  void addSavedCharacterAndSave(const velmar::CreatedCharacter&) override {}
};

class FuzzEnvironment : public velmar::DefaultDispatchEnvironment {
 public:
  std::shared_ptr<velmar::TileDictionary> catalogueDictionary() override { return dictionary; }
  std::shared_ptr<velmar::TileDictionary> dictionary =
      std::make_shared<velmar::TileDictionary>(fuzzDictionaryFile(1300));
};

struct Harness {
  Harness() {
    fw::Log::setSink(std::make_shared<QuietSink>());
    client = std::make_unique<velmar::GameClient>(settings, host, nullptr);
    client->dispatcher().setEnvironment(&environment);
    // Tasks are dropped: no screen is there to run them.
    client->dispatcher().setTaskPoster([](std::function<void()>) {});
  }
  FuzzSettings settings;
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

// Feeds arbitrary bytes to the login client as a stream of frames (u16
// little-endian length, then the frame), without a connection: every
// message either decodes or ends as a protocol error, and pack files land
// only inside the data folder of a throw-away local root.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "assets/PackStore.h"
#include "framework/core/HeadlessApplication.h"
#include "FuzzSupport.h"
#include "framework/core/Log.h"
#include "net/login/LoginClient.h"
#include "net/login/LoginClientHost.h"
#include "net/login/LoginClientSettings.h"

namespace {

// Answers each settings query with a fixed value and drops whatever is written through the
// setters. The one instance is shared by all inputs of a process, so a message that tries to
// change the game host or the default world leaves no trace for the next input.
class FuzzSettings : public velmar::LoginClientSettings {
 public:
  std::string getLanguage() const override { return "en"; }
  std::string getDeviceId() override { return "fuzz"; }
  int getProtocolVersion() const override { return 229; }
  std::string getClientName() const override { return "velmar_client"; }
  int getClientRevision() const override { return 22; }
  int getTileSize() const override { return 64; }
  int getWorldNumber() const override { return 1; }
  int getDefaultWorldNumber() const override { return 200; }
  void setDefaultWorldNumber(int) override {}
  void setGameHost(const std::string&) override {}
  void setGamePort(int) override {}
  bool isCreatingCharacter() const override { return false; }
  void setCreatingCharacter(bool) override {}
  std::string getLoginHost() const override { return "127.0.0.1"; }
  int getLoginPort() const override { return 9090; }
  bool isTlsEnabled() const override { return false; }
  int getLoginTlsPort() const override { return 9443; }
  int getDictionaryVersion() const override { return 40; }
  std::optional<std::string> getProxyRegion() const override { return std::string("DIRECT"); }
};

// Built once per process and reused by each input. The members are destroyed in reverse order of
// declaration, so the application goes before the listener it was given; keep the listener
// declared first.
struct World {
  std::filesystem::path root;
  fw::NullApplicationListener listener;
  std::unique_ptr<fw::HeadlessApplication> app;
  FuzzSettings settings;
  velmar::LoginClientHost host;

  World() {
    // The process id keeps fuzzers that run side by side out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("velmar-fuzz-login-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "internal");
    std::filesystem::create_directories(root / "local");
    fw::HeadlessConfig config;
    config.internalRoot = root / "internal";
    config.localRoot = root / "local";
    app = std::make_unique<fw::HeadlessApplication>(listener, config);
    fuzzsupport::silenceLog();
  }
  ~World() {
    // With an error code the removal reports a failure instead of throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  std::filesystem::path folder = velmar::PackStore::dataFolderUnder(world.root / "local");
  // Clears what the previous input unpacked, before the client for this one is built.
  velmar::PackStore::deleteRecursively(folder);
  velmar::LoginClient client(world.settings, world.host, folder);
  size_t at = 0;
  // A length prefix needs two bytes, so a single byte left at the end is ignored.
  while (at + 2 <= size) {
    // Low byte first: the bytes 05 01 give 5 + 256 = 261.
    size_t length = data[at] | (static_cast<size_t>(data[at + 1]) << 8);
    at += 2;
    // Cuts the frame to the bytes that are left. The loop condition keeps at no larger than size,
    // so the subtraction can't wrap: with size 10, at 2 and a length of 300, the frame gets 8
    // bytes.
    if (length > size - at) length = size - at;
    std::vector<uint8_t> frame;
    // The prefix is written anew from the cut length, so it always agrees with the bytes that
    // follow it.
    frame.push_back(static_cast<uint8_t>(length & 0xFF));
    frame.push_back(static_cast<uint8_t>(length >> 8));
    frame.insert(frame.end(), data + at, data + at + length);
    at += length;
    client.handleFrame(frame);
  }
  // Drops queued tasks so that none is carried into the next input, when this client no longer
  // exists.
  world.app->tasks().clear();
  return 0;
}

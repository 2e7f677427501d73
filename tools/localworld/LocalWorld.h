#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AccountBook.h"
#include "LocalMap.h"
#include "WorldArtIds.h"
#include "mapgen/DictionaryGenerator.h"
#include "net/crypto/ProtocolSecrets.h"

namespace velmar::test {
class FakeGameConnection;
class FakeGameServer;
class FakeLoginServer;
struct ClientFrame;
}  // namespace velmar::test

namespace velmar::localworld {

class LocalGameSession;

// Where the build put the generated content.
std::filesystem::path defaultContent();

struct LocalWorldOptions {
  std::filesystem::path folder;  // packs, dictionary and accounts live here
  int loginPort = 0;             // 0: an ephemeral port
  int gamePort = 0;
  int paceMs = 0;                // pause after each pack chunk, so a download can be watched
  bool regenerate = false;       // copy the packs again even when they are there
  // The content the build painted (tools/worldart); its packs are copied
  // into the folder and served from there.
  std::filesystem::path content = defaultContent();
  int motdNumber = 1;
  std::string motd = "Welcome to the local world. Walk, talk and try every window.";
};

// A login server and a game server on 127.0.0.1 that a client can play
// against without any real server: the generated content, a map dictionary, a
// demo account, a small walled map. Every client message it receives is
// kept in order for tests.
class LocalWorld {
 public:
  explicit LocalWorld(LocalWorldOptions options);
  ~LocalWorld();
  LocalWorld(const LocalWorld&) = delete;
  LocalWorld& operator=(const LocalWorld&) = delete;

  int loginPort() const;
  int gamePort() const;
  // The fixed values both ends of the local world's game connection use,
  // never the client's built-in ones.
  static ProtocolSecrets secrets();
  // The line printed once both servers listen.
  std::string readyLine() const;

  // Opcodes of every client message to the game server, in arrival order.
  std::vector<int> receivedGameOpcodes() const;
  // Every client payload to the game server, in arrival order.
  std::vector<std::vector<uint8_t>> receivedGamePayloads() const;
  // Opcodes of every client message to the login server, in arrival order
  // over all its connections.
  std::vector<int> receivedLoginOpcodes() const;

  const LocalMap& map() const { return map_; }
  const AccountBook& accounts() const { return accounts_; }
  const mapgen::GeneratedDictionary& dictionary() const { return dictionary_; }

  void stop();

  static constexpr int kGraphicsPack = worldart::kPack;
  static constexpr int kDictionaryFolder = 3;
  static constexpr int kDictionaryId = 40;

 private:
  // Copies the content in unless the folder holds this version; returns it.
  int copyContentIfNeeded();
  void onGameFrame(test::FakeGameConnection& connection, const test::ClientFrame& frame);
  std::shared_ptr<LocalGameSession> sessionFor(test::FakeGameConnection& connection);

  LocalWorldOptions options_;
  int contentVersion_ = 0;
  LocalMap map_;
  mapgen::GeneratedDictionary dictionary_;
  AccountBook accounts_;

  mutable std::mutex mutex_;
  std::vector<std::vector<uint8_t>> received_;
  std::vector<int> receivedLogin_;
  std::map<test::FakeGameConnection*, std::shared_ptr<LocalGameSession>> sessions_;

  std::unique_ptr<test::FakeGameServer> game_;
  std::unique_ptr<test::FakeLoginServer> login_;
};

}  // namespace velmar::localworld

/*
 * Sets up a whole local world: it copies the generated content into the working folder, then
 * starts a game server and a login server that hands out the packs, the dictionary and the game
 * server's port. Each game frame is recorded and passed to the session belonging to its
 * connection, which is made on the first frame. The frame callbacks and the received...() getters
 * share the logs and the session table under mutex_. The content has to be copied before the packs
 * are listed, and the game server has to exist before the login script is filled in.
 */
#include "LocalWorld.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

#include "FakeGameServer.h"
#include "FakeLoginServer.h"
#include "LocalGameSession.h"
#include "core/ClientUtils.h"
#include "WorldArtWriter.h"

namespace velmar::localworld {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the map changes, so a client downloads the dictionary
// again; the packs carry the content's own version.
constexpr int kMapVersion = 3;

// The client parses only dictionaries of at least 1200 symbols: the map's
// sprites come first (short codes), unused values fill the rest.
std::vector<int16_t> dictionarySymbols(const LocalMap& map) {
  // Symbol 0 comes first, then the map's ids. With 30 ids, 31 symbols are in use and 1169 fillers
  // follow, 20000 to 21168. Ids must fit in 16 signed bits and stay below 20000 to keep clear of
  // the fillers.
  std::vector<int16_t> symbols{0};
  for (int id : map.spriteIds()) symbols.push_back(static_cast<int16_t>(id));
  for (int filler = 20000; symbols.size() < 1200; ++filler) symbols.push_back(static_cast<int16_t>(filler));
  return symbols;
}

fs::path packsFolder(const fs::path& folder) { return folder / "packs"; }

// Gives 0 for a missing file or one that does not start with a number, so 0 cannot serve as a real
// version.
int readVersion(const fs::path& file) {
  std::ifstream in(file);
  int version = 0;
  return (in >> version) ? version : 0;
}

}  // namespace

fs::path defaultContent() { return VELMAR_WORLDART_DIR; }

// Both servers take their secrets from here, which keeps the two in step.
ProtocolSecrets LocalWorld::secrets() {
  return ProtocolSecrets{"5ea7c64664b7005c86191366833ae3c195149a7e4bb93e221540540ca3d974cd", "local-world-session",
                         "LO", "LI"};
}

// Members are initialised in the order the class declares them, not the order written here:
// options_ and map_ must be declared before accounts_ and dictionary_, which read them.
LocalWorld::LocalWorld(LocalWorldOptions options)
    : options_(std::move(options)),
      map_(LocalMap::standard()),
      dictionary_(mapgen::DictionaryGenerator::generate(dictionarySymbols(map_))),
      accounts_(options_.folder / "accounts.txt", ClientUtils::scramble(AccountBook::kDemoPassword)) {
  contentVersion_ = copyContentIfNeeded();

  test::FakeGameServerOptions gameOptions;
  gameOptions.secrets = secrets();
  gameOptions.port = options_.gamePort;
  // The callbacks hold a bare this, so the servers must not call them once this object is gone;
  // the destructor stops both.
  gameOptions.onFrame = [this](test::FakeGameConnection& connection, const test::ClientFrame& frame) {
    onGameFrame(connection, frame);
  };
  game_ = std::make_unique<test::FakeGameServer>(std::move(gameOptions));

  test::FakeLoginScript script;
  script.secrets = secrets();
  script.listenPort = options_.loginPort;
  // Asks the running server for its port instead of repeating the option, so clients are sent to
  // the port it reports.
  script.gamePort = game_->port();
  script.world = 1;
  script.chunkSize = 4096;
  script.chunkDelayMs = options_.paceMs;
  script.motdNumber = options_.motdNumber;
  script.motd = options_.motd;
  script.onFrame = [this](test::FakeLoginSession&, const std::vector<uint8_t>& payload) {
    std::lock_guard<std::mutex> lock(mutex_);
    receivedLogin_.push_back(payload.empty() ? -1 : payload[0]);
    return false;  // only noted; the script answers as usual
  };
  for (const auto& entry : fs::directory_iterator(packsFolder(options_.folder))) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name.rfind("pack", 0) != 0) continue;
    int number = 0;
    try {
      // The number is what follows "pack": "pack12" gives 12. A name with no digits there, such as
      // "pack" alone, makes stoi throw and the folder is skipped.
      number = std::stoi(name.substr(4));
    } catch (const std::exception&) {
      continue;
    }
    script.graphics[number] = test::FakePack::fromFolder(number, contentVersion_, entry.path());
  }
  test::FakePack dictionary;
  dictionary.folder = kDictionaryFolder;
  // The same number versions the dictionary and its list, so raising kMapVersion changes both
  // together.
  dictionary.version = kMapVersion;
  dictionary.files = {{"dictionary040.cli", dictionary_.fileBytes}};
  script.dictionary = std::move(dictionary);
  script.dictionaryId = kDictionaryId;
  script.dictionaryListVersion = kMapVersion;
  login_ = std::make_unique<test::FakeLoginServer>(std::move(script));
}

LocalWorld::~LocalWorld() { stop(); }

// The login server stops first, so it no longer sends clients to a game server that is shutting
// down. The destructor calls this too, so after an explicit stop() each server's stop() runs a
// second time.
void LocalWorld::stop() {
  if (login_) login_->stop();
  if (game_) game_->stop();
}

int LocalWorld::copyContentIfNeeded() {
  const std::string versionFile = worldart::WorldArtWriter::kVersionFile;
  const int version = readVersion(options_.content / versionFile);
  if (version <= 0) {
    throw std::runtime_error("no generated content in " + options_.content.string() +
                             " (the build writes it: cmake --build <dir> --target velmar_worldart_content)");
  }
  const fs::path marker = options_.folder / versionFile;
  // The copy is skipped only if no regeneration is asked for, the marker holds the content's
  // version and the packs folder is there; deleting that folder is enough to force a new copy.
  if (!options_.regenerate && readVersion(marker) == version && fs::is_directory(packsFolder(options_.folder))) {
    return version;
  }
  // The old packs go first, so a pack that the new content has dropped does not linger and get
  // served.
  fs::remove_all(packsFolder(options_.folder));
  fs::create_directories(packsFolder(options_.folder));
  for (const auto& entry : fs::directory_iterator(options_.content)) {
    // Only folders are copied; loose files beside them, the version file among them, stay behind.
    if (entry.is_directory()) {
      fs::copy(entry.path(), packsFolder(options_.folder) / entry.path().filename(), fs::copy_options::recursive);
    }
  }
  // Written after the copy: if copying a new version throws, the marker still holds the old number
  // and the next start copies again.
  std::ofstream(marker, std::ios::trunc) << version << '\n';
  return version;
}

int LocalWorld::loginPort() const { return login_->port(); }
int LocalWorld::gamePort() const { return game_->port(); }

std::string LocalWorld::readyLine() const {
  return "velmar_localworld ready login=" + std::to_string(loginPort()) + " game=" + std::to_string(gamePort());
}

std::shared_ptr<LocalGameSession> LocalWorld::sessionFor(test::FakeGameConnection& connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The lookup inserts an empty entry for a new connection, filled on the next line. The lock
  // covers both steps, so two threads cannot each make a session for one connection.
  auto& session = sessions_[&connection];
  if (!session) session = std::make_shared<LocalGameSession>(map_, dictionary_, accounts_);
  return session;
}

void LocalWorld::onGameFrame(test::FakeGameConnection& connection, const test::ClientFrame& frame) {
  {
    // The inner block releases the lock before sessionFor() takes the same mutex, which is not
    // recursive and would otherwise deadlock. The session's onFrame() then runs without it, so a
    // slow frame does not hold up the getters.
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(frame.payload);
  }
  sessionFor(connection)->onFrame(connection, frame.payload);
}

std::vector<int> LocalWorld::receivedGameOpcodes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> out;
  // An empty payload has no opcode and is listed as -1, which keeps the positions in line with
  // receivedGamePayloads().
  for (const auto& payload : received_) out.push_back(payload.empty() ? -1 : payload[0]);
  return out;
}

std::vector<int> LocalWorld::receivedLoginOpcodes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return receivedLogin_;
}

std::vector<std::vector<uint8_t>> LocalWorld::receivedGamePayloads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, so the caller can read it while new frames arrive.
  return received_;
}

}  // namespace velmar::localworld

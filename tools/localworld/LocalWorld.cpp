#include "LocalWorld.h"

#include <fstream>
#include <iostream>

#include "FakeGameServer.h"
#include "FakeLoginServer.h"
#include "LocalGameSession.h"
#include "core/ClientUtils.h"
#include "packgen/PackGenerator.h"

namespace velmar::localworld {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the generated content changes, so an older folder is
// written again; otherwise a second login downloads nothing.
constexpr int kContentVersion = 2;
constexpr uint64_t kPackSeed = 20261226;

// The client parses only dictionaries of at least 1200 symbols: the map's
// sprites come first (short codes), unused values fill the rest.
std::vector<int16_t> dictionarySymbols(const LocalMap& map) {
  std::vector<int16_t> symbols{0};
  for (int id : map.spriteIds()) symbols.push_back(static_cast<int16_t>(id));
  for (int filler = 20000; symbols.size() < 1200; ++filler) symbols.push_back(static_cast<int16_t>(filler));
  return symbols;
}

static_assert(LocalWorld::kGraphicsPack == LocalMap::kOutfitPack, "items and outfits come from the first pack");

fs::path packsFolder(const fs::path& folder) { return folder / "packs"; }

}  // namespace

ProtocolSecrets LocalWorld::secrets() {
  return ProtocolSecrets{"5ea1ed0c0ffee0dd5ea1ed0c0ffee0dd5ea1ed0c0ffee0dd5ea1ed0c0ffee0dd", "local-world-session",
                         "LO", "LI"};
}

LocalWorld::LocalWorld(LocalWorldOptions options)
    : options_(std::move(options)),
      map_(LocalMap::standard(kGraphicsPack)),
      dictionary_(mapgen::DictionaryGenerator::generate(dictionarySymbols(map_))),
      accounts_(options_.folder / "accounts.txt", ClientUtils::scramble(AccountBook::kDemoPassword)) {
  writePacksIfNeeded();

  test::FakeGameServerOptions gameOptions;
  gameOptions.secrets = secrets();
  gameOptions.port = options_.gamePort;
  gameOptions.onFrame = [this](test::FakeGameConnection& connection, const test::ClientFrame& frame) {
    onGameFrame(connection, frame);
  };
  game_ = std::make_unique<test::FakeGameServer>(std::move(gameOptions));

  test::FakeLoginScript script;
  script.secrets = secrets();
  script.listenPort = options_.loginPort;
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
      number = std::stoi(name.substr(4));
    } catch (const std::exception&) {
      continue;
    }
    script.graphics[number] = test::FakePack::fromFolder(number, kContentVersion, entry.path());
  }
  test::FakePack dictionary;
  dictionary.folder = kDictionaryFolder;
  dictionary.version = kContentVersion;
  dictionary.files = {{"dictionary040.cli", dictionary_.fileBytes}};
  script.dictionary = std::move(dictionary);
  script.dictionaryId = kDictionaryId;
  script.dictionaryListVersion = kContentVersion;
  login_ = std::make_unique<test::FakeLoginServer>(std::move(script));
}

LocalWorld::~LocalWorld() { stop(); }

void LocalWorld::stop() {
  if (login_) login_->stop();
  if (game_) game_->stop();
}

void LocalWorld::writePacksIfNeeded() {
  const fs::path marker = options_.folder / "content.version";
  {
    std::ifstream in(marker);
    int version = 0;
    if (!options_.regenerate && (in >> version) && version == kContentVersion && fs::is_directory(packsFolder(options_.folder))) {
      return;
    }
  }
  fs::remove_all(packsFolder(options_.folder));
  fs::create_directories(packsFolder(options_.folder));
  packgen::PackGenOptions packs;
  packs.seed = kPackSeed;
  packs.packs = {kGraphicsPack, kGraphicsPack + 1};
  packs.spritesPerSection = LocalMap::kSpritesPerSection;
  packgen::PackGenerator(packs).write(packsFolder(options_.folder));
  std::ofstream(marker, std::ios::trunc) << kContentVersion << '\n';
}

int LocalWorld::loginPort() const { return login_->port(); }
int LocalWorld::gamePort() const { return game_->port(); }

std::string LocalWorld::readyLine() const {
  return "velmar_localworld ready login=" + std::to_string(loginPort()) + " game=" + std::to_string(gamePort());
}

std::shared_ptr<LocalGameSession> LocalWorld::sessionFor(test::FakeGameConnection& connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& session = sessions_[&connection];
  if (!session) session = std::make_shared<LocalGameSession>(map_, dictionary_, accounts_);
  return session;
}

void LocalWorld::onGameFrame(test::FakeGameConnection& connection, const test::ClientFrame& frame) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(frame.payload);
  }
  sessionFor(connection)->onFrame(connection, frame.payload);
}

std::vector<int> LocalWorld::receivedGameOpcodes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> out;
  for (const auto& payload : received_) out.push_back(payload.empty() ? -1 : payload[0]);
  return out;
}

std::vector<int> LocalWorld::receivedLoginOpcodes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return receivedLogin_;
}

std::vector<std::vector<uint8_t>> LocalWorld::receivedGamePayloads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

}  // namespace velmar::localworld

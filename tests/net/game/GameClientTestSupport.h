/*
 * Test doubles and a fixture for driving a GameClient against a fake game server. The recording
 * classes stand in for the client's host, login link and listeners, and turn callbacks into
 * counters and last values that a test can read. The fixture wires them into a fresh client before
 * each test and starts the server on first use. A test usually connects, triggers something and
 * polls a recorder with waitUntil, because callbacks can arrive on another thread.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeGameServer.h"
#include "TempDir.h"
#include "TestApplication.h"
#include "TestGameSettings.h"
#include "net/game/DisconnectListener.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/game/InventoryListener.h"
#include "net/game/LoginLink.h"
#include "net/game/WorldEventListener.h"
#include "net/login/LoginProgressListener.h"
#include "net/wire/PacketReader.h"

namespace velmar::nettest {

using Bytes = std::vector<uint8_t>;

// Checks the condition about every 2 ms until it holds or the time is up. The steady clock keeps
// wall-clock changes from stretching or cutting the wait.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last check after the deadline, so a condition that came true during the final sleep still
  // counts. A timeout of 0 also gets its one check here.
  return condition();
}

class RecordingHost : public GameClientHost {
 public:
  std::string translate(const std::string& language, const std::string& key) override {
    return "[" + language + "] " + key;
  }
  void stopMusic() override { ++stopMusicCalls; }
  void stopAllSounds() override { ++stopSoundCalls; }
  void playSound(int id) override { lastSound = id; }
  void removePopups() override { ++removePopupCalls; }
  // Counts the call before it may throw, so a test can tell that the screen was requested even
  // when failGameScreen makes it fail.
  void showGameScreen(GameClient&) override {
    ++gameScreens;
    if (failGameScreen) throw std::runtime_error("screen broke");
  }
  void showConnectingScreen() override { ++connectingScreens; }
  void startDeferredCrashUpload(GameClient&) override { ++deferredUploads; }

  std::atomic<int> stopMusicCalls{0};
  std::atomic<int> stopSoundCalls{0};
  // Starts at -1 so that a played id of 0 differs from no sound at all.
  std::atomic<int> lastSound{-1};
  std::atomic<int> removePopupCalls{0};
  std::atomic<int> gameScreens{0};
  std::atomic<int> connectingScreens{0};
  std::atomic<int> deferredUploads{0};
  // Not atomic, unlike the counters: set it before the client can call showGameScreen from another
  // thread.
  bool failGameScreen = false;
};

class RecordingLoading : public LoginProgressListener {
 public:
  void onStatus(const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex);
    statuses.push_back(text);
  }
  void onProgress(float share) override { lastProgress.store(share); }
  void onMessageOfTheDay(int, const std::string&) override {}
  void onError(int code, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex);
    errors.emplace_back(code, text);
  }
  // Returns a copy made under the lock, so the caller can walk it while onError goes on appending.
  std::vector<std::pair<int, std::string>> errorList() {
    std::lock_guard<std::mutex> lock(mutex);
    return errors;
  }
  std::mutex mutex;
  // There is no locked getter for this one: hold the mutex when reading it while reports can still
  // arrive.
  std::vector<std::string> statuses;
  std::vector<std::pair<int, std::string>> errors;
  std::atomic<float> lastProgress{0};
};

class RecordingWorld : public WorldEventListener {
 public:
  // The size is stored before the count goes up, so a test that sees mapReplaced rise reads the
  // size of that map or of a later one. A positive delayMs blocks the calling thread first, like a
  // slow listener.
  void onMapReplaced(MapWindow tiles) override {
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    lastMapSize.store(static_cast<int>(tiles.size()));
    ++mapReplaced;
  }
  void onPlayerOutfitChanged(int, int, int, int, int, int, int, int, int, int, int) override {}
  void onCreatureAppeared(int, int, int, const std::string&, int, int, int, int, int, int, int, int, int, int, int,
                          int, int, int) override {}
  void onCreatureRemoved(int) override {}
  void onCreatureNameIcon(int, int) override {}
  void onCreatureStep(int, int) override {}
  void onCreaturePlaced(int, int, int8_t) override {}
  void onCreatureFacing(int, int) override {}
  void onCreatureAnimation(int, int) override {}
  void onCreatureOutfit(int, int, int, int, int, int, int, int, int, int, int, int) override {}
  void onCreatureSpeech(int, const std::string&) override {}
  std::atomic<int> mapReplaced{0};
  std::atomic<int> lastMapSize{-1};
  int delayMs = 0;
};

class RecordingInventory : public InventoryListener {
 public:
  void onAllSlots(const SlotValues& ids, const SlotValues& counts) override {
    ++allSlots;
    allZero = true;
    for (int i = 0; i < kSlotCount; ++i) allZero = allZero && ids[i] == 0 && counts[i] == 0;
  }
  void onSlotCleared(int) override {}
  void onSlot(int, int, int) override {}
  void onInfoText(const std::string&) override {}
  std::atomic<int> allSlots{0};
  std::atomic<bool> allZero{false};
};

class CountingDisconnect : public DisconnectListener {
 public:
  void onDisconnected() override { ++calls; }
  // Any other notice leaves both counters as they are, since calls counts only onDisconnected.
  void onDisconnectedAfterNotice(const std::string& notice) override {
    if (notice == "Restart") ++afterNotice;
  }
  std::atomic<int> calls{0};
  // Reports after the notice "Restart".
  std::atomic<int> afterNotice{0};
};

class RecordingLogin : public LoginLink {
 public:
  // Joins the arguments with bars, so one string comparison checks them all: 3, "en", "abc" and 7
  // give 3|en|abc|7. With fail set it throws before recording, and login keeps its earlier value.
  void sendLogin(int protocolVersion, const std::string& language, const std::string& clientName,
                 int clientRevision) override {
    if (fail) throw std::runtime_error("login connection closed");
    login = std::to_string(protocolVersion) + "|" + language + "|" + clientName + "|" + std::to_string(clientRevision);
  }
  void sendWorldChoice(int tileSize, int choice) override {
    world = std::to_string(tileSize) + "|" + std::to_string(choice);
  }
  void disconnect() override { ++disconnects; }
  bool fail = false;
  std::string login;
  std::string world;
  int disconnects = 0;
};

// Frames the client handed to its dispatcher, read by a tiny dispatcher of
// its own: opcode 1 carries a u16, opcode 2 a string, anything else nothing.
class FrameLog {
 public:
  // Walks the frame before storing it, so a frame on which a read throws is not recorded. The
  // bytes 0, 0, 1, 5, 0 are taken as the leading u16, opcode 1 and its u16, which leaves nothing
  // and ends the loop.
  void operator()(const uint8_t* data, size_t length) {
    PacketReader reader(data, length);
    reader.readU16();
    while (reader.remaining() > 0) {
      int op = reader.readU8();
      if (op == 1) reader.readU16();
      if (op == 2) reader.readString();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.emplace_back(data, data + length);
  }
  std::vector<Bytes> frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
  }
  size_t size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<Bytes> frames_;
};

class GameClientFixture : public ::testing::Test {
 protected:
  GameClientFixture() : app(fw::ApplicationType::iOS, 1280, 720) {}

  void SetUp() override { makeClient(); }

  // Override to configure the fake server. It is asked when server() first builds the server, so
  // later changes do not reach one that already runs.
  virtual test::FakeGameServerOptions serverOptions() { return {}; }

  // Call it again in a test to apply another timeout. The old client is destroyed first, so two
  // clients never report to the same recorders.
  void makeClient(int connectTimeoutMs = 5000) {
    client.reset();
    NetConfig config;
    config.secrets = test::FakeGameServerOptions::testSecrets();
    config.desyncFolder = desyncDir.path();
    config.connectTimeoutMs = connectTimeoutMs;
    config.frameTimeoutMs = frameTimeoutMs;
    client = std::make_unique<GameClient>(settings, host, &login, config);
    // Looks up frameLog at each call, so a test that replaces the pointer gets later frames in the
    // new log.
    client->setFrameHandler([this](const uint8_t* data, size_t length) { (*frameLog)(data, length); });
    client->setLoadingListener(&loading);
    client->setWorldEventListener(&world);
    client->setInventoryListener(&inventory);
    client->setDisconnectListener(&disconnected);
  }

  // Connects and waits until the cipher is on both ways.
  std::shared_ptr<test::FakeGameConnection> connectAndSwitch() {
    client->connect(server().host(), server().port());
    auto connection = server().waitForConnection();
    EXPECT_NE(connection, nullptr);
    // The EXPECT above does not leave the function, so this check prevents a null dereference
    // below. Callers must handle the null result too.
    if (!connection) return nullptr;
    EXPECT_TRUE(waitUntil([&] { return connection->clientEnciphers(); })) << "no 210 from the client";
    return connection;
  }

  // Built on demand, so an overridden serverOptions is called on a complete object and a test that
  // never connects starts no server.
  test::FakeGameServer& server() {
    if (!server_) server_ = std::make_unique<test::FakeGameServer>(serverOptions());
    return *server_;
  }

  // Copied into the config by makeClient, so a change takes effect only with the next client.
  int frameTimeoutMs = 30000;
  test::TestApplication app;
  test::TempDir desyncDir{"velmar-desync"};
  test::TestGameSettings settings;
  RecordingHost host;
  RecordingLogin login;
  RecordingLoading loading;
  RecordingWorld world;
  RecordingInventory inventory;
  CountingDisconnect disconnected;
  std::shared_ptr<FrameLog> frameLog = std::make_shared<FrameLog>();
  std::unique_ptr<test::FakeGameServer> server_;
  std::unique_ptr<GameClient> client;

  // The client goes first, while the server it may be connected to still exists.
  void TearDown() override {
    client.reset();
    server_.reset();
  }
};

}  // namespace velmar::nettest

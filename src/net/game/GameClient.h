#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/ApplicationType.h"
#include "net/game/NetConfig.h"

namespace fw {
class Thread;
}

namespace velmar {

class DisconnectListener;
class EffectTimerListener;
class GameClientHost;
class GameClientSettings;
class GameMessageDispatcher;
class InventoryListener;
class LoginLink;
class LoginProgressListener;
class PlayerEventListener;
class SessionCipher;
class SocketInput;
class StreamSocket;
class WorldEventListener;

// The connection to the game server: one per process, reused for every
// connection. connect starts "GameConnectionThread", which connects and
// makes the first sends; "GameResponseListener" reads frames, runs the
// cipher switch and hands each frame to the message dispatcher. Every send
// goes through sendFrame, which keeps frames whole across threads.
class GameClient {
 public:
  using FrameHandler = std::function<void(const uint8_t* frame, size_t length)>;

  GameClient(GameClientSettings& settings, GameClientHost& host, LoginLink* login, NetConfig config = NetConfig());
  ~GameClient();
  GameClient(const GameClient&) = delete;
  GameClient& operator=(const GameClient&) = delete;

  // The client that connected or was constructed last; none after its disconnect.
  static GameClient* getInstance();

  void setLoadingListener(LoginProgressListener* listener);
  void setWorldEventListener(WorldEventListener* listener);
  void setPlayerEventListener(PlayerEventListener* listener);
  void setEffectTimerListener(EffectTimerListener* listener);
  void setInventoryListener(InventoryListener* listener);
  void setDisconnectListener(DisconnectListener* listener);
  // The current listener, to compare with; calls go through callLoadingListener.
  LoginProgressListener* loadingListener() const { return loadingListener_.load(); }
  WorldEventListener* worldListener() const { return worldListener_.load(); }
  PlayerEventListener* playerListener() const { return playerListener_.load(); }
  EffectTimerListener* effectListener() const { return effectListener_.load(); }
  InventoryListener* inventoryListener() const { return inventoryListener_.load(); }
  DisconnectListener* disconnectListener() const { return disconnectListener_.load(); }
  // Calls the loading listener, if there is one, under the listeners' lock:
  // a setter waits for the call, and once it returns the listener it
  // replaced is called no more. Any thread; false when there is none.
  bool callLoadingListener(const std::function<void(LoginProgressListener&)>& call);

  GameClientSettings& settings() { return settings_; }
  GameClientHost& host() { return host_; }
  GameMessageDispatcher& dispatcher() { return *dispatcher_; }
  const NetConfig& config() const { return config_; }
  // The login connection this one reports to (none in tests).
  LoginLink* loginLink() const { return login_; }

  // Starts a connection and returns at once; closes the old one first.
  void connect(const std::string& host, int port);
  // Enciphers (once the cipher is on), frames and writes one payload.
  // Throws IoError: "not connected", a payload over 65535 bytes, a write failure.
  void sendFrame(std::vector<uint8_t> payload);
  // Closes the connection; any thread, any number of times.
  void disconnect();
  // Closes the connection and waits for every thread it started, so none
  // of them posts to the application any more; a connection still being
  // made is stale. Not from one of those threads.
  void shutdown();
  bool isConnected() const;

  // Runs one frame (length bytes and payload) through the dispatcher; a
  // frame that fails to decode is logged, recorded and dropped.
  void handleFrame(const std::vector<uint8_t>& frame);
  void dispatchFrame(const uint8_t* frame, size_t length);
  // Replaces the message dispatcher (tests and tools).
  void setFrameHandler(FrameHandler handler);

  std::shared_ptr<SessionCipher> sessionCipher() const;

  int getPingMillis() const { return pingMillis_.load(); }
  void measurePing();
  // The notice's text goes to the disconnect listener when the connection
  // closes within the notice window.
  void markServerNotice(const std::string& text = {});
  bool isWithinNoticeWindow() const;
  void clearServerNotice();

  // Closes the NPC dialogue window, if any (the game screen, close-all).
  void closeNpcDialog();

  void beginEnterGame();
  void enterGameScreen();
  void reconnectAfterCreation();

  bool wasDeathMenuShown() const { return deathMenuShown_.load(); }
  void setDeathMenuShown(bool shown) { deathMenuShown_.store(shown); }
  void markLeavingShop() { leavingShop_.store(true); }
  bool isLeavingShop() const { return leavingShop_.load(); }
  void clearLeavingShop() { leavingShop_.store(false); }

  static void setPendingAccount(const std::optional<std::string>& name, const std::optional<std::string>& email);
  static std::optional<std::string> pendingEmailFor(const std::optional<std::string>& name);
  static std::string platformName(fw::ApplicationType type);

  // Requests.
  void sendClientInfo();
  void sendSessionRequest();
  void sendLogin();
  void sendCreateCharacter();
  void sendEnterGame();
  void requestLogout();
  void sendProbeReply();
  void requestCharacterInfo();
  void sendMenuFooterChoice(int menuId, int choice);
  void sendMenuOptionChoice(int menuId, int footerId, int optionId);
  void sendMenuTextInput(int menuId, int inputNumber, const std::optional<std::string>& text);
  void sendMenuClosed(int menuId, int second, int third);
  void sendStep(int direction);
  void requestTake(int slot);
  void sendSlotFirstAction(int slot);
  void requestUseSlot(int slot);
  void requestLookTile(int x, int y);
  void sendSlotSecondAction(int slot);
  void requestLookCreature(int creatureId);
  void sendLocalSpeech(const std::string& text);
  void sendChannelMessage(const std::string& target, const std::string& text);
  void requestChatWithNpc(int creatureId);
  void sendNpcReply(int reply);
  void requestEnterShop(int x, int y);
  void requestLeaveShop();
  void requestTakeDepotItem(int fromSlot, int toSlot);
  void requestStoreDepotItem(int fromSlot, int toSlot);
  void requestSwitchDepotPage(int page);
  // Shows the text in the top message overlay (posted to the render thread).
  void showTopMessage(const std::string& text);
  void requestSetOutfit(const std::array<int, 9>& values);
  void sendCraftAction(int action, int argument);
  void sendCrashReport(const std::string& text);
  bool sendCrashReportAndClose(const std::string& text);

  // The file names of the desync records in the desync folder.
  static constexpr const char* kDesyncLog = "desync.log";
  static constexpr const char* kDesyncHex = "desync-frame.hex";
  static constexpr uintmax_t kDesyncLogLimit = 1024 * 1024;
  std::filesystem::path desyncFolder() const;

 private:
  struct Connection;

  void runConnection(const std::string& host, int port, uint64_t generation);
  void sendLocked(std::vector<uint8_t> payload);
  void startReader(const std::shared_ptr<Connection>& connection);
  void readLoop(const std::shared_ptr<Connection>& connection);
  void reportConnectFailure(const std::exception& failure, uint64_t generation);
  void reportMalformedFrame(const std::vector<uint8_t>& frame, const std::exception& failure);
  void postToRenderThread(std::function<void()> task);
  std::shared_ptr<Connection> currentConnection() const;
  void pruneThreads();

  GameClientSettings& settings_;
  GameClientHost& host_;
  LoginLink* login_;
  NetConfig config_;
  std::unique_ptr<GameMessageDispatcher> dispatcher_;
  mutable std::mutex handlerMutex_;
  std::shared_ptr<FrameHandler> frameHandler_;

  mutable std::mutex stateMutex_;  // guards connection_, cipher_, threads
  std::shared_ptr<Connection> connection_;
  std::shared_ptr<SessionCipher> cipher_;
  std::vector<std::shared_ptr<fw::Thread>> threads_;
  std::atomic<uint64_t> generation_{0};

  std::mutex sendMutex_;

  // Held while a frame is dispatched and while the disconnect calls the
  // listeners; the setters take it too.
  std::recursive_mutex listenerMutex_;
  std::atomic<LoginProgressListener*> loadingListener_{nullptr};
  std::atomic<WorldEventListener*> worldListener_{nullptr};
  std::atomic<PlayerEventListener*> playerListener_{nullptr};
  std::atomic<EffectTimerListener*> effectListener_{nullptr};
  std::atomic<InventoryListener*> inventoryListener_{nullptr};
  std::atomic<DisconnectListener*> disconnectListener_{nullptr};

  std::atomic<int64_t> stepSentMillis_{0};
  std::atomic<int32_t> pingMillis_{0};
  std::atomic<bool> noticeSeen_{false};
  std::atomic<int64_t> noticeTimeNanos_{-1};
  mutable std::mutex noticeMutex_;
  std::string noticeText_;
  std::atomic<bool> closing_{false};
  std::atomic<bool> deathMenuShown_{false};
  std::atomic<bool> leavingShop_{false};
  std::mutex desyncMutex_;
};

}  // namespace velmar

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "net/map/MapStreamDecoder.h"
#include "net/map/PositionMapAssembler.h"
#include "net/menus/ServerMenuCollector.h"
#include "net/windows/GameServerWindows.h"

namespace velmar {

class ClientUiPort;
class DispatchEnvironment;
class GameClient;
class GameReplySender;
class PacketReader;

// Turns one deciphered game-server frame (the two length bytes followed by
// the payload) into listener calls, settings changes, replies and render
// thread tasks. Runs on the connection's reader thread. Throws when a
// message runs past the end of the frame; the caller drops the rest.
class GameMessageDispatcher {
 public:
  using TaskPoster = GameServerWindows::TaskPoster;

  explicit GameMessageDispatcher(GameClient& client);
  ~GameMessageDispatcher();

  void dispatch(const uint8_t* data, size_t length);

  // Connection teardown hooks, called by GameClient::disconnect in order.
  void clearViewTiles();        // empties the view tile map
  void resetTileDictionary();   // resets and forgets the map dictionary
  void closeNpcDialog();        // closes the NPC dialogue window, if any
  // A new connection: back to the file's ranking, an empty view, no half
  // received menu or position map, the world not entered yet.
  void resetForConnect();

  // Wiring. None set: the defaults (own player position, no screens,
  // requests through the client, tasks to the current application).
  void setEnvironment(DispatchEnvironment* environment);
  void setUi(ClientUiPort* ui) { windows_.setUi(ui); }
  void setReplySender(GameReplySender* sender) { windows_.setReplySender(sender); }
  void setTaskPoster(TaskPoster poster);

  DispatchEnvironment& environment() const;
  GameServerWindows& windows() { return windows_; }
  // Reader thread (or while no reader runs).
  MapStreamDecoder& mapDecoder() { return decoder_; }

 private:
  struct Outfit {
    int parts[4] = {0, 0, 0, 0};
    int colours[5] = {0, 0, 0, 0, 0};
  };

  void dispatchMessage(int opcode, PacketReader& reader);
  bool dispatchWorld(int opcode, PacketReader& reader);
  bool dispatchPlayer(int opcode, PacketReader& reader);
  bool dispatchWindows(int opcode, PacketReader& reader);
  bool dispatchMenus(int opcode, PacketReader& reader);
  bool dispatchMap(int opcode, PacketReader& reader);

  Outfit readOutfit(PacketReader& reader, int lookType);
  static Outfit readOutfitBlock(PacketReader& reader);
  ServerMenuCollector::WireIcon readIconForm(PacketReader& reader, int kind);
  ViewGeometry view() const;
  int viewWidth() const;
  void initialWorldData(PacketReader& reader);
  void reportGuardFailure(const char* what, const std::exception& failure);

  GameClient& client_;
  std::recursive_mutex mutex_;
  std::unique_ptr<DispatchEnvironment> defaultEnvironment_;
  std::atomic<DispatchEnvironment*> environment_{nullptr};
  GameServerWindows windows_;
  MapStreamDecoder decoder_;
  PositionMapAssembler positionChunks_;
  ServerMenuCollector menu_;
  // The connection entered the world: a later initial world data keeps the
  // ranking in step but shows no second game screen.
  bool handedOver_ = false;
};

}  // namespace velmar

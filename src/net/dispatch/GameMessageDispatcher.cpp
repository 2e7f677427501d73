/*
 * Turns frames from the game server into calls on the client's listeners and on windows_. dispatch
 * takes the lock, skips the frame length and reads one opcode after another; five groups of
 * handlers are asked in turn until one knows the opcode. Messages carry no length of their own, so
 * a handler has to read its exact fields even when nobody listens, or the next opcode is taken
 * from the wrong byte. The map decoder, position chunks, half-built menu and hand-over flag live
 * on between frames, so resetForConnect has to run between connections.
 */
#include "net/dispatch/GameMessageDispatcher.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "net/dispatch/DefaultDispatchEnvironment.h"
#include "net/dispatch/GameReplySender.h"
#include "net/dispatch/GameScreenPort.h"
#include "net/game/EffectTimerListener.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/game/GameClientSettings.h"
#include "net/game/InventoryListener.h"
#include "net/game/PlayerEventListener.h"
#include "net/game/WorldEventListener.h"
#include "net/login/LoginProgressListener.h"
#include "net/map/PositionMapDecoder.h"
#include "net/map/PositionMapMergeTask.h"
#include "net/wire/PacketReader.h"

namespace velmar {

namespace {

constexpr const char* kTag = "GameClient";
// Has to match the highest opcode handled below, case 203 in dispatchMap. dispatch drops anything
// above it before a handler is asked, so a new message with a higher opcode also needs this
// raised.
constexpr int kLastOpcode = 203;

// Eight digits and the terminator are the most a 32-bit value needs, so 16 bytes suffice. No
// prefix or padding is added: 31 gives "1f" and 0 gives "0".
std::string hexLower(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", value);
  return buffer;
}

}  // namespace

// The decoder gets a callback instead of a dictionary, so each request goes to the environment in
// force at that moment, and a later setEnvironment reaches the decoder without rebuilding it.
GameMessageDispatcher::GameMessageDispatcher(GameClient& client)
    : client_(client),
      defaultEnvironment_(std::make_unique<DefaultDispatchEnvironment>()),
      windows_(client, {}),
      decoder_([this] { return environment().catalogueDictionary(); }) {
  // windows_ is handed a plain pointer, so it needs the default environment from the start;
  // setEnvironment updates both places together.
  windows_.setEnvironment(defaultEnvironment_.get());
}

// Defined here, where the default environment is a complete type, because the unique_ptr member
// has to be able to delete it.
GameMessageDispatcher::~GameMessageDispatcher() = default;

// The caller keeps ownership, so the environment must outlive its use here or be withdrawn first
// by passing null. Null brings back the built-in default for this class and for windows_ alike.
void GameMessageDispatcher::setEnvironment(DispatchEnvironment* environment) {
  environment_.store(environment);
  windows_.setEnvironment(environment != nullptr ? environment : defaultEnvironment_.get());
}

void GameMessageDispatcher::setTaskPoster(TaskPoster poster) { windows_.setTaskPoster(std::move(poster)); }

// The pointer is loaded once into a local, so the null test and the dereference see the same value
// even if setEnvironment runs on another thread in between.
DispatchEnvironment& GameMessageDispatcher::environment() const {
  DispatchEnvironment* environment = environment_.load();
  return environment != nullptr ? *environment : *defaultEnvironment_;
}

// Takes the same lock as dispatch, so a call from another thread waits for the current frame to
// finish and cannot clear tiles in the middle of a decode. The mutex is recursive, so a handler
// running inside dispatch may call this too.
void GameMessageDispatcher::clearViewTiles() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  decoder_.clearViewTiles();
}

// Goes further than clearViewTiles: the decoder also lets go of its dictionary and has to obtain
// one again through the callback given in the constructor.
void GameMessageDispatcher::resetTileDictionary() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  decoder_.resetAndForgetDictionary();
}

void GameMessageDispatcher::closeNpcDialog() { windows_.closeNpcDialog(); }

// Call this before the first frame of a new connection. Without it handedOver_ would still be set
// from the last one, and initialWorldData would return without entering the game; leftover chunks
// or menu parts would also mix with the new server's data.
void GameMessageDispatcher::resetForConnect() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  decoder_.clearViewTiles();
  // Forgotten too: the next coded message takes the catalogue's dictionary,
  // which a pack download may have replaced since.
  decoder_.resetAndForgetDictionary();
  positionChunks_.clear();
  menu_.clear();
  handedOver_ = false;
}

int GameMessageDispatcher::viewWidth() const { return client_.settings().getViewWidthTiles(); }

// A snapshot, not a live view: the player position is copied at the time of the call. Handlers
// that move the player must therefore store the new position first and ask for the geometry
// afterwards.
ViewGeometry GameMessageDispatcher::view() const {
  ViewGeometry geometry;
  geometry.width = client_.settings().getViewWidthTiles();
  geometry.height = client_.settings().getViewHeightTiles();
  geometry.player = environment().getPlayerPosition();
  return geometry;
}

// Logs and returns without rethrowing, so a message whose guarded part failed is given up while
// dispatch goes on with the rest of the frame.
void GameMessageDispatcher::reportGuardFailure(const char* what, const std::exception& failure) {
  fw::Log::error(kTag, std::string(what) + ": " + failure.what(), failure);
}

// Fills the parts and then the colours in wire order. The listener calls further down pass the
// first two of each swapped, as index 1, 0, 2 and so on, so keep the order here and there in step.
GameMessageDispatcher::Outfit GameMessageDispatcher::readOutfitBlock(PacketReader& reader) {
  Outfit outfit;
  for (int& part : outfit.parts) part = reader.readU16();
  for (int& colour : outfit.colours) colour = reader.readColor();
  return outfit;
}

// An enlarged sprite has no outfit block on the wire, so nothing is read and a default Outfit
// comes back. The sprite rule decides how many bytes are consumed: if it disagreed with the
// server, the fields after the outfit would be read from the wrong place.
GameMessageDispatcher::Outfit GameMessageDispatcher::readOutfit(PacketReader& reader, int lookType) {
  if (environment().isEnlargedSprite(lookType)) return Outfit{};
  return readOutfitBlock(reader);
}

// The caller has already read the kind byte. Kind 3 carries flags and a look type, then an outfit
// block only if bit 0 of the flags is set: flags 1 or 3 bring one, flags 2 does not. The sprite
// rule is not asked here, unlike in readOutfit. Any other kind is a single 16-bit id.
ServerMenuCollector::WireIcon GameMessageDispatcher::readIconForm(PacketReader& reader, int kind) {
  ServerMenuCollector::WireIcon icon;
  icon.kind = kind;
  if (kind == 3) {
    icon.flags = reader.readU8();
    icon.lookType = reader.readU16();
    if (icon.flags & 1) {
      Outfit outfit = readOutfitBlock(reader);
      for (int i = 0; i < 4; ++i) icon.parts[static_cast<size_t>(i)] = outfit.parts[i];
      for (int i = 0; i < 5; ++i) icon.colours[static_cast<size_t>(i)] = outfit.colours[i];
    }
  } else {
    icon.id = reader.readU16();
  }
  return icon;
}

void GameMessageDispatcher::dispatch(const uint8_t* data, size_t length) {
  // Held for the whole frame, so the decoder, chunks and menu change for one frame at a time.
  // Listeners are called with it held; the same thread may lock it again, while other threads
  // wait.
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  PacketReader reader(data, length, 0);
  reader.readU16();  // the frame length
  while (reader.remaining() > 0) {
    int opcode = reader.readU8();
    // Only the opcode byte is skipped, and reading resumes at the next one. With the bytes 0, 204,
    // 20 the first two are passed over and 20 is dispatched.
    if (opcode == 0 || opcode > kLastOpcode) continue;
    dispatchMessage(opcode, reader);
  }
}

void GameMessageDispatcher::dispatchMessage(int opcode, PacketReader& reader) {
  // Each group returns true once it has consumed the message. No opcode appears in two groups, so
  // the order of these calls does not change the outcome; a new opcode must keep to one group.
  if (dispatchMap(opcode, reader)) return;
  if (dispatchWorld(opcode, reader)) return;
  if (dispatchPlayer(opcode, reader)) return;
  if (dispatchMenus(opcode, reader)) return;
  dispatchWindows(opcode, reader);
  // Opcodes without a row consume only their own byte.
}

// ---- coded map messages ----

void GameMessageDispatcher::initialWorldData(PacketReader& reader) {
  // The lists in this message are read and dropped. They still have to be walked entry by entry,
  // since the second one varies in length: each entry has an outfit block or not, depending on its
  // look type.
  decoder_.skipSymbolList(reader);
  int a = reader.readU8();
  for (int i = 0; i < a; ++i) reader.readU16();
  int b = reader.readU8();
  for (int i = 0; i < b; ++i) {
    reader.readU8();
    int look = reader.readU16();
    readOutfit(reader, look);
  }
  if (reader.remaining() >= 1) reader.readU8();
  // One game screen per connection. Entering again would throw the HUD and
  // the world away and send what arrives before the new screen shows to
  // the old one, which drops it; a stream that repeats this message (or a
  // corrupt frame that spells it) cost a screen each time.
  if (handedOver_) return;
  // Stays set for the rest of the connection; resetForConnect clears it. The fields above are read
  // before the test, so a repeated message is still consumed in full.
  handedOver_ = true;
  client_.beginEnterGame();
}

bool GameMessageDispatcher::dispatchMap(int opcode, PacketReader& reader) {
  switch (opcode) {
    case 13:
      try {
        initialWorldData(reader);
      } catch (const std::exception& failure) {
        // Without the hand-over the player would wait on the connecting
        // screen for ever: tell it.
        reportGuardFailure("initial world data failed", failure);
        // The failure ends here and is not passed on to the caller of dispatch. The listener gets
        // a message translated into the language of the settings.
        client_.callLoadingListener([&](LoginProgressListener& listener) {
          listener.onError(1, client_.host().translate(client_.settings().getLanguage(),
                                                       "id_connection_to_game_server_lost"));
        });
      }
      return true;
    case 100: {
      // Taken once, before decoding, so that the decoded window and the cache reload below are
      // both centred on the same player position.
      const ViewGeometry geometry = view();
      try {
        MapWindow tiles = decoder_.decodeWindow(reader, geometry);
        if (WorldEventListener* world = client_.worldListener()) world->onMapReplaced(std::move(tiles));
      } catch (const std::exception&) {
        // The next full window starts over from the file's ranking.
      }
      // Decoded or not, the local map cache (when there is one) fills in around the player.
      if (client_.settings().isLocalMapCacheEnabled() && client_.host().hasClientMapCache()) {
        // dynamic_cast gives null for a null pointer as well as for a listener that is not a
        // GameScreenPort, so this one test covers both cases.
        if (auto* screen = dynamic_cast<GameScreenPort*>(client_.worldListener())) {
          const TilePosition& p = geometry.player;
          screen->reloadTilesAround(p.getX(), p.getY(), p.getFloor());
        }
      }
      return true;
    }
    case 101:
    case 102:
    case 103:
    case 104: {
      client_.measurePing();
      // The step moves the stored position by one tile before the strip is decoded, because view()
      // below must already describe the new surroundings. From (100, 50), opcode 101 leads to
      // (100, 49) and 102 to (101, 50); the floor stays. The new position is kept even if decoding
      // fails.
      TilePosition p = environment().getPlayerPosition();
      int x = p.getX(), y = p.getY();
      if (opcode == 101) --y;
      if (opcode == 102) ++x;
      if (opcode == 103) ++y;
      if (opcode == 104) --x;
      environment().setPlayerPosition(TilePosition(x, y, p.getFloor()));
      try {
        MapWindow strip = decoder_.applyMapShift(reader, opcode, view());
        WorldEventListener* world = client_.worldListener();
        // An empty strip is not reported, so the listener is called only when there are tiles to
        // show.
        if (world != nullptr && !strip.empty()) world->onMapReplaced(std::move(strip));
      } catch (const std::exception& failure) {
        reportGuardFailure("map shift failed", failure);
      }
      return true;
    }
    case 115: {
      // Read outside the guarded part, with the view width the index is based on. indexToPosition
      // then turns it into map coordinates relative to the player's current position.
      int index = reader.readViewIndex(viewWidth(), true);
      try {
        TilePosition position = view().indexToPosition(index);
        std::vector<int> ids = decoder_.decodeSingleTile(reader);
        if (auto* screen = dynamic_cast<GameScreenPort*>(client_.worldListener())) {
          screen->setTileIds(position.getX(), position.getY(), position.getFloor(), ids);
        }
      } catch (const std::exception& failure) {
        reportGuardFailure("single tile failed", failure);
      }
      return true;
    }
    case 116: {
      int x = reader.readU16Bytes();
      int y = reader.readU16Bytes();
      try {
        // The message names only x and y, so the tile is placed on the floor the player is on now.
        int floor = environment().getPlayerPosition().getFloor();
        std::vector<int> ids = decoder_.decodeSingleTile(reader);
        if (auto* screen = dynamic_cast<GameScreenPort*>(client_.worldListener())) {
          screen->setTileIds(x, y, floor, ids);
        }
      } catch (const std::exception& failure) {
        reportGuardFailure("single tile failed", failure);
      }
      return true;
    }
    case 203: {
      int index = reader.readU16();
      int count = reader.readU16();
      int n = reader.readU16();
      // The payload is taken off the reader before the guarded part, so a failure while joining or
      // decoding leaves the reader at the end of this message and the next opcode is found.
      std::vector<uint8_t> bytes = reader.readBytes(static_cast<size_t>(n));
      try {
        std::optional<std::vector<uint8_t>> joined = positionChunks_.receive(index, count, std::move(bytes));
        // No result means there is no complete map to decode yet; the chunks kept in
        // positionChunks_ wait for later messages.
        if (!joined) return true;
        std::optional<PositionMap> map = PositionMapDecoder::decode(*joined);
        // A map that could not be decoded or holds nothing is dropped without a task. Otherwise it
        // is moved into a shared const object, so the task can hold it without copying its
        // contents.
        if (map && !map->empty()) {
          windows_.post(PositionMapMergeTask(client_, std::make_shared<const PositionMap>(std::move(*map))));
        }
      } catch (const std::exception&) {
        // Discards what was gathered, so the next chunks are not joined to data that has already
        // failed.
        positionChunks_.clear();
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- world and creatures ----

bool GameMessageDispatcher::dispatchWorld(int opcode, PacketReader& reader) {
  // May be null. The cases below therefore read all their fields first and test it only before the
  // call; moving a read inside the test would leave bytes behind that would pass for opcodes.
  WorldEventListener* world = client_.worldListener();
  const int w = viewWidth();
  switch (opcode) {
    case 34: {
      int id = reader.readU8();
      int level = reader.readI32();
      if (world) world->onCreatureLevel(id, level);
      return true;
    }
    case 35: {
      int id = reader.readU8();
      int aura = reader.readU16();
      if (world) world->onCreatureAura(id, aura);
      return true;
    }
    case 36: {
      int effect = reader.readU16();
      int x = reader.readU16();
      int y = reader.readU16();
      environment().playSpellEffect(effect, x, y);
      return true;
    }
    case 105: {
      int x = reader.readU16();
      int y = reader.readU16();
      int floor = reader.readU8();
      TilePosition target(x, y, floor);
      // Has to be worked out before the new position is stored, or the comparison would always
      // find them equal. It is false when the server sends the player to the tile already
      // recorded.
      bool changed = !(environment().getPlayerPosition() == target);
      environment().setPlayerPosition(target);
      if (world != nullptr) {
        GameClient* client = &client_;
        // The task looks the listener up again when it runs, since the one seen here may be gone
        // by then. It holds a plain pointer to the client, which therefore has to outlive the
        // posted task.
        windows_.post([client, changed] {
          if (WorldEventListener* listener = client->worldListener()) listener->onResetMovement(changed);
        });
      }
      try {
        // Guarded on its own, so a failed request does not prevent the teleport time from being
        // set or the rest of the frame from being read.
        windows_.sender().requestCharacterInfo();
      } catch (const std::exception& failure) {
        reportGuardFailure("character information request failed", failure);
      }
      windows_.setTeleportTime(fw::Time::nanoTime());
      return true;
    }
    case 110: {
      int index = reader.readViewIndex(w, true);
      int item = reader.readU16();
      int count = reader.readU8();
      if (world) world->onGroundItemSet(index, item, count);
      return true;
    }
    case 111: {
      int index = reader.readViewIndex(w, true);
      if (world) world->onGroundItemRemoved(index);
      return true;
    }
    case 120: {
      int id = reader.readU8();
      int sub = reader.readU8();
      int look = reader.readU16();
      Outfit o = readOutfit(reader, look);
      if (world) {
        // Parts and colours are passed with the first two swapped against the wire: index 1 comes
        // before index 0, and the others keep their order. Cases 127 and 160 do the same.
        world->onCreatureOutfit(id, sub, look, o.parts[1], o.parts[0], o.parts[2], o.parts[3], o.colours[1],
                                o.colours[0], o.colours[2], o.colours[3], o.colours[4]);
      }
      return true;
    }
    case 121:
    case 122:
    case 123:
    case 124: {
      int id = reader.readU8();
      // Maps the four opcodes to a direction from 0 to 3: 121 gives 0 and 124 gives 3.
      if (world) world->onCreatureStep(id, opcode - 121);
      return true;
    }
    case 125: {
      int id = reader.readU8();
      if (world) world->onCreatureRemoved(id);
      return true;
    }
    case 127: {
      int id = reader.readU8();
      int index = reader.readViewIndex(w, true);
      int facing = reader.readU8();
      std::string name = reader.readText();
      int kind = reader.readU8();
      int sub = reader.readU8();
      int look = reader.readU16();
      Outfit o = readOutfit(reader, look);
      int level = reader.readU16();
      int icon = reader.readU8();
      if (world) {
        world->onCreatureAppeared(id, index, facing, name, kind, look, sub, o.parts[1], o.parts[0], o.parts[2],
                                  o.parts[3], o.colours[1], o.colours[0], o.colours[2], o.colours[3], o.colours[4],
                                  level, icon);
      }
      return true;
    }
    case 128: {
      int id = reader.readU8();
      int index = reader.readViewIndex(w, true);
      int facing = reader.readU8();
      // The byte is reinterpreted as signed here, unlike the facing in case 127: 255 reaches the
      // listener as -1, while 0 to 127 stay as they are.
      if (world) world->onCreaturePlaced(id, index, static_cast<int8_t>(facing));
      return true;
    }
    case 129: {
      int id = reader.readU8();
      int direction = reader.readU8();
      if (world) world->onCreatureFacing(id, direction);
      return true;
    }
    case 130: {
      int index = reader.readViewIndex(w, true);
      int effect = reader.readU8();
      if (world) world->onTileEffect(index, effect);
      return true;
    }
    case 131: {
      int index = reader.readViewIndex(w, true);
      int kind = reader.readU8();
      std::string text = reader.readText();
      if (world) world->onFloatingText(index, kind, text);
      return true;
    }
    case 132: {
      int id = reader.readU8();
      int animation = reader.readU8();
      if (world) world->onCreatureAnimation(id, animation);
      return true;
    }
    case 133: {
      int action = reader.readU8();
      if (world) world->onPlayerAction(action);
      return true;
    }
    case 134: {
      int direction = reader.readU8();
      if (world) world->onPlayerFacing(direction);
      return true;
    }
    case 160: {
      int sub = reader.readU8();
      int look = reader.readU16();
      Outfit o = readOutfit(reader, look);
      if (world) {
        world->onPlayerOutfitChanged(sub, look, o.parts[1], o.parts[0], o.parts[2], o.parts[3], o.colours[1],
                                     o.colours[0], o.colours[2], o.colours[3], o.colours[4]);
      }
      return true;
    }
    case 170: {
      int id = reader.readU8();
      std::string text = reader.readText();
      if (world) world->onCreatureSpeech(id, text);
      return true;
    }
    case 196: {
      int id = reader.readU8();
      int icon = reader.readU8();
      if (world) world->onCreatureNameIcon(id, icon);
      return true;
    }
    case 200: {
      int id = reader.readU8();
      int millis = reader.readU16();
      if (world) world->onCreatureStepDuration(id, millis);
      return true;
    }
    default:
      return false;
  }
}

// ---- the player, inventory, timers, chat ----

bool GameMessageDispatcher::dispatchPlayer(int opcode, PacketReader& reader) {
  // Each of the three listeners can be missing independently of the others, so every case tests
  // the one it calls, after reading its fields.
  PlayerEventListener* player = client_.playerListener();
  InventoryListener* inventory = client_.inventoryListener();
  EffectTimerListener* effects = client_.effectListener();
  switch (opcode) {
    case 1: {
      int millis = reader.readU16();
      if (player) player->onStepDuration(millis);
      return true;
    }
    case 26: {
      int32_t mask = reader.readI32();
      // Logged whether or not a listener is set. The cast to unsigned shows the raw bits, so -1
      // appears as 0xffffffff.
      fw::Log::info("WIDESTATUS", "mask=0x" + hexLower(static_cast<uint32_t>(mask)));
      if (player) player->onWideStatusMask(mask);
      return true;
    }
    case 27: {
      int32_t level = reader.readI32();
      if (player) player->onLevelLabel(level);
      return true;
    }
    case 28:
    case 29: {
      int32_t current = reader.readI32();
      int32_t maximum = reader.readI32();
      if (player) {
        if (opcode == 28) {
          player->onManaPair(current, maximum);
        } else {
          player->onHealthPair(current, maximum);
        }
      }
      return true;
    }
    case 33: {
      int preset = reader.readU8();
      int value = reader.readU8();
      if (player) player->onScreenPreset(preset, value);
      return true;
    }
    case 52: {
      int32_t value = reader.readI32();
      reader.readU8();
      if (player) player->onExtraStatB(value);
      return true;
    }
    case 117: {
      int id = reader.readU8();
      int a = reader.readU8();
      int c = reader.readU8();
      int value = reader.readU8();
      if (player) player->onCreatureBarsWithValue(id, a, c, value);
      return true;
    }
    case 118: {
      int id = reader.readU8();
      int a = reader.readU8();
      int b = reader.readU8();
      if (player) player->onCreatureBars(id, a, b);
      return true;
    }
    case 119: {
      int id = reader.readU8();
      int percent = reader.readU8();
      if (player) player->onCreatureBarA(id, percent);
      return true;
    }
    case 126: {
      int id = reader.readU8();
      int percent = reader.readU8();
      if (player) player->onCreatureBar(id, percent);
      return true;
    }
    case 140: {
      InventoryListener::SlotValues ids{};
      InventoryListener::SlotValues counts{};
      // All item ids come first and then all counts, not in pairs, so the two loops cannot be
      // merged. The length of SlotValues fixes how many of each are read.
      for (int& id : ids) id = reader.readU16();
      for (int& count : counts) count = reader.readU8();
      if (inventory) inventory->onAllSlots(ids, counts);
      return true;
    }
    case 141: {
      int slot = reader.readU8();
      int item = reader.readU16();
      int count = reader.readU8();
      if (inventory) inventory->onSlot(slot, item, count);
      return true;
    }
    case 142: {
      int slot = reader.readU8();
      if (inventory) inventory->onSlotCleared(slot);
      return true;
    }
    case 143: {
      int first = reader.readU8();
      int32_t second = reader.readI32();
      int32_t third = reader.readI32();
      if (player) player->onBoostTimer(first, second, third);
      return true;
    }
    case 150: {
      int health = reader.readU16();
      int maxHealth = reader.readU16();
      int mana = reader.readU16();
      int maxMana = reader.readU16();
      int64_t experience = reader.readI64();
      int64_t next = reader.readI64();
      int cooldown = reader.readU16();
      // Widened through uint32_t so that the upper half of the range stays positive: the bits of
      // -1 become 4294967295. A direct conversion to int64_t would carry the sign along.
      int64_t counter = static_cast<int64_t>(static_cast<uint32_t>(reader.readI32()));
      int level = reader.readU16();
      int mask = reader.readU16();
      // The argument order differs from the wire order: the cooldown is read after both experience
      // values but passed before them.
      if (player) player->onPlayerStats(health, maxHealth, mana, maxMana, cooldown, experience, next, counter, level, mask);
      return true;
    }
    case 151: {
      int v = reader.readU16();
      if (player) player->onHealth(v);
      return true;
    }
    case 152: {
      int v = reader.readU16();
      if (player) player->onMana(v);
      return true;
    }
    case 153: {
      int64_t first = reader.readI64();
      int64_t second = reader.readI64();
      if (player) player->onExperience(first, second);
      return true;
    }
    case 154: {
      int v = reader.readU16();
      if (player) player->onExtraStatA(v);
      return true;
    }
    case 155:
    case 197: {
      // Here the sign is kept when widening, unlike the counter in case 150: -1 on the wire
      // arrives as -1.
      int64_t v = reader.readI32();
      if (player) player->onCounterA(v);
      return true;
    }
    case 156: {
      int v = reader.readU16();
      if (player) player->onManaCooldown(v);
      return true;
    }
    case 157: {
      int v = reader.readU16();
      if (player) player->onStatusIconMask(v);
      return true;
    }
    case 159: {
      int32_t v = reader.readI32();
      if (player) player->onCounterB(v);
      return true;
    }
    case 161: {
      int slot = reader.readU8();
      int kind = reader.readU8();
      // For kind 3 the icon is read only to move past it, and the listener receives skill 0; other
      // kinds supply the number themselves.
      int skill = 0;
      if (kind == 3) {
        readIconForm(reader, kind);
      } else {
        skill = reader.readU16();
      }
      int value = reader.readU8();
      int cooldown = reader.readU16();
      if (effects) effects->onSkillSlot(slot, skill, value, cooldown);
      return true;
    }
    case 162: {
      int slot = reader.readU8();
      int kind = reader.readU8();
      int value = reader.readU16();
      if (effects) effects->onSlotCooldown(slot, kind, value);
      return true;
    }
    case 169:
    case 171: {
      std::string sender = reader.readText();
      std::string text = reader.readText();
      if (player) {
        if (opcode == 169) {
          player->onChatLine(sender, text);
        } else {
          player->onChannelChat(sender, text);
        }
      }
      return true;
    }
    case 186: {
      std::string command = reader.readText();
      if (player) player->onChannelCommand(command);
      return true;
    }
    case 194: {
      std::string text = reader.readText();
      if (inventory) inventory->onInfoText(text);
      return true;
    }
    case 198: {
      int32_t v = reader.readI32();
      if (player) player->onCounterC(v);
      return true;
    }
    default:
      return false;
  }
}

// ---- server menus ----

bool GameMessageDispatcher::dispatchMenus(int opcode, PacketReader& reader) {
  switch (opcode) {
    case 70: {
      // Opens a menu that spans several messages: this one starts it, 71 to 73 add text, input and
      // body, and 74 completes it. The unnamed reads pass over fields that are not kept but stand
      // between the id and the title.
      int menuId = reader.readU16();
      reader.readU16();
      reader.readText();
      std::string title = reader.readText();
      reader.readU8();
      menu_.begin(menuId, title);
      if (title == "Death") client_.setDeathMenuShown(true);
      windows_.closeShopForMenu();
      return true;
    }
    case 71: {
      std::string text = reader.readText();
      int style = reader.readU8();
      menu_.addTextLine(text, style);
      return true;
    }
    case 72: {
      std::string label = reader.readText();
      reader.readText();
      int maxLength = reader.readU16();
      int kind = reader.readU8();
      menu_.setInput(label, maxLength, kind);
      return true;
    }
    case 73: {
      std::string c1 = reader.readText();
      std::string c2 = reader.readText();
      std::string c3 = reader.readText();
      std::string description = reader.readText();
      reader.readU16();
      reader.readU8();
      int n = reader.readU16();
      std::vector<ServerMenuOption> options;
      // The count comes from the wire and can be as high as 65535, so at most 64 places are
      // reserved up front; beyond that the vector grows as options are really read. The footer in
      // case 74 does the same.
      options.reserve(static_cast<size_t>(n < 64 ? n : 64));
      for (int i = 0; i < n; ++i) {
        ServerMenuOption option;
        option.optionId = reader.readI32();
        int kind = reader.readU8();
        ServerMenuCollector::WireIcon icon = readIconForm(reader, kind);
        option.text1 = reader.readText();
        option.text2 = reader.readText();
        option.text3 = reader.readText();
        option.style = ServerMenuCollector::mapStyle(reader.readU8());
        ServerMenuCollector::applyIcon(option, icon);
        // Each option is read in full either way, to stay in step with the stream, but kept only
        // while a menu is being collected. One that arrives without an opened menu so takes up no
        // memory.
        if (menu_.isCollecting()) options.push_back(std::move(option));
      }
      menu_.addBody(c1, c2, c3, description, std::move(options));
      return true;
    }
    case 74: {
      int n = reader.readU16();
      std::vector<ServerMenuCollector::FooterEntry> entries;
      entries.reserve(static_cast<size_t>(n < 64 ? n : 64));
      for (int i = 0; i < n; ++i) {
        ServerMenuCollector::FooterEntry entry;
        entry.id = reader.readI32();
        entry.label = reader.readText();
        entry.keyChar = reader.readU8();
        entry.flag = reader.readU8();
        entries.push_back(std::move(entry));
      }
      // A null result means there is no menu to show, and nothing is handed over. A finished menu
      // passes to windows_ as a shared const object.
      std::shared_ptr<const ServerMenu> finished = menu_.finish(entries);
      if (finished) windows_.handOverServerMenu(std::move(finished));
      return true;
    }
    default:
      return false;
  }
}

// ---- windows, notices, screen effects, audio ----

bool GameMessageDispatcher::dispatchWindows(int opcode, PacketReader& reader) {
  switch (opcode) {
    case 11: {
      reader.readU16();
      std::string notice = reader.readText();
      client_.markServerNotice(notice);
      windows_.showServerNotice(notice);
      return true;
    }
    case 12: {
      int n = reader.readU8();
      std::vector<std::string> names;
      for (int i = 0; i < n; ++i) names.push_back(reader.readText());
      // An empty list during character creation is taken as the signal to reconnect, through a
      // posted task. In any other case the names are shown, even if there are none.
      if (n == 0 && client_.settings().isCreatingCharacter()) {
        GameClient* client = &client_;
        windows_.post([client] { client->reconnectAfterCreation(); });
      } else {
        windows_.showNameProposals(std::move(names));
      }
      return true;
    }
    case 20:
      try {
        windows_.sender().sendProbeReply();
      } catch (const std::exception& failure) {
        reportGuardFailure("probe reply failed", failure);
      }
      return true;
    case 30:
      windows_.setPurpleTint(reader.readU8() != 0);
      return true;
    case 31: {
      int strength = reader.readU8();
      int preset = reader.readU8();
      std::cout << "[SMOGDBG] smog density=" << strength << " style=" << preset << "\n";
      windows_.setColorGrading(strength, preset);
      return true;
    }
    case 32:
      windows_.setWeatherMode(reader.readU8());
      return true;
    case 40: {
      // Nothing of this message is used, but its length depends on its content, so it has to be
      // walked through to find the next opcode.
      reader.readU16();
      reader.readU16();
      reader.readU8();
      // The high four bits of each byte give a run of 1 to 16 cells, and reading stops once 1024
      // are covered. A byte of 0xF0 counts for 16, so 64 of them fill the grid, while bytes below
      // 0x10 count for one each. The last run may overshoot, up to 1039.
      int cells = 0;
      while (cells < 1024) cells += (reader.readU8() >> 4) + 1;
      return true;
    }
    case 41:
      // Read and dropped, like the other cases in this switch that only read: without them the
      // payload would be taken for opcodes.
      reader.readU16();
      reader.readU16();
      reader.readU8();
      return true;
    case 51:
      reader.readU16();
      reader.readU8();
      return true;
    case 60:
      reader.readText();
      reader.readText();
      reader.readText();
      return true;
    case 65:
      reader.readText();
      return true;
    case 66:
      reader.readText();
      reader.readText();
      reader.readU8();
      return true;
    case 67:
    case 68: {
      // The first string is passed over; the second is the link. It is opened only in the form
      // normalizeUrl returns, and a link that yields none is logged and goes no further.
      reader.readString();
      std::string link = reader.readString();
      std::optional<std::string> url = environment().normalizeUrl(link);
      if (!url) {
        fw::Log::error("ServerClient", "Invalid/blocked URL from server: " + link);
      } else {
        windows_.openLink(*url);
      }
      return true;
    }
    case 69:
      windows_.setRedTint(reader.readU8() != 0);
      return true;
    case 75:
    case 76:
      reader.readU8();
      windows_.closeAllWindows();
      return true;
    case 112:
      reader.readU16();
      return true;
    case 172: {
      int n = reader.readU8();
      std::vector<std::string> replies;
      for (int i = 0; i < n; ++i) replies.push_back(reader.readText());
      windows_.replaceNpcReplies(std::move(replies));
      return true;
    }
    case 173:
      windows_.closeNpcDialog();
      return true;
    case 174: {
      std::string name = reader.readText();
      int n = reader.readU8();
      std::vector<std::string> lines;
      for (int i = 0; i < n; ++i) lines.push_back(reader.readText());
      windows_.openNpcDialog(name, std::move(lines));
      return true;
    }
    case 176:
      // The environment's stored position is passed on, because the message itself has no payload.
      // An NPC dialog still open is closed afterwards.
      windows_.playerReset(fw::Time::nanoTime(), environment().getPlayerPosition());
      windows_.closeNpcDialog();
      return true;
    case 177: {
      std::string title = reader.readText();
      int number = reader.readU8();
      reader.readU8();
      int usable = reader.readU8();
      int n = reader.readU8();
      // Two parallel lists sharing one count, with every id ahead of every count: for n = 2 the
      // wire holds two 16-bit ids and then two single bytes. Entry i of one belongs to entry i of
      // the other.
      std::vector<int> ids(static_cast<size_t>(n)), counts(static_cast<size_t>(n));
      for (int& id : ids) id = reader.readU16();
      for (int& count : counts) count = reader.readU8();
      windows_.openShopWindow(title, number, usable, std::move(ids), std::move(counts));
      return true;
    }
    case 178: {
      int entry = reader.readU8();
      int item = reader.readU16();
      int count = reader.readU8();
      windows_.updateShopSlot(entry, item, count);
      return true;
    }
    case 179:
      // Clears a slot through the same call that fills it in case 178, with item 0 and count 0.
      windows_.updateShopSlot(reader.readU8(), 0, 0);
      return true;
    case 180:
      windows_.showTopMessage(reader.readText());
      return true;
    case 181:
      windows_.showPopupMessage(reader.readText());
      return true;
    case 182:
    case 201: {
      int kind = reader.readU8();
      // Stays -1 for kind 3, whose icon is read past but not passed on, so showItemPopup has to
      // cope with -1 as well as with real ids.
      int image = -1;
      if (kind == 3) {
        readIconForm(reader, kind);
      } else {
        image = reader.readU16();
      }
      std::string title = reader.readText();
      std::string name = reader.readText();
      std::string description = reader.readText();
      // Both opcodes share one layout; the last argument tells the window which of the two
      // arrived.
      windows_.showItemPopup(image, kind, title, name, description, opcode == 201);
      return true;
    }
    case 184: {
      OutfitShopOffer offer;
      offer.title = reader.readText();
      // The eleven outfit values differ in width: index 0 is one byte, 1 to 5 are 16-bit and 6 to
      // 10 are read as colours. The index ranges of the loops have to follow that split.
      offer.outfit[0] = reader.readU8();
      offer.outfit[1] = reader.readU16();
      for (size_t i = 2; i < 6; ++i) offer.outfit[i] = reader.readU16();
      for (size_t i = 6; i < 11; ++i) offer.outfit[i] = reader.readColor();
      // Four lists, each flattened into groups of three values: n = 2 gives six, and entry k
      // starts at 3 * k. An empty list is still added, so a list's position tells which one it is.
      for (int list = 0; list < 4; ++list) {
        int n = reader.readU8();
        std::vector<int> values;
        for (int i = 0; i < n; ++i) {
          values.push_back(reader.readU16());
          values.push_back(reader.readU8());
          values.push_back(reader.readU16());
        }
        offer.partLists.push_back(std::move(values));
      }
      // Five lists in groups of two, so entry k starts at 2 * k and n = 3 gives six values. The
      // second value is 32 bits wide here, unlike in the part lists.
      for (int list = 0; list < 5; ++list) {
        int n = reader.readU8();
        std::vector<int> values;
        for (int i = 0; i < n; ++i) {
          values.push_back(reader.readU16());
          values.push_back(reader.readI32());
        }
        offer.colourLists.push_back(std::move(values));
      }
      windows_.openOutfitShop(std::move(offer));
      return true;
    }
    case 188:
    case 191:
      reader.readU8();
      return true;
    case 190: {
      int x = reader.readU16();
      int y = reader.readU16();
      int floor = reader.readU8();
      std::string text = reader.readText();
      windows_.setNavigationTarget(x, y, floor, text);
      return true;
    }
    case 192:
      windows_.playMusic(reader.readU8());
      return true;
    case 193:
      windows_.playSound(reader.readU8());
      return true;
    case 195:
      reader.readText();
      return true;
    case 199:
      windows_.playEventStream(reader.readU8() != 0 ? "shortchange_start" : "shortchange_end");
      return true;
    case 202: {
      int mode = reader.readU8();
      std::string title = reader.readText();
      // The mode picks between two layouts that have only the title in common: 0 is a list of
      // recipes, anything else the details of a single one with its ingredients. The fields must
      // be read in the order written here.
      if (mode == 0) {
        int n = reader.readU8();
        std::vector<GameServerWindows::CraftingRecipe> recipes;
        for (int i = 0; i < n; ++i) {
          GameServerWindows::CraftingRecipe r;
          r.id = reader.readU16();
          r.name = reader.readText();
          r.flag = reader.readU8() != 0;
          r.count = reader.readU8();
          r.secondFlag = reader.readU8() != 0;
          recipes.push_back(std::move(r));
        }
        windows_.showCraftingList(title, std::move(recipes));
      } else {
        GameServerWindows::CraftingDetail d;
        d.value = reader.readU16();
        d.text = reader.readText();
        d.flag = reader.readU8() != 0;
        d.secondText = reader.readText();
        d.secondFlag = reader.readU8() != 0;
        // The ingredient count comes after the texts and flags, and each ingredient has a name of
        // variable length, so they can only be read one after another. With 0 the detail is shown
        // with no ingredients.
        int n = reader.readU8();
        for (int i = 0; i < n; ++i) {
          GameServerWindows::CraftingIngredient ingredient;
          ingredient.itemId = reader.readU16();
          ingredient.name = reader.readText();
          ingredient.firstAmount = reader.readU16();
          ingredient.secondAmount = reader.readU16();
          d.ingredients.push_back(std::move(ingredient));
        }
        windows_.showCraftingRecipe(title, std::move(d));
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace velmar

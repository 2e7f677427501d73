#include "LocalGameSession.h"

#include <iostream>
#include <iterator>

#include "FakeGameConnection.h"
#include "mapgen/MapStreamEncoder.h"
#include "mapgen/ServerMessages.h"
#include "net/wire/PacketReader.h"

namespace velmar::localworld {

namespace {

using mapgen::MessageBytes;

MessageBytes message(int opcode) {
  MessageBytes m;
  m.u8(opcode);
  return m;
}

void log(const std::string& text) { std::cout << "[localworld] " << text << std::endl; }

LocalReply replyTo(test::FakeGameConnection& connection) {
  return [&connection](const std::vector<uint8_t>& message) { connection.send(message); };
}

// Who stands in the world besides the player: two sheep that pace along the
// meadow north of the crossing (LocalFlock moves them) and the townsfolk.
struct Wanderer {
  int id;
  const char* name;
  int x;
  int y;
  int kind;  // what a tap on it means to the client: 1 a player, 2 a monster, 3 an NPC
  const LocalOutfit* outfit;  // a layered figure, or none: the sheep's own sprite
};
constexpr int kPlayerKind = 1;
constexpr int kMonsterKind = 2;
constexpr int kNpcKind = 3;
const Wanderer kWanderers[] = {{2, "Woolly", 97, 98, kMonsterKind, nullptr}, {3, "Bramble", 104, 103, kMonsterKind, nullptr}};
// Who stands still by the crossing: the elder to talk to (an NPC, so a tap
// on her opens the talk) and the pedlar to trade with (a player, so private
// messages reach him).
const Wanderer kTownsfolk[] = {{LocalNpc::kCreatureId, LocalNpc::kName, LocalNpc::kX, LocalNpc::kY, kNpcKind, &LocalNpc::kOutfit},
                               {LocalTradePartner::kCreatureId, LocalTradePartner::kName, LocalTradePartner::kX,
                                LocalTradePartner::kY, kPlayerKind, &LocalTradePartner::kOutfit}};

std::vector<LocalFlock::Sheep> flockOf(const Wanderer* begin, const Wanderer* end) {
  std::vector<LocalFlock::Sheep> sheep;
  for (const Wanderer* w = begin; w != end; ++w) sheep.push_back({w->id, w->x, w->y});
  return sheep;
}

}  // namespace

LocalGameSession::LocalGameSession(const LocalMap& map, const mapgen::GeneratedDictionary& dictionary,
                                   AccountBook& accounts)
    : map_(map),
      dictionary_(dictionary),
      accounts_(accounts),
      flock_(flockOf(std::begin(kWanderers), std::end(kWanderers))) {}

LocalGameSession::Credentials LocalGameSession::readCredentials(const std::vector<uint8_t>& payload, size_t& offset) {
  PacketReader reader(payload, 1);
  reader.readString();  // device identifier
  reader.readI32();
  reader.readI32();
  Credentials c;
  c.name = reader.readString();
  c.password = reader.readString();
  offset = payload.size() - reader.remaining();
  return c;
}

void LocalGameSession::onFrame(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload) {
  if (payload.empty()) return;
  try {
    if (steps_ && onWindowMessage(connection, payload)) {
      // A new outfit sparkles where the player stands.
      if (payload[0] == 170) {
        connection.send(message(130).u8(viewWidth_ / 2).u8(viewHeight_ / 2).u8(worldart::effect::kSparkle));
      }
      return;
    }
    switch (payload[0]) {
      case 3: onClientInformation(payload); return;
      case 12: onLogin(connection, payload); return;
      case 14:
        if (signedIn_ && !steps_) enterWorld(connection);
        return;
      case 31:
        // The client asks for the character until it knows what the player wears.
        if (steps_) shop_.sendPlayerOutfit(replyTo(connection));
        return;
      case 13: onCreate(connection, payload); return;
      case 20: onLogout(connection); return;
      case 150:
      case 151: onChat(connection, payload); return;
      case 100:
      case 101:
      case 102:
      case 103:
        if (steps_ && payload.size() == 1) {
          connection.send(steps_->answerStep(payload[0]));
          moveWanderers(connection);
        }
        return;
      case 130: onLookTile(connection, payload); return;
      case 140: onLookCreature(connection, payload); return;
      case 70:
      case 71:
      case 72:
      case 73: onMenuAnswer(connection, payload); return;
      case 208:
      case 210: return;  // the session handshake, answered by the server itself
      default: log("ignored message " + std::to_string(payload[0])); return;
    }
  } catch (const std::exception& failure) {
    log("malformed message " + std::to_string(payload[0]) + ": " + failure.what());
  }
}

void LocalGameSession::onClientInformation(const std::vector<uint8_t>& payload) {
  PacketReader reader(payload, 2);
  reader.readString();  // language
  reader.readU8();
  reader.readU16();
  reader.readU8();
  reader.readString();  // client name
  reader.readU16();
  int width = reader.readU8();
  int height = reader.readU8();
  if (width > 0 && height > 0) {
    viewWidth_ = width;
    viewHeight_ = height;
  }
}

void LocalGameSession::onLogin(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload) {
  size_t offset = 0;
  Credentials c = readCredentials(payload, offset);
  if (!accounts_.checkPassword(c.name, c.password)) {
    log("refused sign-in of " + c.name);
    connection.send(message(11).u16(1).text("Wrong name or password."));
    connection.shutdownWrite();
    return;
  }
  name_ = accounts_.find(c.name)->name;
  log("signed in " + name_);
  signedIn_ = true;
  // The initial world data: an empty symbol list (the terminator alone, which
  // leaves the ranking as it was), no extra ids, no outfits. The world itself
  // follows once the client says it has entered (14): until its game screen
  // exists it has nowhere to put it.
  mapgen::MapStreamEncoder symbols(dictionary_);
  connection.send(message(13).bytes(symbols.tiles({{}})).u8(0).u8(0).u8(0));
}

void LocalGameSession::onLogout(test::FakeGameConnection& connection) {
  // The client goes back to its menu on its own; closing our side tells it the
  // session is over, as a real server does.
  log(signedIn_ ? "signed out " + name_ : std::string("logout before any sign-in"));
  signedIn_ = false;
  connection.shutdownWrite();
}

void LocalGameSession::onCreate(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload) {
  size_t offset = 0;
  Credentials c = readCredentials(payload, offset);
  LocalAccount account{c.name, c.password, 1, 1};
  if (!accounts_.create(account)) {
    std::vector<std::string> names = accounts_.proposalsFor(c.name);
    MessageBytes m = message(12);
    m.u8(static_cast<int>(names.size()));
    for (const auto& name : names) m.text(name);
    connection.send(m);
    log("name " + c.name + " is taken; proposed " + std::to_string(names.size()) + " others");
    return;
  }
  log("created " + c.name);
  connection.send(message(12).u8(0));  // no proposals: the character exists, sign in with it
}

void LocalGameSession::onChat(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload) {
  if (!signedIn_) return;
  PacketReader reader(payload, 1);
  if (payload[0] == 150) {
    std::string text = reader.readText();
    connection.send(message(170).u8(kPlayerCreatureId).text(text));
    return;
  }
  std::string target = reader.readText();
  std::string text = reader.readText();
  // A global line goes to every other player; the sender's client shows its
  // own, and nobody else is here.
  if (target == "World") return;
  if (!trader_.onPrivateMessage(target, text, replyTo(connection))) {
    connection.send(message(169).text("").text(target + " is not in the world."));
  }
}

void LocalGameSession::enterWorld(test::FakeGameConnection& connection) {
  test::StepResponder::Tiles tiles;
  for (int y = map_.originY(); y < map_.originY() + map_.height(); ++y) {
    for (int x = map_.originX(); x < map_.originX() + map_.width(); ++x) {
      tiles[TilePosition(x, y, map_.floor())] = map_.tileAt(x, y);
    }
  }
  steps_ = std::make_unique<test::StepResponder>(
      dictionary_, std::move(tiles), [this](const TilePosition& p) { return isFree(p.getX(), p.getY()); },
      TilePosition(kStartX, kStartY, map_.floor()), viewWidth_, viewHeight_);
  connection.send(message(1).u16(300));
  connection.send(steps_->positionMessage());
  connection.send(steps_->windowMessage());
  kit_.sendAll(replyTo(connection));
  shop_.sendPlayerOutfit(replyTo(connection));
  placeWanderers(connection);
}


void LocalGameSession::placeWanderers(test::FakeGameConnection& connection) {
  const TilePosition player = steps_->player();
  std::vector<Wanderer> everyone(std::begin(kWanderers), std::end(kWanderers));
  everyone.insert(everyone.end(), std::begin(kTownsfolk), std::end(kTownsfolk));
  for (const Wanderer& w : everyone) {
    int column = w.x - (player.getX() - viewWidth_ / 2);
    int row = w.y - (player.getY() - viewHeight_ / 2);
    if (column < 0 || row < 0 || column >= viewWidth_ || row >= viewHeight_) continue;
    MessageBytes m = message(127);
    m.u8(w.id).u8(column).u8(row).u8(2).text(w.name).u8(w.kind).u8(0);
    if (w.outfit != nullptr) {
      w.outfit->writeLook(m);
    } else {
      m.u16(worldart::id(worldart::creature::kSheep));  // drawn whole: no outfit block follows
    }
    m.u16(3).u8(0);
    connection.send(m);
    // The elder stands in a soft glow.
    if (w.id == LocalNpc::kCreatureId) connection.send(message(35).u8(w.id).u16(worldart::aura::kGlow));
  }
}

void LocalGameSession::moveWanderers(test::FakeGameConnection& connection) {
  // After the player's step: a sheep never walks onto the player, the
  // townsfolk or the other sheep.
  const TilePosition player = steps_->player();
  auto taken = [this, &player](int x, int y) {
    return !map_.isWalkable(x, y) || (player.getX() == x && player.getY() == y) || townsfolkAt(x, y) != 0;
  };
  for (const auto& [id, step] : flock_.pace(taken)) connection.send(message(step).u8(id));
}

int LocalGameSession::townsfolkAt(int x, int y) {
  for (const Wanderer& w : kTownsfolk) {
    if (w.x == x && w.y == y) return w.id;
  }
  return 0;
}

int LocalGameSession::creatureAt(int x, int y) const {
  if (const int sheep = flock_.sheepAt(x, y); sheep != 0) return sheep;
  return townsfolkAt(x, y);
}

bool LocalGameSession::isFree(int x, int y) const { return map_.isWalkable(x, y) && creatureAt(x, y) == 0; }

void LocalGameSession::say(test::FakeGameConnection& connection, int creatureId, const std::string& text) {
  connection.send(message(170).u8(creatureId).text(text));
}

void LocalGameSession::onLookTile(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload) {
  if (!steps_ || payload.size() < 3) return;
  const TilePosition player = steps_->player();
  int x = player.getX() - viewWidth_ / 2 + payload[1];
  int y = player.getY() - viewHeight_ / 2 + payload[2];
  if (const int standing = creatureAt(x, y); standing != 0) {
    lookAt(connection, standing);
  } else if (map_.isSignpost(x, y)) {
    sendSignpostMenu(connection);
  } else if (map_.isDepotChest(x, y)) {
    depot_.open(0, replyTo(connection));
  } else if (map_.isWorkbench(x, y)) {
    bench_.open(replyTo(connection));
  } else {
    say(connection, kPlayerCreatureId, map_.isWalkable(x, y) ? "I see the meadow." : "I see a wall.");
  }
}

void LocalGameSession::onLookCreature(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload) {
  if (!steps_ || payload.size() < 2) return;
  lookAt(connection, payload[1]);
}

void LocalGameSession::lookAt(test::FakeGameConnection& connection, int creatureId) {
  // Said by a creature in view, so the text lands in the local chat.
  switch (creatureId) {
    case LocalTradePartner::kCreatureId: trader_.requestTrade(replyTo(connection)); return;
    case LocalNpc::kCreatureId: say(connection, LocalNpc::kCreatureId, LocalNpc::kGreeting); return;
    default: say(connection, kPlayerCreatureId, "I see a sheep."); return;
  }
}

bool LocalGameSession::onWindowMessage(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload) {
  const LocalReply reply = replyTo(connection);
  const TilePosition player = steps_->player();
  const int viewOriginX = player.getX() - viewWidth_ / 2;
  const int viewOriginY = player.getY() - viewHeight_ / 2;
  const LocalMap& map = map_;
  auto isShopAt = [&map, viewOriginX, viewOriginY](int column, int row) {
    return map.isOutfitShop(viewOriginX + column, viewOriginY + row);
  };
  return npc_.onMessage(payload, reply) || shop_.onMessage(payload, isShopAt, reply) ||
         depot_.onMessage(payload, reply) || bench_.onMessage(payload, reply) || trader_.onMessage(payload, reply);
}

void LocalGameSession::sendSignpostMenu(test::FakeGameConnection& connection) {
  connection.send(message(70).u16(kSignpostMenuId).u16(0).text("x").text("Signpost").u8(0));
  connection.send(message(71).text("Roads of the meadow").u8(0));
  connection.send(message(72).text("Leave a note").text("").u16(40).u8(0));
  MessageBytes body = message(73);
  body.text("Way").text("Sight").text("").text("Pick a road to hear where it leads.").u16(0).u8(0);
  struct Row {
    int id;
    int icon;
    const char* way;
    const char* sight;
  };
  const Row rows[] = {{1, worldart::id(worldart::item::kKey), "North", "the huts"},
                      {2, worldart::id(worldart::item::kFish), "East", "the pond"},
                      {3, worldart::id(worldart::item::kWood), "South", "the old barn"}};
  body.u16(3);
  for (const Row& r : rows) body.i32(r.id).u8(2).u16(r.icon).text(r.way).text(r.sight).text("").u8(0);
  connection.send(body);
  // Key '-' makes the entry the menu's back action; a letter key would make
  // the client drop it.
  connection.send(message(74).u16(1).i32(1).text("Close").u8('-').u8(4));
}

void LocalGameSession::onMenuAnswer(test::FakeGameConnection& connection, const std::vector<uint8_t>& payload) {
  PacketReader reader(payload, 1);
  int menu = reader.readU16();
  if (menu == 0 && payload[0] == 70) {
    reader.readU16();
    reader.readU8();
    onGameMenuChoice(connection, reader.readU8());
    return;
  }
  if (menu != kSignpostMenuId) return;
  switch (payload[0]) {
    case 71: {
      reader.readU16();
      reader.readU8();
      reader.readU8();
      reader.readU16();
      reader.readU8();
      int row = reader.readI32();
      static const char* const kSights[] = {"", "the huts", "the pond", "the old barn"};
      if (row >= 1 && row <= 3) say(connection, kPlayerCreatureId, std::string("The sign says: that road leads to ") + kSights[row] + ".");
      return;
    }
    case 72: {
      reader.readU16();
      reader.readU8();
      reader.readU8();
      reader.readU16();
      reader.readU8();
      say(connection, kPlayerCreatureId, "I leave a note on the sign: " + reader.readString());
      return;
    }
    default: return;  // the footer and the close need no answer
  }
}

}  // namespace velmar::localworld

namespace velmar::localworld {

void LocalGameSession::onGameMenuChoice(test::FakeGameConnection& connection, int choice) {
  // The HUD's own buttons and keys ask with menu 0; the local world answers
  // each, if only to say what it lacks.
  switch (choice) {
    case kCharacterInfoChoice: {
      connection.send(message(70).u16(kCharacterMenuId).u16(0).text("x").text(name_).u8(0));
      connection.send(message(71).text("Level 3, 1250 of 2000 experience").u8(0));
      connection.send(message(71).text("Health 84 of 100, mana 40 of 60").u8(0));
      connection.send(message(73).text("").text("").text("").text("").u16(0).u8(0).u16(0));
      connection.send(message(74).u16(0));
      return;
    }
    case kPremiumChoice: showTopMessage(connection, "Everyone is premium in the local world."); return;
    case kSupportChoice: showTopMessage(connection, "The local world has no support desk: see the README."); return;
    case kQuestsChoice: showTopMessage(connection, "No quests yet: talk to Elder Maren."); return;
    case kHudMarketChoice:
    case kShopMarketChoice: showTopMessage(connection, "The market is closed in the local world."); return;
    case kInventoryChoice: showTopMessage(connection, "Your bag is the row of slots on the right."); return;
    default: showTopMessage(connection, "The local world cannot do that."); return;
  }
}

void LocalGameSession::showTopMessage(test::FakeGameConnection& connection, const std::string& text) {
  connection.send(message(180).text(text));
}

}  // namespace velmar::localworld

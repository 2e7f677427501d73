#include "LocalGameSession.h"

#include <iostream>

#include "FakeGameConnection.h"
#include "mapgen/MapStreamEncoder.h"
#include "mapgen/ServerMessages.h"
#include "net/PacketReader.h"

namespace velmar::localworld {

namespace {

using mapgen::MessageBytes;

MessageBytes message(int opcode) {
  MessageBytes m;
  m.u8(opcode);
  return m;
}

void log(const std::string& text) { std::cout << "[localworld] " << text << std::endl; }

}  // namespace

LocalGameSession::LocalGameSession(const LocalMap& map, const mapgen::GeneratedDictionary& dictionary,
                                   AccountBook& accounts)
    : map_(map), dictionary_(dictionary), accounts_(accounts) {}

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
    switch (payload[0]) {
      case 3: onClientInformation(payload); return;
      case 12: onLogin(connection, payload); return;
      case 13: onCreate(connection, payload); return;
      case 150:
      case 151: onChat(connection, payload); return;
      case 100:
      case 101:
      case 102:
      case 103:
        if (steps_ && payload.size() == 1) connection.send(steps_->answerStep(payload[0]));
        return;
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
  enterWorld(connection);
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
  if (target == "World") connection.send(message(171).text("[Global] " + name_).text(text));
}

void LocalGameSession::enterWorld(test::FakeGameConnection& connection) {
  signedIn_ = true;
  test::StepResponder::Tiles tiles;
  for (int y = map_.originY(); y < map_.originY() + map_.height(); ++y) {
    for (int x = map_.originX(); x < map_.originX() + map_.width(); ++x) {
      tiles[TilePosition(x, y, map_.floor())] = map_.tileAt(x, y);
    }
  }
  const LocalMap& map = map_;
  steps_ = std::make_unique<test::StepResponder>(
      dictionary_, std::move(tiles), [&map](const TilePosition& p) { return map.isWalkable(p.getX(), p.getY()); },
      TilePosition(kStartX, kStartY, map_.floor()), viewWidth_, viewHeight_);
  // The initial world data: an empty symbol list (the terminator alone, which
  // leaves the ranking as it was), no extra ids, no outfits.
  mapgen::MapStreamEncoder symbols(dictionary_);
  connection.send(message(13).bytes(symbols.tiles({{}})).u8(0).u8(0).u8(0));
  connection.send(message(1).u16(300));
  connection.send(steps_->positionMessage());
  connection.send(steps_->windowMessage());
}

}  // namespace velmar::localworld

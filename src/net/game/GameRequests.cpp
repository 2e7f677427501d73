/*
 * Each request builder starts a new PacketWriter, writes an opcode and then the fields in wire
 * order, and returns the finished bytes. The payload is still plain and unframed here, because
 * GameClient::sendFrame enciphers and frames it afterwards. The sequence of write calls is the
 * message layout, so reordering a call or changing its width changes what the server reads. The
 * builders keep nothing between calls and share only the constant pair table.
 */
#include "net/game/GameRequests.h"

#include <cstdio>

#include "net/wire/PacketWriter.h"

namespace velmar {

namespace {

// The opening both account requests share: opcode, device, two reserved words, name, password.
void writeCredentials(PacketWriter& w, int opcode, const GameRequests::Credentials& c) {
  // Login and character creation both start with these fields, so a change here shifts everything
  // after them in both messages.
  w.writeU8(opcode);
  w.writeString(c.deviceId);
  w.writeI32(0);
  w.writeI32(0);
  w.writeString(c.characterName);
  w.writeString(c.password);
}

}  // namespace

// Built once on the first call and then shared, so the returned reference stays valid.
// createCharacter sends the pairs in table order, in which tag 3 comes last, so don't sort them.
const std::array<std::pair<int, int>, 14>& GameRequests::createPairs() {
  static const std::array<std::pair<int, int>, 14> pairs{{{2, 62},
                                                          {10, 45},
                                                          {11, 57},
                                                          {20, 61},
                                                          {21, 63},
                                                          {22, 70},
                                                          {23, 67},
                                                          {24, 60},
                                                          {25, 67},
                                                          {26, 66},
                                                          {27, 46},
                                                          {30, 45},
                                                          {33, 24},
                                                          {3, 73}}};
  return pairs;
}

std::vector<uint8_t> GameRequests::clientInfo(const ClientInfo& info) {
  PacketWriter w;
  w.writeU8(3);
  w.writeU8(36);
  w.writeString(info.language);
  w.writeU8(info.clientRevision);
  w.writeU16(info.protocolVersion);
  w.writeU8(info.clientFlags);
  w.writeString(info.clientString);
  w.writeU16(12);
  w.writeU8(info.viewWidthTiles);
  w.writeU8(info.viewHeightTiles);
  w.writeU8(0);
  w.writeU16(kClientBuild);
  return w.toBytes();
}

// The time and the client build travel as decimal text here, so build 38 is sent as the string
// "38", while clientInfo and crashReport send it as a 16-bit number. The signature arrives
// ready-made from the caller.
std::vector<uint8_t> GameRequests::sessionRequest(int64_t timeMillis, const std::string& nonce,
                                                  const std::string& signature, const std::string& deviceId) {
  PacketWriter w;
  w.writeU8(208);
  w.writeString(std::to_string(timeMillis));
  w.writeString(nonce);
  w.writeString(signature);
  w.writeString(deviceId);
  w.writeString(std::to_string(kClientBuild));
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::login(const Credentials& c, int vocationId, int genderId) {
  PacketWriter w;
  writeCredentials(w, 12, c);
  w.writeU8(vocationId);
  w.writeU8(genderId);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::createCharacter(const Credentials& c, int pairCount,
                                                   const std::optional<std::string>& email) {
  PacketWriter w;
  writeCredentials(w, 13, c);
  // The count byte is the caller's value and doesn't limit the loop, which writes the whole table.
  w.writeU8(pairCount);
  for (const auto& [tag, value] : createPairs()) {
    w.writeU8(tag);
    w.writeU16(value);
  }
  w.writeU8(40);
  // Without an email the message ends at the byte 40. An email that is present but empty still
  // adds the 225 tag and its string.
  if (email) {
    w.writeU8(225);
    w.writeString(*email);
  }
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::opcodeOnly(int opcode) {
  PacketWriter w;
  w.writeU8(opcode);
  return w.toBytes();
}

// Opcodes 70, 71 and 72 share this ten-byte opening, with the choice as the seventh byte; 71 and
// 72 then append their own field.
std::vector<uint8_t> GameRequests::menuFooterChoice(int menuId, int choice) {
  PacketWriter w;
  w.writeU8(70);
  w.writeU16(menuId);
  w.writeU16(0);
  w.writeU8(0);
  w.writeU8(choice);
  w.writeU16(0);
  w.writeU8(0);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::menuOptionChoice(int menuId, int footerId, int optionId) {
  PacketWriter w;
  w.writeU8(71);
  w.writeU16(menuId);
  w.writeU16(0);
  w.writeU8(0);
  // Footer 0 is sent as 1 and other values go unchanged, so 0 and 1 look the same to the server.
  w.writeU8(footerId == 0 ? 1 : footerId);
  w.writeU16(0);
  w.writeU8(0);
  w.writeI32(optionId);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::menuTextInput(int menuId, int inputNumber, const std::optional<std::string>& text) {
  PacketWriter w;
  w.writeU8(72);
  w.writeU16(menuId);
  w.writeU16(0);
  w.writeU8(0);
  w.writeU8(inputNumber);
  w.writeU16(0);
  w.writeU8(0);
  // A missing text is handed to the writer as missing, not replaced by an empty string here.
  w.writeString(text);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::menuClosed(int menuId, int second, int third) {
  PacketWriter w;
  w.writeU8(73);
  w.writeU16(menuId);
  w.writeU16(second);
  w.writeU8(third);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::withByte(int opcode, int value) {
  PacketWriter w;
  w.writeU8(opcode);
  w.writeU8(value);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::withTwoBytes(int opcode, int first, int second) {
  PacketWriter w;
  w.writeU8(opcode);
  w.writeU8(first);
  w.writeU8(second);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::withPair(int opcode, int x, int y) {
  PacketWriter w;
  w.writeU8(opcode);
  w.writeBytePair({x, y});
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::localSpeech(const std::string& text) {
  PacketWriter w;
  w.writeU8(150);
  w.writeString(text);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::channelMessage(const std::string& target, const std::string& text) {
  PacketWriter w;
  w.writeU8(151);
  w.writeString(target);
  w.writeString(text);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::setOutfit(const std::array<int, 9>& values) {
  PacketWriter w;
  w.writeU8(170);
  // No count is sent: the array type fixes nine values, giving 1 + 9 * 2 = 19 bytes.
  for (int v : values) w.writeU16(v);
  return w.toBytes();
}

std::vector<uint8_t> GameRequests::crashReport(const std::string& text) {
  PacketWriter w(text.size() + 64);
  w.writeU8(206);
  w.writeU16(kClientBuild);
  // sendFrame throws for payloads over 65535 bytes, so the text must leave room for the opcode,
  // the build and its own length.
  w.writeLongString(text);
  return w.toBytes();
}

// Time 255 and random 16 give "ff-10", without zero padding. The longest result is 16 + 1 + 8 = 25
// characters, which fits the buffer with its terminator.
std::string GameRequests::sessionNonce(int64_t timeMillis, uint32_t random) {
  char buffer[48];
  std::snprintf(buffer, sizeof(buffer), "%llx-%x", static_cast<unsigned long long>(timeMillis),
                static_cast<unsigned>(random));
  return buffer;
}

}  // namespace velmar

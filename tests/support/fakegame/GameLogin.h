#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/wire/PacketReader.h"

namespace velmar::test {

// The name and password of a game login request (12) or character creation
// request (13), as the game server reads them.
struct GameLogin {
  std::string name;
  std::string password;
};

inline GameLogin readGameLogin(const std::vector<uint8_t>& payload) {
  PacketReader in(payload);
  in.readU8();
  in.readString();
  in.readI32();
  in.readI32();
  GameLogin login;
  login.name = in.readString();
  login.password = in.readString();
  return login;
}

}  // namespace velmar::test

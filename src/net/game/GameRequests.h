#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmar {

// The bytes of every client-to-server message of the game connection
// (opcode, then fields). GameClient sends them; each is one frame.
class GameRequests {
 public:
  static constexpr int kClientBuild = 38;

  struct ClientInfo {
    std::string language;
    int clientRevision = 0;
    int protocolVersion = 0;
    int clientFlags = 0;
    std::string clientString;  // client name + "/" + platform name
    int viewWidthTiles = 0;
    int viewHeightTiles = 0;
  };

  struct Credentials {
    std::string deviceId;
    std::string characterName;
    std::string password;  // scrambled
  };

  // The fixed (tag, value) pairs of the character-creation request.
  static const std::array<std::pair<int, int>, 14>& createPairs();

  static std::vector<uint8_t> clientInfo(const ClientInfo& info);
  static std::vector<uint8_t> sessionRequest(int64_t timeMillis, const std::string& nonce, const std::string& signature,
                                             const std::string& deviceId);
  static std::vector<uint8_t> login(const Credentials& c, int vocationId, int genderId);
  static std::vector<uint8_t> createCharacter(const Credentials& c, int pairCount,
                                              const std::optional<std::string>& email);
  static std::vector<uint8_t> opcodeOnly(int opcode);
  static std::vector<uint8_t> menuFooterChoice(int menuId, int choice);
  static std::vector<uint8_t> menuOptionChoice(int menuId, int footerId, int optionId);
  static std::vector<uint8_t> menuTextInput(int menuId, int inputNumber, const std::optional<std::string>& text);
  static std::vector<uint8_t> menuClosed(int menuId, int second, int third);
  static std::vector<uint8_t> withByte(int opcode, int value);
  static std::vector<uint8_t> withTwoBytes(int opcode, int first, int second);
  static std::vector<uint8_t> withPair(int opcode, int x, int y);
  static std::vector<uint8_t> localSpeech(const std::string& text);
  static std::vector<uint8_t> channelMessage(const std::string& target, const std::string& text);
  static std::vector<uint8_t> setOutfit(const std::array<int, 9>& values);
  static std::vector<uint8_t> crashReport(const std::string& text);

  // Lower-case hexadecimal of T, "-", the random integer taken unsigned.
  static std::string sessionNonce(int64_t timeMillis, uint32_t random);
};

}  // namespace velmar

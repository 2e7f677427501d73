#pragma once

#include <array>

namespace velmar {

// The chat channels, in their fixed order (the ordinals index per-channel
// state).
enum class ChatChannel { LOCAL = 0, PRIVATE = 1, GUILD = 2, GLOBAL = 3, TRADE = 4, PARTY = 5 };

inline constexpr int kChatChannelCount = 6;

inline constexpr std::array<ChatChannel, kChatChannelCount> kAllChatChannels = {
    ChatChannel::LOCAL, ChatChannel::PRIVATE, ChatChannel::GUILD,
    ChatChannel::GLOBAL, ChatChannel::TRADE, ChatChannel::PARTY};

inline constexpr int ordinalOf(ChatChannel channel) { return static_cast<int>(channel); }

}  // namespace velmar

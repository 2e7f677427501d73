#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace velmar::localworld {

// Sends one server message to the client a local-world feature answers.
using LocalReply = std::function<void(const std::vector<uint8_t>&)>;

}  // namespace velmar::localworld

#pragma once

#include <stdexcept>
#include <string>

namespace velmar {

// A coded map message or a map dictionary that cannot be decoded.
class MapStreamError : public std::runtime_error {
 public:
  explicit MapStreamError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace velmar

#pragma once

#include <stdexcept>

namespace fw {

// The audio back-end could not open or decode a file.
class AudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fw

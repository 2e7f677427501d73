#pragma once

#include <stdexcept>
#include <string>

namespace velmar {

// A field was read past the end of the readable range.
class BufferUnderflowError : public std::runtime_error {
 public:
  explicit BufferUnderflowError(const std::string& what) : std::runtime_error(what) {}
};

// A field did not fit the writer's capacity, or a text does not fit its
// length field.
class BufferOverflowError : public std::runtime_error {
 public:
  explicit BufferOverflowError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace velmar

#pragma once

#include <stdexcept>
#include <string>

namespace velmar {

// An input/output failure of a connection (refused, timed out, closed,
// not connected, a write that failed).
class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& what) : std::runtime_error(what) {}
};

// Nothing arrived within the time a read was given.
class ReadTimeoutError : public IoError {
 public:
  explicit ReadTimeoutError(const std::string& what) : IoError(what) {}
};

// The peer ended the stream in the middle of something.
class EndOfStreamError : public IoError {
 public:
  explicit EndOfStreamError(const std::string& what) : IoError(what) {}
};

}  // namespace velmar

#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

// Text forms of a caught failure for crash reports and error output: its
// type name, its message, and the trace of the failure and its causes
// (nested failures).
class FailureTrace {
 public:
  // The demangled type name of the failure ("std::runtime_error").
  static std::string typeName(std::exception_ptr failure);
  // what() for standard failures; none for other thrown values.
  static std::optional<std::string> message(std::exception_ptr failure);
  // The type name, then ": " and the message when it has one.
  static std::string describe(std::exception_ptr failure);
  // The failure the given one was thrown with (std::throw_with_nested), if any.
  static std::exception_ptr cause(std::exception_ptr failure);
  // One line with the description, the frame lines, then "Caused by: " and
  // each cause's description. Each line ends with newline.
  static std::string trace(std::exception_ptr failure, const std::vector<std::string>& frames,
                           const std::string& newline = "\n");
};

}  // namespace velmar

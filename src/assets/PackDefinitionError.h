#pragma once

#include <stdexcept>

namespace velmar {

// A pack definition file that cannot be used: a value that does not parse,
// too few parts, a rectangle out of range, a missing sheet. The loader that
// reads the file logs it and goes on with the next file.
class PackDefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velmar

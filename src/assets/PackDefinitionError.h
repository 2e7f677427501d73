#pragma once

#include <stdexcept>
#include <string>

namespace velmar {

// A pack definition file that cannot be used: a value that does not parse,
// too few parts, a rectangle out of range, a missing sheet. The loader that
// reads the file logs it and goes on with the next file.
class PackDefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // No sheet file for a "file" value of a pack below base.
  static PackDefinitionError missingSheet(const std::string& file, int pack, const std::string& base) {
    return PackDefinitionError("Texture não encontrada: file=\"" + file + "\" pack=" + std::to_string(pack) +
                               " base=" + base);
  }
};

}  // namespace velmar

#pragma once

#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/PackDefinitions.h"
#include "assets/PackDocument.h"
#include "framework/core/FileHandle.h"

namespace velmar {

// The definition files of one load or reload: listed once and each parsed
// at most once, the document handed to every loader that reads the file.
// A file that fails to read or parse fails again, with the same error, for
// every loader that asks, so each loader still logs and skips it on its
// own. Used by one thread at a time.
class PackDefinitionSet {
 public:
  explicit PackDefinitionSet(std::string base);

  const std::string& base() const { return base_; }
  // PackDefinitions::listFiles and listFilesSorted of the base.
  const std::vector<PackDefinitions::File>& files();
  const std::vector<PackDefinitions::File>& sortedFiles();

  // The parsed file; throws what reading or parsing it threw.
  const PackDocument& document(const fw::FileHandle& file);
  // Files parsed (or failed) so far.
  size_t parsedCount() const { return documents_.size(); }

 private:
  struct Parsed {
    std::unique_ptr<PackDocument> document;
    std::exception_ptr failure;
  };

  std::string base_;
  std::optional<std::vector<PackDefinitions::File>> files_;
  std::optional<std::vector<PackDefinitions::File>> sortedFiles_;
  std::map<std::string, Parsed> documents_;
};

}  // namespace velmar

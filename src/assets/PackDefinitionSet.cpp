#include "assets/PackDefinitionSet.h"

#include <utility>

namespace velmar {

PackDefinitionSet::PackDefinitionSet(std::string base) : base_(std::move(base)) {}

const std::vector<PackDefinitions::File>& PackDefinitionSet::files() {
  if (!files_) files_ = PackDefinitions::listFiles(base_);
  return *files_;
}

const std::vector<PackDefinitions::File>& PackDefinitionSet::sortedFiles() {
  if (!sortedFiles_) sortedFiles_ = PackDefinitions::sortFiles(files());
  return *sortedFiles_;
}

const PackDocument& PackDefinitionSet::document(const fw::FileHandle& file) {
  auto [entry, added] = documents_.try_emplace(file.file().lexically_normal().string());
  Parsed& parsed = entry->second;
  if (added) {
    try {
      parsed.document = PackDocument::read(file);
    } catch (...) {
      parsed.failure = std::current_exception();
    }
  }
  if (parsed.failure) std::rethrow_exception(parsed.failure);
  return *parsed.document;
}

}  // namespace velmar

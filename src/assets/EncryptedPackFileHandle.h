#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/FileHandle.h"

namespace velmar {

// The read filter of files under the data folder. A handle carries it
// (fw::FileHandle::withFilter) and so do its children, siblings and parent;
// each read works out the file's pack path again and deciphers the bytes
// when that path is marked enciphered, else hands out the stored bytes.
class EncryptedPackFileHandle : public fw::FileReadFilter {
 public:
  explicit EncryptedPackFileHandle(std::optional<std::string> packPath) : packPath_(std::move(packPath)) {}

  // An absolute handle for file's path carrying this filter.
  static fw::FileHandle create(const fw::FileHandle& file, std::optional<std::string> packPath);
  // The filter of a handle made by create, or none.
  static const EncryptedPackFileHandle* of(const fw::FileHandle& file);
  // Throws fw::FileError for a handle whose file is enciphered.
  static void requireMappable(const fw::FileHandle& file);

  // The pack path when the file is enciphered.
  const std::optional<std::string>& packPath() const { return packPath_; }

  std::unique_ptr<std::istream> open(const fw::FileHandle& file) const override;
  bool allowsMemoryMap() const override { return !packPath_.has_value(); }

 private:
  std::optional<std::string> packPath_;
};

}  // namespace velmar

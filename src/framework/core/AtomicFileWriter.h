#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "framework/core/FileSystemCalls.h"
#include "framework/core/FileWriteError.h"

namespace fw {

// Replaces a whole file so that a reader, a crash or a power cut only ever
// finds the old contents or the new: the bytes go to the file's name +
// ".tmp", which is synced with its folder, renamed over the file, and the
// folder synced again. On any failure the temporary file is removed and the
// old file is left as it was. The folder must exist.
class AtomicFileWriter {
 public:
  static constexpr const char* kTemporarySuffix = ".tmp";

  // With the running system's calls.
  AtomicFileWriter();
  explicit AtomicFileWriter(std::shared_ptr<FileSystemCalls> calls);

  // Throws FileWriteError.
  void write(const std::filesystem::path& file, const void* data, size_t size) const;
  void write(const std::filesystem::path& file, std::string_view bytes) const {
    write(file, bytes.data(), bytes.size());
  }

  static std::filesystem::path temporaryFor(const std::filesystem::path& file);
  const std::shared_ptr<FileSystemCalls>& calls() const { return calls_; }

 private:
  // Makes the folder's entries durable; false with errno set on failure.
  bool syncFolder(const std::filesystem::path& folder) const;

  std::shared_ptr<FileSystemCalls> calls_;
};

}  // namespace fw

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "framework/core/FileSystemCalls.h"
#include "framework/core/FileWriteError.h"

namespace velmar {

// Carries the system's reason, so a full disk is told apart.
class PackWriteError : public fw::FileWriteError {
 public:
  using fw::FileWriteError::FileWriteError;
};

// One file of a pack download, written chunk by chunk. Opening never
// follows a symbolic link at the file's own name and truncates an
// existing file.
class PackFileWriter {
 public:
  // Throws PackWriteError when the file cannot be opened.
  explicit PackFileWriter(const std::filesystem::path& file,
                          std::shared_ptr<fw::FileSystemCalls> calls = fw::FileSystemCalls::system());
  ~PackFileWriter();
  PackFileWriter(const PackFileWriter&) = delete;
  PackFileWriter& operator=(const PackFileWriter&) = delete;

  // Throws PackWriteError on failure.
  void write(const uint8_t* data, size_t size);
  // Flushes and closes; failures are ignored. Safe to call twice.
  void close();
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::shared_ptr<fw::FileSystemCalls> calls_;
  int fd_ = -1;
};

}  // namespace velmar

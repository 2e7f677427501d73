#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "framework/core/FileHandle.h"

namespace fw {

// A file that could not be written, with the system's reason, so callers
// can tell a full disk from a folder that refuses writes.
class FileWriteError : public FileError {
 public:
  FileWriteError(const std::string& what, std::filesystem::path file, std::error_code reason)
      : FileError(what + ": " + reason.message()), file_(std::move(file)), reason_(reason) {}

  const std::filesystem::path& file() const { return file_; }
  const std::error_code& reason() const { return reason_; }
  // No space left, or the user's quota used up.
  bool isDiskFull() const {
    return reason_ == std::errc::no_space_on_device || reason_ == std::error_code(EDQUOT, std::generic_category());
  }

 private:
  std::filesystem::path file_;
  std::error_code reason_;
};

}  // namespace fw

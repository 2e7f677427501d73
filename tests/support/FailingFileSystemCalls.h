#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/FileSystemCalls.h"

namespace velmar::test {

// The real calls, recorded, with a disk of limited room and calls that can
// be made to fail: a full disk is a byte budget whose writes beyond it fail
// with ENOSPC; a folder that refuses writes is a failing open.
class FailingFileSystemCalls : public fw::FileSystemCalls {
 public:
  // Writes past this many bytes in all fail with ENOSPC.
  void limitRoom(size_t bytes);
  // The next calls of that name ("open", "write", "fsync", "close",
  // "rename") fail with the error, from the given call on (1 = the next).
  void failCall(const std::string& name, int error, int fromCall = 1);
  // Opens of paths containing this text fail with the error.
  void failOpensOf(const std::string& pathPart, int error);

  // The calls made so far, as "name" or "open <path>".
  std::vector<std::string> calls() const;
  size_t written() const;

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t write(int fd, const void* data, size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int rename(const char* from, const char* to) override;

 private:
  // True (errno set) when this call of that name is to fail.
  bool shouldFail(const std::string& name);
  void note(const std::string& call);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::optional<size_t> room_;
  size_t written_ = 0;
  std::string failingName_;
  int failingError_ = 0;
  int failingFrom_ = 0;
  int seen_ = 0;
  std::string failingPath_;
  int failingPathError_ = 0;
};

}  // namespace velmar::test

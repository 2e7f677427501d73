/*
 * Passes file calls on to the real ones, after recording each and deciding whether it should fail
 * instead. Refused calls are therefore recorded too. One mutex guards the record, the rules and
 * the byte count; it is released before the real call runs.
 */
#include "FailingFileSystemCalls.h"

#include <cerrno>

namespace velmar::test {

// Bytes written before this call count against the room as well.
void FailingFileSystemCalls::limitRoom(size_t bytes) {
  std::lock_guard lock(mutex_);
  room_ = bytes;
}

// Replaces the earlier rule and restarts its count. With fromCall 2, the first call passes and the
// second and later ones fail.
void FailingFileSystemCalls::failCall(const std::string& name, int error, int fromCall) {
  std::lock_guard lock(mutex_);
  failingName_ = name;
  failingError_ = error;
  failingFrom_ = fromCall;
  seen_ = 0;
}

void FailingFileSystemCalls::failOpensOf(const std::string& pathPart, int error) {
  std::lock_guard lock(mutex_);
  failingPath_ = pathPart;
  failingPathError_ = error;
}

std::vector<std::string> FailingFileSystemCalls::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

size_t FailingFileSystemCalls::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

void FailingFileSystemCalls::note(const std::string& call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(call);
}

bool FailingFileSystemCalls::shouldFail(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (name != failingName_) return false;
  if (++seen_ < failingFrom_) return false;
  errno = failingError_;
  return true;
}

int FailingFileSystemCalls::open(const char* path, int flags, mode_t mode) {
  note(std::string("open ") + path);
  {
    // Locked in its own block because shouldFail takes the same mutex, which cannot be locked
    // twice. An open refused here does not advance that count.
    std::lock_guard lock(mutex_);
    if (!failingPath_.empty() && std::string(path).find(failingPath_) != std::string::npos) {
      errno = failingPathError_;
      return -1;
    }
  }
  if (shouldFail("open")) return -1;
  return fw::FileSystemCalls::open(path, flags, mode);
}

ssize_t FailingFileSystemCalls::write(int fd, const void* data, size_t size) {
  note("write");
  if (shouldFail("write")) return -1;
  {
    std::lock_guard lock(mutex_);
    if (room_) {
      // With room for 10 and 8 written, a write of 5 is shortened to 2, and the next one fails.
      const size_t left = *room_ > written_ ? *room_ - written_ : 0;
      if (left == 0) {
        errno = ENOSPC;
        return -1;
      }
      if (size > left) size = left;
    }
  }
  const ssize_t n = fw::FileSystemCalls::write(fd, data, size);
  // Only bytes that really reached the file use up room.
  if (n > 0) {
    std::lock_guard lock(mutex_);
    written_ += static_cast<size_t>(n);
  }
  return n;
}

int FailingFileSystemCalls::fsync(int fd) {
  note("fsync");
  if (shouldFail("fsync")) return -1;
  return fw::FileSystemCalls::fsync(fd);
}

int FailingFileSystemCalls::close(int fd) {
  note("close");
  // The descriptor is released even when the close is reported as failed.
  const int result = fw::FileSystemCalls::close(fd);
  // Decided after the real close, so that close cannot overwrite the errno set here.
  if (shouldFail("close")) return -1;
  return result;
}

int FailingFileSystemCalls::rename(const char* from, const char* to) {
  note("rename");
  if (shouldFail("rename")) return -1;
  return fw::FileSystemCalls::rename(from, to);
}

}  // namespace velmar::test

#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>

namespace fw {

// The system calls that write files, as POSIX has them (-1 and errno on
// failure). Writers take them as an object so tests can stand in a disk
// that fills up or a folder that refuses writes.
class FileSystemCalls {
 public:
  virtual ~FileSystemCalls() = default;

  virtual int open(const char* path, int flags, mode_t mode);
  virtual ssize_t write(int fd, const void* data, size_t size);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);

  // The running system's calls; shared, stateless.
  static const std::shared_ptr<FileSystemCalls>& system();
};

}  // namespace fw

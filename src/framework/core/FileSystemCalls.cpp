/*
 * Forwards each virtual call to the C function of the same job, leaving its result and errno
 * untouched for the caller.
 */
#include "framework/core/FileSystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace fw {

// The leading :: selects the global function; without it the member would call itself.
int FileSystemCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystemCalls::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileSystemCalls::fsync(int fd) { return ::fsync(fd); }
int FileSystemCalls::close(int fd) { return ::close(fd); }
int FileSystemCalls::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileSystemCalls::unlink(const char* path) { return ::unlink(path); }

// Created on first use, which C++ makes thread-safe.
const std::shared_ptr<FileSystemCalls>& FileSystemCalls::system() {
  static const std::shared_ptr<FileSystemCalls> calls = std::make_shared<FileSystemCalls>();
  return calls;
}

}  // namespace fw

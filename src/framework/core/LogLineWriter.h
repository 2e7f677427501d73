#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "framework/core/Log.h"

namespace fw {

// Writes log records as whole lines: each record is formatted first and
// handed to the stream in one write, so lines from several threads never
// cut into each other. Whatever waits in the buffer of `flushFirst` (the
// standard output beside the log) is flushed before each line, so both
// streams arrive in the order they were written.
class LogLineWriter {
 public:
  LogLineWriter(std::FILE* out, std::FILE* flushFirst) : out_(out), flushFirst_(flushFirst) {}

  // "[I] Tag: text" or "[E] Tag: text (failure)", with the line end.
  static std::string format(const LogRecord& record);

  void write(const LogRecord& record);

 private:
  std::FILE* out_;
  std::FILE* flushFirst_;
  std::mutex mutex_;
};

}  // namespace fw

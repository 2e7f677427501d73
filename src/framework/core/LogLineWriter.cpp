/*
 * Formats a record before taking the lock, so the lock covers only the stream work: flush the
 * other stream, write the line, flush the log.
 */
#include "framework/core/LogLineWriter.h"

namespace fw {

namespace {

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Error: return "E";
  }
  return "?";
}

}  // namespace

std::string LogLineWriter::format(const LogRecord& record) {
  std::string line;
  // The 12 covers the fixed characters: 4 for "[I] ", 2 for ": ", 3 for the parentheses with their
  // space and 1 for the line end make 10.
  line.reserve(record.tag.size() + record.text.size() + record.failure.size() + 12);
  line += '[';
  line += levelName(record.level);
  line += "] ";
  line += record.tag;
  line += ": ";
  line += record.text;
  if (!record.failure.empty()) {
    line += " (";
    line += record.failure;
    line += ')';
  }
  line += '\n';
  return line;
}

void LogLineWriter::write(const LogRecord& record) {
  const std::string line = format(record);
  std::lock_guard lock(mutex_);
  // Skipped when there is no second stream or it is the log stream itself, which is flushed below
  // anyway.
  if (flushFirst_ != nullptr && flushFirst_ != out_) std::fflush(flushFirst_);
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

}  // namespace fw

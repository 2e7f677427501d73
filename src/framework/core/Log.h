#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fw {

enum class LogLevel { Debug, Info, Error };

struct LogRecord {
  LogLevel level;
  std::string tag;
  std::string text;
  std::string failure;  // what() of the attached failure, empty when none
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogRecord& record) = 0;
};

// The application log: a tag and a text, optionally a failure. Thread-safe.
// Writes to standard error unless a sink is installed (tests capture it).
class Log {
 public:
  static void info(const std::string& tag, const std::string& text);
  static void error(const std::string& tag, const std::string& text);
  static void error(const std::string& tag, const std::string& text, const std::exception& failure);
  static void error(const std::string& tag, const std::string& text, std::exception_ptr failure);
  static void debug(const std::string& tag, const std::string& text);

  // Debug lines are dropped unless enabled.
  static void setDebugEnabled(bool enabled);

  // Replaces the sink; returns the previous one. nullptr restores standard error.
  static std::shared_ptr<LogSink> setSink(std::shared_ptr<LogSink> sink);

  static std::string describe(std::exception_ptr failure);
};

// Collects every record while alive. Used by tests to assert on log texts.
class CapturingLogSink : public LogSink {
 public:
  void write(const LogRecord& record) override;
  std::vector<LogRecord> records() const;
  bool contains(const std::string& tag, const std::string& textPart) const;
  size_t count(const std::string& tag, const std::string& textPart) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CapturingLogSink& sink() { return *sink_; }
  bool contains(const std::string& tag, const std::string& textPart) const { return sink_->contains(tag, textPart); }
  size_t count(const std::string& tag, const std::string& textPart) const { return sink_->count(tag, textPart); }

 private:
  std::shared_ptr<CapturingLogSink> sink_;
  std::shared_ptr<LogSink> previous_;
};

}  // namespace fw

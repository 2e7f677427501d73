/*
 * Turns each logging call into a LogRecord and passes it to emit, which hands it to the installed
 * sink or, without one, to a writer on standard error. The sink and the debug switch are
 * process-wide state. The capturing sink stores records in memory under its own lock, and the
 * scoped capture swaps such a sink in for its lifetime.
 */
#include "framework/core/Log.h"

#include <atomic>
#include <cstdio>

#include "framework/core/LogLineWriter.h"

namespace fw {

namespace {

// The mutex guards only the sink pointer; the debug switch is atomic so that a debug call can test
// it without locking.
struct LogState {
  std::mutex mutex;
  std::shared_ptr<LogSink> sink;
  std::atomic<bool> debugEnabled{false};
};

LogState& state() {
  static LogState instance;
  return instance;
}

// Standard error, in whole lines, after whatever waits on standard output.
LogLineWriter& standardError() {
  static LogLineWriter writer(stderr, stdout);
  return writer;
}

// Copies the shared pointer under the lock and writes after releasing it. The copy keeps the sink
// alive if another thread replaces it meanwhile, and a sink may itself log or call setSink without
// deadlocking on this mutex.
void emit(LogRecord record) {
  auto& s = state();
  std::shared_ptr<LogSink> sink;
  {
    std::lock_guard lock(s.mutex);
    sink = s.sink;
  }
  if (sink) {
    sink->write(record);
    return;
  }
  standardError().write(record);
}

}  // namespace

void Log::info(const std::string& tag, const std::string& text) { emit({LogLevel::Info, tag, text, {}}); }

void Log::error(const std::string& tag, const std::string& text) { emit({LogLevel::Error, tag, text, {}}); }

void Log::error(const std::string& tag, const std::string& text, const std::exception& failure) {
  emit({LogLevel::Error, tag, text, failure.what()});
}

void Log::error(const std::string& tag, const std::string& text, std::exception_ptr failure) {
  emit({LogLevel::Error, tag, text, describe(failure)});
}

void Log::debug(const std::string& tag, const std::string& text) {
  // The switch is tested before the record is built, so a dropped line costs no string copies
  // here; the caller has already built its text.
  if (state().debugEnabled.load()) emit({LogLevel::Debug, tag, text, {}});
}

void Log::setDebugEnabled(bool enabled) { state().debugEnabled.store(enabled); }

// After the swap the parameter holds the old sink, which is returned to the caller and so is never
// destroyed under the lock.
std::shared_ptr<LogSink> Log::setSink(std::shared_ptr<LogSink> sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::swap(s.sink, sink);
  return sink;
}

// An exception_ptr can't be inspected directly, so it is rethrown and caught here. Objects not
// derived from std::exception get a fixed text, and a null pointer gives an empty one.
std::string Log::describe(std::exception_ptr failure) {
  if (!failure) return {};
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

void CapturingLogSink::write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<LogRecord> CapturingLogSink::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

// The tag must match in full, the text only in part: "load" matches the text "reload done".
size_t CapturingLogSink::count(const std::string& tag, const std::string& textPart) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& r : records_) {
    if (r.tag == tag && (r.text.find(textPart) != std::string::npos)) ++n;
  }
  return n;
}

bool CapturingLogSink::contains(const std::string& tag, const std::string& textPart) const {
  return count(tag, textPart) > 0;
}

void CapturingLogSink::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

// Captures must end in reverse order of creation, since each destructor puts back the sink its
// constructor found.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CapturingLogSink>()) {
  Log::setDebugEnabled(true);
  previous_ = Log::setSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
  Log::setSink(previous_);
  Log::setDebugEnabled(false);
}

}  // namespace fw

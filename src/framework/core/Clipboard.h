#pragma once

#include <mutex>
#include <string>

namespace fw {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string getContents() const = 0;
  virtual void setContents(const std::string& text) = 0;
  virtual bool hasContents() const { return !getContents().empty(); }
};

// A clipboard that lives in the process; used headless and in tests.
class MemoryClipboard : public Clipboard {
 public:
  std::string getContents() const override {
    std::lock_guard lock(mutex_);
    return contents_;
  }
  void setContents(const std::string& text) override {
    std::lock_guard lock(mutex_);
    contents_ = text;
  }

 private:
  mutable std::mutex mutex_;
  std::string contents_;
};

}  // namespace fw

/*
 * Takes the place of the connection's request side: each request becomes a text line in a list,
 * and a test reads the list back through lines or count. A mutex guards the list, so requests may
 * be recorded on one thread while another reads. The ping and death menu queries answer from
 * public fields and are not recorded.
 */
#pragma once

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "world/GameScreenRequests.h"

namespace velmar::test {

// Records every request as a line ("sendNpcReply 0"); with failing set,
// each request is recorded and then throws, as a broken connection would.
class RecordingScreenRequests : public GameScreenRequests {
 public:
  explicit RecordingScreenRequests(bool failing = false) : failing_(failing) {}

  void sendClientInfo() override { record("sendClientInfo"); }
  void requestCharacterInfo() override { record("requestCharacterInfo"); }
  void sendStep(int direction) override { record("sendStep " + std::to_string(direction)); }
  void requestTake(int slot) override { record("requestTake " + std::to_string(slot)); }
  void requestUseSlot(int slot) override { record("requestUseSlot " + std::to_string(slot)); }
  void sendMenuFooterChoice(int menuId, int choice) override { record("sendMenuFooterChoice " + pair(menuId, choice)); }
  void requestLookTile(int x, int y) override { record("requestLookTile " + pair(x, y)); }
  void requestLookCreature(int id) override { record("requestLookCreature " + std::to_string(id)); }
  void sayLocally(const std::string& text) override { record("sayLocally " + text); }
  void requestChatWithNpc(int id) override { record("requestChatWithNpc " + std::to_string(id)); }
  void sendNpcReply(int choice) override { record("sendNpcReply " + std::to_string(choice)); }
  void requestEnterShop(int x, int y) override { record("requestEnterShop " + pair(x, y)); }
  void closeNpcDialog() override { record("closeNpcDialog"); }
  void disconnect() override { record("disconnect"); }
  bool wasDeathMenuShown() override { return deathMenuShown; }
  int getPingMillis() override { return pingMillis; }

  // Returns a copy made under the lock, so the caller can walk through it while further requests
  // arrive.
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // Compares whole lines, so count("requestTake 1") does not include "requestTake 12".
  int count(const std::string& line) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const std::string& l : lines_) n += l == line ? 1 : 0;
    return n;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }
  // Affects later requests; lines already recorded stay.
  void setFailing(bool failing) { failing_ = failing; }

  bool deathMenuShown = false;
  int pingMillis = 0;

 private:
  // Joins two numbers with a blank, so requestLookTile(3, 4) is recorded as "requestLookTile 3 4".
  static std::string pair(int a, int b) { return std::to_string(a) + " " + std::to_string(b); }
  void record(const std::string& line) {
    {
      // The inner block limits the lock to the append; the throw below happens after the mutex is
      // free.
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    }
    if (failing_) throw std::runtime_error("connection closed");
  }

  bool failing_;
  // Mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace velmar::test

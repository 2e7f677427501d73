/*
 * Numbers login attempts and runs their bodies on threads that are joined later. Two locks keep
 * apart two concerns: mutex_ guards the thread list and the gate, while stepMutex_ orders the work
 * on the connection.
 */
#include "screens/LoginWorkers.h"

namespace velmar {

LoginWorkers::~LoginWorkers() { joinAll(); }

LoginWorkers::Attempt LoginWorkers::beginAttempt() {
  // The first attempt is 1, which leaves 0 free to mean that none is open.
  const Attempt attempt = latest_.fetch_add(1) + 1;
  open_.store(attempt);
  return attempt;
}

void LoginWorkers::endAttempt(Attempt attempt) {
  Attempt expected = attempt;
  // Ending attempt 1 while 2 is open changes nothing, since the values differ.
  open_.compare_exchange_strong(expected, 0);
}

bool LoginWorkers::isLatest(Attempt attempt) const { return attempt != 0 && open_.load() == attempt; }

bool LoginWorkers::step(Attempt attempt, const std::function<void()>& body) {
  // The lock is not recursive, so a body must not call step again.
  std::lock_guard<std::mutex> lock(stepMutex_);
  if (!isLatest(attempt)) return false;
  body();
  return true;
}

void LoginWorkers::holdWorkers(std::function<void()> gate) {
  std::lock_guard<std::mutex> lock(mutex_);
  gate_ = std::move(gate);
}

void LoginWorkers::start(std::function<void()> body) {
  std::lock_guard<std::mutex> lock(mutex_);
  reapFinished();
  auto done = std::make_shared<std::atomic<bool>>(false);
  // A failure other than the connect's own is not caught here: it goes to
  // the handler of uncaught failures (the crash report).
  std::thread thread([body = std::move(body), gate = gate_, done] {
    if (gate) gate();
    body();
    done->store(true);
  });
  workers_.push_back(Worker{std::move(thread), std::move(done)});
}

// The caller holds mutex_. Joins are short here, as done is set at the end of the thread's work.
void LoginWorkers::reapFinished() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void LoginWorkers::joinAll() {
  std::vector<Worker> all;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken out under the lock but joined outside it, so running and start do not block meanwhile.
    all.swap(workers_);
  }
  for (Worker& worker : all) {
    if (worker.thread.joinable()) worker.thread.join();
  }
}

size_t LoginWorkers::running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t count = 0;
  for (const Worker& worker : workers_) count += worker.done->load() ? 0 : 1;
  return count;
}

}  // namespace velmar

/*
 * Queues calls to a credential store and runs them one by one on a worker thread. A put, get or
 * erase becomes a job that calls the store and returns a closure carrying the result, which the
 * worker then runs with the mutex released. One condition variable signals new jobs, finished jobs
 * and the stop. The worker shares ownership of the queue state and the store and never sees this
 * object, so it can outlive it.
 */
#include "core/AsyncCredentialStore.h"

#include <utility>

namespace velmar {

AsyncCredentialStore::AsyncCredentialStore(std::shared_ptr<CredentialStore> store)
    : store_(std::move(store)), state_(std::make_shared<State>()) {
  thread_ = std::thread(&AsyncCredentialStore::run, state_, store_);
}

AsyncCredentialStore::~AsyncCredentialStore() { shutdown(); }

void AsyncCredentialStore::ask(Job job) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->stopped) return;
    state_->jobs.push_back(std::move(job));
  }
  state_->changed.notify_all();
}

void AsyncCredentialStore::put(const CredentialKey& key, std::string secret, Done done) {
  ask([key, secret = std::move(secret), done = std::move(done)](CredentialStore& store) -> std::function<void()> {
    const Result result = store.put(key, secret);
    return [done, result] {
      if (done) done(result);
    };
  });
}

void AsyncCredentialStore::get(const CredentialKey& key, Found done) {
  ask([key, done = std::move(done)](CredentialStore& store) -> std::function<void()> {
    std::string found;
    const Result result = store.get(key, found);
    return [done, result, found = std::move(found)] {
      if (done) done(result, found);
    };
  });
}

void AsyncCredentialStore::erase(const CredentialKey& key, Done done) {
  ask([key, done = std::move(done)](CredentialStore& store) -> std::function<void()> {
    const Result result = store.erase(key);
    return [done, result] {
      if (done) done(result);
    };
  });
}

void AsyncCredentialStore::run(std::shared_ptr<State> state, std::shared_ptr<CredentialStore> store) {
  std::unique_lock<std::mutex> lock(state->mutex);
  for (;;) {
    state->changed.wait(lock, [&] { return state->stopped || !state->jobs.empty(); });
    if (state->stopped) return;
    Job job = std::move(state->jobs.front());
    state->jobs.pop_front();
    // Set before the lock is released, so a waiter that finds the queue empty still knows a job is
    // under way.
    state->busy = true;
    lock.unlock();
    std::function<void()> completion = job(*store);
    lock.lock();
    // Abandoned while the store held the call: its answer goes nowhere.
    if (state->stopped) return;
    // Set under the same lock that saw stopped as false: shutdown either stops this completion
    // before it starts or waits for it to end.
    state->completing = true;
    lock.unlock();
    completion();
    completion = nullptr;
    lock.lock();
    state->completing = false;
    state->busy = false;
    state->changed.notify_all();
  }
}

bool AsyncCredentialStore::waitIdle(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->changed.wait_for(lock, limit, [&] { return state_->jobs.empty() && !state_->busy; });
}

// Must not be called from a completion, which would then wait for itself. A repeated call, such as
// the destructor's, finds no joinable thread and returns.
void AsyncCredentialStore::shutdown(std::chrono::milliseconds limit) {
  if (!thread_.joinable()) return;
  bool stillHeld = false;
  {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->changed.wait_for(lock, limit, [&] { return state_->jobs.empty() && !state_->busy; });
    state_->stopped = true;
    state_->jobs.clear();
    // A completion already running ends first: it may refer to the owner.
    state_->changed.wait(lock, [&] { return !state_->completing; });
    // Busy without completing means the worker is inside the store call or just back from it, so a
    // join could block.
    stillHeld = state_->busy;
  }
  state_->changed.notify_all();
  if (stillHeld) {
    // The system still holds a call (an unanswered prompt): the thread ends
    // once it returns, touching only what it shares.
    thread_.detach();
  } else {
    thread_.join();
  }
}

}  // namespace velmar

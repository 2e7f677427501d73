#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/CredentialStore.h"

namespace velmar {

// Runs the calls of a credential store on a thread of its own, one at a
// time in the order asked, since each may wait on the system (a keyring
// the desktop asks the player to unlock). Asking never waits. Each answer
// goes to its completion on that thread; a caller that needs it elsewhere
// posts it on. Any thread.
class AsyncCredentialStore {
 public:
  using Result = CredentialStore::Result;
  using Done = std::function<void(Result)>;
  using Found = std::function<void(Result, const std::string& secret)>;

  // How long shutdown waits by default for the calls already asked.
  static constexpr std::chrono::milliseconds kShutdownWait{2000};

  explicit AsyncCredentialStore(std::shared_ptr<CredentialStore> store);
  // Shuts down with the default wait.
  ~AsyncCredentialStore();
  AsyncCredentialStore(const AsyncCredentialStore&) = delete;
  AsyncCredentialStore& operator=(const AsyncCredentialStore&) = delete;

  // After shutdown nothing is asked and no completion runs.
  void put(const CredentialKey& key, std::string secret, Done done);
  void get(const CredentialKey& key, Found done);
  void erase(const CredentialKey& key, Done done);

  // Waits up to `limit` for every call asked so far and its completion;
  // true when they all ended.
  bool waitIdle(std::chrono::milliseconds limit);
  // Lets the calls asked so far finish for up to `limit`, then abandons the
  // rest: queued calls are dropped, and a call the system still holds is
  // left to end on its own with its completion dropped, so leaving the
  // program never waits on a prompt.
  void shutdown(std::chrono::milliseconds limit = kShutdownWait);

 private:
  // A call of the store, answering the completion to run with its result.
  using Job = std::function<std::function<void()>(CredentialStore&)>;
  // Shared with the thread, which may outlive this object once abandoned.
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool busy = false;        // a job is being run or completed
    bool completing = false;  // its completion is running
    bool stopped = false;
  };
  void ask(Job job);
  static void run(std::shared_ptr<State> state, std::shared_ptr<CredentialStore> store);

  std::shared_ptr<CredentialStore> store_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace velmar

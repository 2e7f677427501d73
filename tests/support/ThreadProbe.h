#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// Tells from the kernel's view whether a thread sleeps inside a given system
// call, so a test can wait for "the write is blocked" or "the reader waits on
// the lock" instead of guessing with a pause. Linux only (reads /proc).
class ThreadProbe {
 public:
  // Kernel thread id of the calling thread.
  static pid_t currentId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

  // Every thread of this process.
  static std::vector<pid_t> all() {
    std::vector<pid_t> ids;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir) return ids;
    while (dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') ids.push_back(static_cast<pid_t>(std::stol(entry->d_name)));
    }
    ::closedir(dir);
    return ids;
  }

  // The threads started since `before` was taken that now wait for input.
  static std::vector<pid_t> newReaders(const std::vector<pid_t>& before) {
    std::vector<pid_t> readers;
    for (pid_t id : all()) {
      if (std::find(before.begin(), before.end(), id) == before.end() && blockedInRead(id)) readers.push_back(id);
    }
    return readers;
  }

  // True while the thread is asleep in one of the calls (SYS_... numbers).
  static bool sleepsIn(pid_t tid, std::initializer_list<long> calls) {
    std::string base = "/proc/self/task/" + std::to_string(tid);
    std::ifstream stat(base + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The state follows the name, which is in parentheses and may hold spaces.
    size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'S') return false;
    std::ifstream syscallFile(base + "/syscall");
    long number = -1;
    if (!(syscallFile >> number)) return false;
    for (long call : calls) {
      if (call == number) return true;
    }
    return false;
  }

  // The lock a thread sleeps on (its futex word), if it sleeps on one: two
  // threads with the same address wait for the same lock.
  static std::optional<unsigned long> lockAddress(pid_t tid) {
    if (!waitingOnLock(tid)) return std::nullopt;
    std::ifstream syscallFile("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    std::string address;
    if (!(syscallFile >> number >> address) || number != SYS_futex) return std::nullopt;
    return std::stoul(address, nullptr, 16);
  }

  // Blocked writing to a socket.
  static bool blockedInWrite(pid_t tid) { return sleepsIn(tid, {SYS_sendto, SYS_sendmsg, SYS_write}); }

  // Waiting for a lock or a condition.
  static bool waitingOnLock(pid_t tid) { return sleepsIn(tid, {SYS_futex}); }

  // Blocked waiting for input.
  static bool blockedInRead(pid_t tid) {
    return sleepsIn(tid, {SYS_read, SYS_recvfrom, SYS_recvmsg, SYS_ppoll, SYS_pselect6,
#ifdef SYS_poll
                          SYS_poll,
#endif
#ifdef SYS_select
                          SYS_select,
#endif
                          SYS_epoll_pwait});
  }
};

}  // namespace velmar::test

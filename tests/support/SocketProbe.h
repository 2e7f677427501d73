#pragma once

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>

namespace velmar::test {

// Looks at this process's own TCP sockets from the kernel's side, so a test
// can wait for "the peer has stopped taking data" instead of pausing.
class SocketProbe {
 public:
  // True when a socket of this process talks to 127.0.0.1:peerPort and the
  // peer advertises no room left: its reader has stopped and its buffer is
  // full, so every further write stays blocked until it reads again.
  static bool peerWindowClosed(int peerPort) {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return false;
    bool closed = false;
    while (dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      int fd = std::atoi(entry->d_name);
      sockaddr_in peer{};
      socklen_t length = sizeof peer;
      if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET ||
          ntohs(peer.sin_port) != peerPort) {
        continue;
      }
      tcp_info info{};
      socklen_t infoLength = sizeof info;
      if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &infoLength) == 0 && info.tcpi_snd_wnd == 0) {
        closed = true;
        break;
      }
    }
    ::closedir(dir);
    return closed;
  }
};

}  // namespace velmar::test

/*
 * Derives a repeatable device identifier from what the machine reports about itself. The operating
 * system's machine identifier is tried first, then the first usable network hardware address, and
 * the text found is hashed and prefixed. The sources are replaceable functions, with the system's
 * versions of them defined here. The outcome, even a missing one, is kept under a mutex, so the
 * search runs once per object.
 */
#include "core/MachineId.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/if_packet.h>
#endif

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "framework/core/TextUtil.h"

extern char** environ;

namespace velmar {

namespace {

std::string systemOsName() {
#if defined(__APPLE__)
  // readOsMachineId searches the lower-cased name for "linux", "mac" and "win", so this text
  // decides which branch it takes.
  return "Mac OS X";
#elif defined(_WIN32)
  return "Windows";
#else
  struct utsname name {};
  if (uname(&name) != 0) return "";
  return name.sysname;
#endif
}

std::optional<std::string> systemReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return MachineId::readAll(in);
}

std::vector<MachineId::NetworkInterface> systemInterfaces() {
  std::vector<MachineId::NetworkInterface> found;
#if defined(__linux__)
  struct ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (struct ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    // getifaddrs lists an interface once per address; only the AF_PACKET entry carries the
    // hardware address, and an entry may have no address at all.
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_PACKET) continue;
    MachineId::NetworkInterface iface;
    iface.name = a->ifa_name != nullptr ? a->ifa_name : "";
    iface.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    iface.up = (a->ifa_flags & IFF_UP) != 0;
    // An alias ("eth0:1") shares its parent's hardware.
    iface.isVirtual = iface.name.find(':') != std::string::npos;
    const auto* link = reinterpret_cast<const struct sockaddr_ll*>(a->ifa_addr);
    // The reported length can exceed the fixed sll_addr array, so the copy stops at the array's
    // size.
    iface.hardwareAddress.assign(link->sll_addr, link->sll_addr + std::min<size_t>(link->sll_halen, sizeof link->sll_addr));
    found.push_back(std::move(iface));
  }
  freeifaddrs(list);
#endif
  // Outside Linux the list stays empty, so the hardware address fallback finds nothing there.
  return found;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out = fw::TextUtil::split(text, '\n');
  for (std::string& line : out) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return out;
}

}  // namespace

MachineId::Sources MachineId::Sources::system() {
  return Sources{systemOsName, systemReadFile, systemInterfaces,
                 [](const std::vector<std::string>& command) { return MachineId::runCommand(command); }};
}

MachineId::MachineId(Sources sources) : sources_(std::move(sources)) {}

std::optional<std::string> MachineId::get() {
  static MachineId shared;
  return shared.compute();
}

std::optional<std::string> MachineId::compute() {
  // Held during the whole search, so a second thread waits for the result and does not run the
  // commands again.
  std::lock_guard<std::mutex> lock(mutex_);
  if (computed_) return cached_;
  // Set before the search, so an absent result is remembered like a found one.
  computed_ = true;
  std::optional<std::string> id = readOsMachineId();
  // An empty text counts as missing; hashing it would give unrelated machines the same identifier.
  if (!id || id->empty()) id = readHardwareAddress();
  if (id && !id->empty()) cached_ = "pc-" + hashId(*id);
  return cached_;
}

std::optional<std::string> MachineId::readOsMachineId() {
  try {
    std::string os = fw::TextUtil::toLowerAscii(sources_.osName ? sources_.osName() : "");
    if (os.find("linux") != std::string::npos) {
      // The second path is read when the first is unreadable or blank.
      for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::optional<std::string> content = sources_.readFile ? sources_.readFile(path) : std::nullopt;
        if (!content) continue;
        std::string id = fw::TextUtil::trim(*content);
        if (!id.empty()) return id;
      }
    } else if (os.find("mac") != std::string::npos) {
      std::optional<std::string> out =
          sources_.runCommand ? sources_.runCommand({"/usr/sbin/ioreg", "-rd1", "-c", "IOPlatformExpertDevice"})
                              : std::nullopt;
      if (!out) return std::nullopt;
      for (const std::string& line : lines(*out)) {
        if (line.find("IOPlatformUUID") == std::string::npos) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        std::string value;
        // From "IOPlatformUUID" = "AB-12" the part after the equals sign loses its quotes and then
        // its outer spaces, which leaves AB-12.
        for (char c : line.substr(eq + 1)) {
          if (c != '"') value += c;
        }
        return fw::TextUtil::trim(value);
      }
    } else if (os.find("win") != std::string::npos) {
      std::optional<std::string> out =
          sources_.runCommand
              ? sources_.runCommand({"reg", "query", "HKLM\\SOFTWARE\\Microsoft\\Cryptography", "/v", "MachineGuid"})
              : std::nullopt;
      if (!out) return std::nullopt;
      for (const std::string& line : lines(*out)) {
        if (fw::TextUtil::toLowerAscii(line).find("machineguid") == std::string::npos) continue;
        // The line holds name, type and value, as in MachineGuid REG_SZ ab-12, so the last field
        // is the one wanted.
        std::istringstream fields(fw::TextUtil::trim(line));
        std::string field;
        std::string last;
        while (fields >> field) last = field;
        return last;
      }
    }
  } catch (...) {
  }
  // Also reached after a swallowed exception, which lets compute go on to the hardware address.
  return std::nullopt;
}

std::optional<std::string> MachineId::readHardwareAddress() {
  try {
    if (!sources_.networkInterfaces) return std::nullopt;
    for (const NetworkInterface& iface : sources_.networkInterfaces()) {
      if (iface.loopback || iface.isVirtual || !iface.up || iface.hardwareAddress.empty()) continue;
      std::string text = fw::TextUtil::toHex(iface.hardwareAddress.data(), iface.hardwareAddress.size());
      if (text == "020000000000") continue;
      // True when the text is nothing but zeros; such an address tells no machine from another.
      if (text.find_first_not_of('0') == std::string::npos) continue;
      return text;
    }
  } catch (...) {
  }
  return std::nullopt;
}

std::optional<std::string> MachineId::runCommand(const std::vector<std::string>& command) {
  if (command.empty()) return std::nullopt;
  int pipeFds[2];
  // Close-on-exec keeps other children from inheriting the write end, which would hold off the end
  // of file below. The copies made by dup2 for this child stay open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A command that reads its input sees end of file at once and cannot wait for a user.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // A program without a slash is looked up on the PATH, as a shell would,
  // but its arguments reach it as given: nothing is interpreted.
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to be closed before reading: while it is open, read never reports
  // end of file and the loop would hang.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  std::string out;
  char buffer[4096];
  bool failed = false;
  while (true) {
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      failed = true;
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  // Collects the child even after a failed read, so no zombie is left. The exit status is not
  // examined, so a failing command's error text is returned as output.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (failed) return std::nullopt;
  return out;
}

std::string MachineId::readAll(std::istream& in) {
  std::string out;
  char buffer[4096];
  // A short last read fails, yet gcount still counts its bytes: 5000 bytes arrive as 4096, then
  // 904, and the next count of 0 ends the loop.
  try {
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) out.append(buffer, static_cast<size_t>(in.gcount()));
    if (in.bad()) return "";
  } catch (...) {
    return "";
  }
  return out;
}

std::string MachineId::hashId(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) == 1 && length >= 8) {
    return fw::TextUtil::toHex(digest, 8);
  }
  char fallback[16];
  // At most eight digits without leading zeros, so this form is shorter than the digest's.
  std::snprintf(fallback, sizeof fallback, "%x", static_cast<uint32_t>(fw::TextUtil::javaHash(text)));
  return fallback;
}

}  // namespace velmar

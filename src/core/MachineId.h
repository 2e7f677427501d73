#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

// A device identifier for desktop builds that stays the same across starts
// without being stored: "pc-" and 16 hexadecimal digits of a digest of the
// operating system's machine identifier, or of a network hardware address.
// Worked out once per process; every failure is silent and counts as absent.
class MachineId {
 public:
  struct NetworkInterface {
    std::string name;
    bool loopback = false;
    bool up = false;
    bool isVirtual = false;
    std::vector<uint8_t> hardwareAddress;
  };

  // Where the identifier comes from; tests replace them.
  struct Sources {
    std::function<std::string()> osName;
    // The file's whole content, or none when it cannot be read.
    std::function<std::optional<std::string>(const std::string& path)> readFile;
    std::function<std::vector<NetworkInterface>()> networkInterfaces;
    // A fixed program and its arguments, run without a shell.
    std::function<std::optional<std::string>(const std::vector<std::string>& command)> runCommand;

    static Sources system();
  };

  explicit MachineId(Sources sources = Sources::system());

  // The process-wide identifier: "pc-" and 16 lower-case hexadecimal
  // digits, or none. Worked out by the first caller; others wait for it.
  static std::optional<std::string> get();

  // The same for these sources, worked out once per object.
  std::optional<std::string> compute();
  std::optional<std::string> readOsMachineId();
  std::optional<std::string> readHardwareAddress();

  // The command's standard output and error merged, or none when it could
  // not be started or read. No shell: the program is run as given.
  static std::optional<std::string> runCommand(const std::vector<std::string>& command);
  // The whole stream as text; empty on failure.
  static std::string readAll(std::istream& in);
  // The first 8 bytes of the SHA-256 of the text, as 16 lower-case hexadecimal digits.
  static std::string hashId(const std::string& text);

 private:
  Sources sources_;
  std::mutex mutex_;
  bool computed_ = false;
  std::optional<std::string> cached_;
};

}  // namespace velmar

// Works out the machine identifier from sources the input makes up: the
// operating system's name, the machine-id files, the output of the commands
// asked on macOS and Windows, and the network interfaces. Whatever they
// hold, the answer is none or "pc-" and 16 lower-case hexadecimal digits,
// and it does not change when asked again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/MachineId.h"

namespace {

bool wellFormed(const std::string& id) {
  if (id.size() != 19 || id.compare(0, 3, "pc-") != 0) return false;
  for (size_t i = 3; i < id.size(); ++i) {
    const char c = id[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::string> maybeText(FuzzedDataProvider& input) {
  if (input.ConsumeIntegralInRange<int>(0, 3) == 0) return std::nullopt;
  return input.ConsumeRandomLengthString(512);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kSystems[] = {"Linux", "Mac OS X", "Windows 10", "FreeBSD", ""};
  FuzzedDataProvider input(data, size);
  const std::string os = input.PickValueInArray(kSystems);
  const std::optional<std::string> machineIdFile = maybeText(input);
  const std::optional<std::string> dbusFile = maybeText(input);
  const std::optional<std::string> commandOutput = maybeText(input);
  std::vector<velmar::MachineId::NetworkInterface> interfaces;
  const int count = input.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < count; ++i) {
    velmar::MachineId::NetworkInterface iface;
    iface.name = input.ConsumeRandomLengthString(12);
    iface.loopback = input.ConsumeBool();
    iface.up = input.ConsumeBool();
    iface.isVirtual = input.ConsumeBool();
    iface.hardwareAddress = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 20));
    interfaces.push_back(std::move(iface));
  }

  velmar::MachineId::Sources sources;
  sources.osName = [&] { return os; };
  sources.readFile = [&](const std::string& path) {
    return path == "/etc/machine-id" ? machineIdFile : path == "/var/lib/dbus/machine-id" ? dbusFile : std::nullopt;
  };
  sources.networkInterfaces = [&] { return interfaces; };
  sources.runCommand = [&](const std::vector<std::string>&) { return commandOutput; };

  velmar::MachineId machine(sources);
  const std::optional<std::string> id = machine.compute();
  if (id && !wellFormed(*id)) std::abort();
  if (machine.compute() != id) std::abort();
  return 0;
}

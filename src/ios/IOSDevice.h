#pragma once

#include <string>

namespace velmar::ios {

// One entry of the device density table: which screen density a device has.
struct IOSDevice {
  std::string classifier;
  std::string machineString;
  int ppi = 0;
  bool operator==(const IOSDevice&) const = default;
};

}  // namespace velmar::ios

#pragma once

#include <vector>

#include "ios/IOSDevice.h"

namespace velmar::ios {

enum class HdpiMode { Logical, Pixels };

// What the iOS back-end is told before it starts.
class IOSApplicationConfiguration {
 public:
  bool useAccelerometer = true;
  bool useCompass = true;
  HdpiMode hdpiMode = HdpiMode::Logical;

  void addIosDevice(const std::string& classifier, const std::string& machineString, int ppi) {
    knownDevices_.push_back({classifier, machineString, ppi});
  }
  // Entries registered on top of the back-end's built-in table, in order.
  const std::vector<IOSDevice>& knownDevices() const { return knownDevices_; }

 private:
  std::vector<IOSDevice> knownDevices_;
};

}  // namespace velmar::ios

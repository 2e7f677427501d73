#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace fw {
class Actor;
class Stage;
}  // namespace fw

namespace velmar {

// One diagnostic line per actor at the root of a stage, logged (debug) under
// "STAGE_DEBUG": "Image pos=10,876 size=32x32 visible=true".
class StageDebugDump {
 public:
  static constexpr const char* kTag = "STAGE_DEBUG";

  static std::vector<std::string> lines(const fw::Stage& stage);
  static void log(const fw::Stage& stage);
  static std::string describe(const fw::Actor& actor);
  // The demangled name without its namespaces ("fw::Image" -> "Image");
  // template arguments keep theirs.
  static std::string shortTypeName(const std::type_info& type);
};

}  // namespace velmar

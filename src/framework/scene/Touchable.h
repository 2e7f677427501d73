#pragma once

namespace fw {

// Whether an actor takes part in hit-testing.
enum class Touchable {
  enabled,       // the actor and its children can be hit
  disabled,      // neither the actor nor its children can be hit
  childrenOnly,  // only the children can be hit
};

}  // namespace fw

#pragma once

namespace fw {

class Actor;

// Shared steps of Widget and WidgetGroup.
namespace layout_support {

// Invalidates the layout parent chain above the actor.
void invalidateParentHierarchy(Actor& actor);
// Sizes a fill-parent widget to its parent (the stage for the root).
void fillParent(Actor& actor);
void setLayoutEnabledRecursive(Actor& actor, bool enabled);

}  // namespace layout_support

}  // namespace fw

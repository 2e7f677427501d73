/*
 * Checks which sizes the layout values read from a widget, a table, a plain actor and no actor at
 * all, by running one table of expectations through all six values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SceneTestSupport.h"
#include "framework/scene/Table.h"
#include "framework/scene/Value.h"

namespace fw {
namespace {

using scene_test::fixed;

// The size values read a widget's or widget group's layout sizes and a
// plain actor's size; without an actor they are 0.
TEST(Value, LayoutSizesOfWidgetsAndGroupsAndTheSizeOfAPlainActor) {
  auto widget = fixed(30, 20);
  widget->min(10, 5).max(40, 25);
  // Differs from the minimum, preferred and maximum sizes, so a value that read the current size
  // by mistake would show.
  widget->setSize(99, 98);

  auto group = std::make_shared<Table>();
  group->add(fixed(12, 7));
  // Likewise ignored: the group's minimum and preferred sizes come from its 12 x 7 child, and its
  // maximum is reported as 0.
  group->setSize(77, 66);

  auto actor = std::make_shared<Actor>();
  actor->setSize(8, 9);

  struct Case {
    const char* what;
    const Actor* actor;
    float minW, minH, prefW, prefH, maxW, maxH;
  } cases[] = {
      {"widget", widget.get(), 10, 5, 30, 20, 40, 25},
      {"widget group", group.get(), 12, 7, 12, 7, 0, 0},
      {"plain actor", actor.get(), 8, 9, 8, 9, 8, 9},
      {"no actor", nullptr, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(Value::minWidth().get(c.actor), c.minW);
    EXPECT_FLOAT_EQ(Value::minHeight().get(c.actor), c.minH);
    EXPECT_FLOAT_EQ(Value::prefWidth().get(c.actor), c.prefW);
    EXPECT_FLOAT_EQ(Value::prefHeight().get(c.actor), c.prefH);
    EXPECT_FLOAT_EQ(Value::maxWidth().get(c.actor), c.maxW);
    EXPECT_FLOAT_EQ(Value::maxHeight().get(c.actor), c.maxH);
  }
}

}  // namespace
}  // namespace fw

/*
 * Pins how StageDebugDump turns an actor into one line of text: its bare class name, its bounds as
 * whole numbers and its visibility. The first two tests call the static helpers directly on loose
 * actors. The last one makes a whole touch HUD and compares the captured log, line by line, with
 * what describe gives for the stage root's children, so order counts as well as content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <vector>

#include "HudFixture.h"
#include "framework/core/Log.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Stage.h"
#include "hud/touch/MobileGameUI.h"
#include "hud/touch/StageDebugDump.h"

namespace velmar::test {
namespace {

struct Probe : fw::Actor {};

TEST(StageDebugDump, NamesActorsByTheirClassWithoutNamespaces) {
  EXPECT_EQ(StageDebugDump::shortTypeName(typeid(fw::Image)), "Image");
  EXPECT_EQ(StageDebugDump::shortTypeName(typeid(Probe)), "Probe");
  // Template arguments keep their namespaces; only the outer name loses its.
  EXPECT_EQ(StageDebugDump::shortTypeName(typeid(std::vector<fw::Image*>)),
            "vector<fw::Image*, std::allocator<fw::Image*> >");
  // The static type here is fw::Actor. Because the class is polymorphic, typeid on the reference
  // yields Probe, which is what a walk over base pointers relies on.
  const fw::Actor& asBase = Probe();
  EXPECT_EQ(StageDebugDump::shortTypeName(typeid(asBase)), "Probe");
}

TEST(StageDebugDump, PositionsAndSizesAreWholeNumbersThatSaturate) {
  fw::Image image;
  image.setBounds(10.9f, 876.2f, 32.7f, 32);
  EXPECT_EQ(StageDebugDump::describe(image), "Image pos=10,876 size=32x32 visible=true");
  Probe far;
  // Fractions are cut towards zero, so -3.7 gives -3 and not -4. Values beyond the int range stop
  // at its ends, and NaN becomes 0.
  far.setBounds(-3.7f, 1e12f, std::nanf(""), -1e12f);
  far.setVisible(false);
  EXPECT_EQ(StageDebugDump::describe(far), "Probe pos=-3,2147483647 size=0x-2147483648 visible=false");
}

TEST(StageDebugDump, TheTouchHudLogsEveryRootActorOnceWhenItIsMade) {
  HudFixture fixture(fw::ApplicationType::iOS, 1334, 750);
  // The capture has to start before makeTouchHud, since the lines are logged while the HUD is
  // being made.
  fw::ScopedLogCapture log;
  MobileGameUI& hud = fixture.makeTouchHud();
  const auto& children = fixture.stage().getRoot()->getChildren();
  const std::regex line(R"([A-Za-z_][A-Za-z0-9_]* pos=-?\d+,-?\d+ size=-?\d+x-?\d+ visible=(true|false))");
  std::vector<std::string> logged;
  for (const fw::LogRecord& record : log.sink().records()) {
    if (record.tag == "STAGE_DEBUG") logged.push_back(record.text);
  }
  ASSERT_EQ(logged.size(), children.size());
  for (size_t i = 0; i < logged.size(); ++i) {
    EXPECT_TRUE(std::regex_match(logged[i], line)) << logged[i];
    EXPECT_EQ(logged[i], StageDebugDump::describe(*children[i])) << i;
  }
  // Layouts log nothing more.
  hud.relayout(1334, 750);
  hud.relayout(750, 1334);
  EXPECT_EQ(log.sink().count("STAGE_DEBUG", ""), logged.size());
}

}  // namespace
}  // namespace velmar::test

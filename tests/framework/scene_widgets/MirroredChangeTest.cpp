#include <gtest/gtest.h>

#include <memory>

#include "../scene/SceneTestSupport.h"
#include "framework/scene/Button.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/Slider.h"
#include "framework/scene/TextField.h"

namespace fw {
namespace {

// Two widgets kept in step by change listeners (a setting shown twice):
// each change sets the other, whose change sets the first back to the value
// it already has. That must settle after one event each, not recurse.
template <typename W, typename Get, typename Set>
void mirror(W& a, W& b, Get get, Set set, int& events) {
  a.addListener(std::make_shared<ChangeListener>([&, get, set](ChangeEvent&, Actor*) {
    ++events;
    set(b, get(a));
  }));
  b.addListener(std::make_shared<ChangeListener>([&, get, set](ChangeEvent&, Actor*) {
    ++events;
    set(a, get(b));
  }));
}

TEST(MirroredChangeTest, ProgrammaticChangesSettleWithoutRecursing) {
  {
    Slider a(0, 10, 1, SliderStyle()), b(0, 10, 1, SliderStyle());
    int events = 0;
    mirror(a, b, [](Slider& s) { return s.getValue(); }, [](Slider& s, float v) { s.setValue(v); }, events);
    a.setValue(3.4f);
    EXPECT_EQ(events, 2);
    EXPECT_FLOAT_EQ(b.getValue(), 3.4f) << "a value set by code is kept between steps";
  }
  {
    Button a, b;
    int events = 0;
    mirror(a, b, [](Button& x) { return x.isChecked(); }, [](Button& x, bool v) { x.setChecked(v); }, events);
    a.setChecked(true);
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(b.isChecked());
  }
  {
    TextFieldStyle style;
    style.font = scene_test::boxFont();
    TextField a("", style), b("", style);
    int events = 0;
    mirror(a, b, [](TextField& f) { return f.getText(); }, [](TextField& f, const std::string& v) { f.setText(v); },
           events);
    a.setText("one\ntwo");  // a one-line field changes the line break, so the text set is not the text kept
    EXPECT_EQ(events, 2);
    EXPECT_EQ(b.getText(), a.getText());
  }
}

}  // namespace
}  // namespace fw

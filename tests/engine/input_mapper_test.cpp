// The desktop's mouse and keyboard as a phone's screen: taps, pinches, the wheel and the joystick
// keys, step by step, and the ad dialog's buttons.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ad_dialog.h"
#include "engine/render/input_mapper.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world.h"

namespace engine {
namespace {

using render::InputMapper;
using Button = InputMapper::Button;

struct Mapped {
  World w;
  InputMapper m;
  Mapped() { w.screen() = {400, 800}; }
  // One step; the touches it saw.
  std::vector<Touch> step() {
    m.beforeStep(w);
    w.step();
    return w.input().touches();
  }
};

TEST(InputMapper, TheQuickestClickIsStillAPressThenARelease) {
  Mapped t;
  GameObject& canvas = t.w.createObject("Canvas");
  canvas.addComponent<Canvas>();
  GameObject& b = t.w.createObject("Buy", &canvas);
  b.addComponent<RectTransform>().setSizeDelta({100, 100});  // the middle of the screen
  b.addComponent<Image>();
  int clicks = 0;
  b.addComponent<engine::Button>().onClick().add([&] { ++clicks; });

  // Down and up between the same two steps, in window pixels (y down): (200, 400) is the middle.
  t.m.mouseMoved({200, 400});
  t.m.mouseDown(Button::Left, {200, 400}, false);
  t.m.mouseUp(Button::Left, {200, 400});
  auto first = t.step();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].phase, TouchPhase::Began);
  EXPECT_EQ(first[0].position, (Vec2{200, 400}));  // screen points: y up
  EXPECT_TRUE(t.w.input().mouseButtonDown(0));
  auto second = t.step();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(t.w.input().mouseButtonUp(0));
  EXPECT_TRUE(t.step().empty());
  EXPECT_EQ(clicks, 1);
}

// Over a scroll view the wheel scrolls the view, and no pinch zooms what lies behind it.
TEST(InputMapper, TheWheelOverAScrollViewScrollsItInsteadOfPinching) {
  Mapped t;
  GameObject& canvas = t.w.createObject("Canvas");
  canvas.addComponent<Canvas>();
  GameObject& view = t.w.createObject("List", &canvas);
  view.addComponent<RectTransform>().setSizeDelta({200, 200});  // the middle of the screen
  view.addComponent<Image>();
  GameObject& content = t.w.createObject("Content", &view);
  content.addComponent<RectTransform>().setSizeDelta({200, 1000});
  auto& scroll = view.addComponent<ScrollRect>();
  scroll.setContent(RectTransform::of(content));
  scroll.setHorizontal(false);
  scroll.setVerticalNormalizedPosition(1);  // at the top
  t.step();
  t.m.mouseMoved({200, 400});
  t.step();
  const float before = content.transform().localPosition().y;
  t.m.wheel(-2);
  EXPECT_TRUE(t.step().empty()) << "no pinch over the list";
  EXPECT_NEAR(content.transform().localPosition().y, before + 2 * scroll.scrollSensitivity(), 0.01f)
      << "two notches towards the person move the content up by two steps";
  EXPECT_LT(scroll.verticalNormalizedPosition(), 1);

  // Beside the list the wheel still pinches.
  t.m.mouseMoved({20, 40});
  t.step();
  t.m.wheel(1);
  EXPECT_EQ(t.step().size(), 2u);
}

TEST(InputMapper, DragsPinchesWheelAndJoystick) {
  Mapped t;
  // A drag: began, moved by the mouse's motion (window y down is screen y up), ended.
  t.m.mouseDown(Button::Left, {100, 700}, false);
  EXPECT_EQ(t.step()[0].phase, TouchPhase::Began);
  t.m.mouseMoved({130, 680});
  auto moved = t.step();
  EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
  EXPECT_EQ(moved[0].deltaPosition, (Vec2{30, 20}));
  EXPECT_EQ(t.step()[0].phase, TouchPhase::Stationary);
  t.m.mouseUp(Button::Left, {130, 680});
  EXPECT_EQ(t.step()[0].phase, TouchPhase::Ended);

  // Right-drag: two fingers around the press point, spreading as the mouse moves away.
  t.m.mouseDown(Button::Right, {200, 400}, false);
  auto pinch = t.step();
  ASSERT_EQ(pinch.size(), 2u);
  float apart = pinch[1].position.x - pinch[0].position.x;
  EXPECT_FLOAT_EQ(pinch[0].position.y, 400);
  t.m.mouseMoved({240, 400});
  auto wider = t.step();
  EXPECT_FLOAT_EQ(wider[1].position.x - wider[0].position.x, apart + 80);
  t.m.mouseUp(Button::Right, {240, 400});
  EXPECT_EQ(t.step()[1].phase, TouchPhase::Ended);
  // Ctrl with the left button pinches too.
  t.m.mouseDown(Button::Left, {200, 400}, true);
  EXPECT_EQ(t.step().size(), 2u);
  t.m.mouseUp(Button::Left, {200, 400});
  t.step();

  // The wheel: a scroll delta, and a short pinch that spreads for a notch up.
  t.m.wheel(1);
  auto w0 = t.step();
  EXPECT_EQ(t.w.input().mouseScrollDelta(), (Vec2{0, 1}));
  ASSERT_EQ(w0.size(), 2u);
  EXPECT_EQ(w0[0].phase, TouchPhase::Began);
  float start = w0[1].position.x - w0[0].position.x;
  std::vector<Touch> last;
  for (int i = 0; i < 3; ++i) last = t.step();
  EXPECT_EQ(last[0].phase, TouchPhase::Ended);
  EXPECT_GT(last[1].position.x - last[0].position.x, start);
  EXPECT_TRUE(t.step().empty());

  // W then D: a drag of the joystick finger from its centre, up, then up and right.
  t.m.keyDown("w");
  auto j0 = t.step();
  ASSERT_EQ(j0.size(), 1u);
  EXPECT_EQ(j0[0].fingerId, InputMapper::kJoystickFinger);
  EXPECT_EQ(j0[0].phase, TouchPhase::Began);
  Vec2 centre = j0[0].position;
  EXPECT_TRUE(t.w.input().key("w"));
  auto j1 = t.step();
  EXPECT_EQ(j1[0].phase, TouchPhase::Moved);
  EXPECT_NEAR(j1[0].position.y - centre.y, t.m.joystickRadius, 1e-3);
  t.m.keyDown("d");
  auto j2 = t.step();
  EXPECT_GT(j2[0].position.x, centre.x);
  t.m.keyUp("w");
  t.m.keyUp("d");
  EXPECT_EQ(t.step()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(t.step().empty());
}

TEST(InputMapper, LettingGoOfEverythingEndsAHeldFinger) {
  Mapped t;
  t.m.mouseDown(Button::Left, {10, 10}, false);
  t.m.keyDown("left");
  EXPECT_EQ(t.step().size(), 2u);
  t.m.releaseAll();
  auto ended = t.step();
  ASSERT_EQ(ended.size(), 2u);
  for (const Touch& touch : ended) EXPECT_EQ(touch.phase, TouchPhase::Ended);
  EXPECT_FALSE(t.w.input().mouseButton(0));
  EXPECT_FALSE(t.w.input().key("left"));
}

TEST(AdDialog, ItsButtonsFinishTheAdOnceAndAdsWaitTheirTurn) {
  render::AdDialog d;
  std::vector<int> outcomes;  // 1 watched, 0 closed early
  auto ad = [&](DesktopAdShow::Kind k) {
    DesktopAdShow s;
    s.kind = k;
    s.seconds = 2;
    s.finish = [&](bool watched) { outcomes.push_back(watched ? 1 : 0); };
    return s;
  };
  d.open(ad(DesktopAdShow::Kind::Rewarded), 0);
  d.open(ad(DesktopAdShow::Kind::FullScreen), 0);
  auto l = render::AdDialog::layout(540, 960);
  d.click(l.panel.x + 2, l.panel.y + 2, 540, 960);  // on the panel, not a button: swallowed
  EXPECT_TRUE(outcomes.empty());
  d.click(l.watch.x + l.watch.w / 2, l.watch.y + l.watch.h / 2, 540, 960);
  EXPECT_EQ(outcomes, (std::vector<int>{1}));
  ASSERT_TRUE(d.isOpen());
  EXPECT_EQ(d.kind(), DesktopAdShow::Kind::FullScreen);
  render::DrawList list;
  list.width = 540;
  list.height = 960;
  d.appendTo(list, 1.0);
  bool saysClose = false;
  for (auto& c : list.cmds) saysClose = saysClose || c.text == "Close early";
  EXPECT_TRUE(saysClose);
  d.click(l.close.x + 1, l.close.y + 1, 540, 960);
  EXPECT_EQ(outcomes, (std::vector<int>{1, 0}));
  EXPECT_FALSE(d.isOpen());
}

}  // namespace
}  // namespace engine

/*
 * Drives a real World with simulated mouse and touch input and checks what buttons, scroll views,
 * toggles and sliders make of it. A test builds a canvas and boxes, sets input on the world, then
 * steps it so the event system turns that input into handler calls and widget callbacks. Positions
 * are in canvas units from the canvas centre and pass through screenAt to become pixels. Input set
 * without a following step has not been delivered yet, so the order of move, press, release and
 * step is part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"

namespace engine {
namespace {

// Canvas units from the centre to pixels at 1920 x 1080, where 1920 / 768 gives 2.5 pixels a unit:
// {10, 10} becomes (985, 565). On another screen size the clicks would miss their widgets.
Vec2 screenAt(Vec2 canvasUnits) { return {960 + canvasUnits.x * 2.5f, 540 + canvasUnits.y * 2.5f}; }

GameObject& makeCanvas(World& w) {
  GameObject& o = w.createObject("Canvas");
  o.addComponent<CanvasScaler>();
  o.addComponent<Canvas>();
  return o;
}

// The position is measured from the parent's centre, as the default anchors and pivot are centred.
// The Image is what gives the box something for the pointer to hit.
GameObject& box(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
  GameObject& o = parent.world().createObject(name, &parent);
  auto& rt = o.addComponent<RectTransform>();
  rt.setSizeDelta(size);
  rt.setAnchoredPosition(at);
  o.addComponent<Image>();
  return o;
}

// Writes down every pointer event its object receives.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
 public:
  std::vector<std::string> seen;
  void onPointerDown(const PointerEvent&) override { seen.push_back("down"); }
  void onPointerUp(const PointerEvent&) override { seen.push_back("up"); }
  void onPointerClick(const PointerEvent&) override { seen.push_back("click"); }
  void onPointerEnter(const PointerEvent&) override { seen.push_back("enter"); }
  void onPointerExit(const PointerEvent&) override { seen.push_back("exit"); }
  void onBeginDrag(const PointerEvent&) override { seen.push_back("begin-drag"); }
  void onDrag(const PointerEvent&) override { seen.push_back("drag"); }
  void onEndDrag(const PointerEvent&) override { seen.push_back("end-drag"); }
};

using Seen = std::vector<std::string>;

// Changes input state without running a frame; step() is what delivers it. Holds the world by
// reference, so it must not outlive it.
struct Mouse {
  World& w;
  void at(Vec2 canvasUnits) { w.input().setMousePosition(screenAt(canvasUnits)); }
  void press() { w.input().pressMouse(0); }
  void release() { w.input().releaseMouse(0); }
  void step() { w.step(); }
};

TEST(UiEvents, ButtonClicksOnReleaseOverItself) {
  World w;
  GameObject& canvas = makeCanvas(w);
  GameObject& buy = box(canvas, "Buy", {0, 0}, {200, 80});
  box(buy, "Label", {0, 0}, {200, 80}).addComponent<Text>();  // the label catches the pointer
  int clicks = 0;
  auto& button = buy.addComponent<Button>();
  button.onClick().add([&] { ++clicks; });
  Mouse m{w};

  m.at({10, 10});
  m.press();
  m.step();
  EXPECT_EQ(clicks, 0) << "a press alone does not click";
  m.release();
  m.step();
  EXPECT_EQ(clicks, 1);

  // Two half clicks that must not count: press on the button and release off it, then the reverse.
  // {300, 150} is well outside the button's half size of 100 x 40.
  m.press();
  m.step();
  m.at({300, 150});  // slides off, then lets go
  m.release();
  m.step();
  m.press();
  m.step();
  m.at({10, 10});  // pressed elsewhere, released on it
  m.release();
  m.step();
  EXPECT_EQ(clicks, 1);

  button.setInteractable(false);
  clickAt(w, screenAt({0, 0}));
  EXPECT_EQ(clicks, 1);
  button.setInteractable(true);
  // A listener that is removed again: were it still attached, the next click would give 102
  // instead of 2.
  int removed = button.onClick().add([&] { clicks += 100; });
  button.onClick().remove(removed);
  clickAt(w, screenAt({0, 0}));
  EXPECT_EQ(clicks, 2);
}

TEST(UiEvents, PointerEventsArriveInOrderForMouseAndFinger) {
  World w;
  GameObject& canvas = makeCanvas(w);
  GameObject& pad = box(canvas, "Pad", {0, 0}, {300, 200});
  box(pad, "Knob", {0, 0}, {40, 40});  // a child without handlers: events go to the pad
  auto& rec = pad.addComponent<Recorder>();
  Mouse m{w};

  // A frame with no button held, so that "enter" is recorded ahead of "down".
  m.at({0, 0});
  m.step();
  m.press();
  m.step();
  m.at({2, 0});  // under the drag threshold
  m.step();
  // 40 units are 100 pixels, past the threshold, while the 2 units before were 5 pixels. The
  // pointer leaves the knob here but stays on the pad, so no "exit" is recorded.
  m.at({40, 0});
  m.step();
  m.release();
  m.step();
  m.at({300, 180});
  m.step();
  // An object that takes its own drag is still clicked when the pointer comes up over it.
  EXPECT_EQ(rec.seen, (Seen{"enter", "down", "begin-drag", "drag", "up", "click", "end-drag", "exit"}));

  rec.seen.clear();
  // Replaces the touch list with a single touch and runs one frame, so one call is one phase of
  // the finger.
  auto finger = [&](TouchPhase phase, Vec2 at) {
    w.input().setTouches({Touch{3, screenAt(at), {}, phase}});
    w.step();
  };
  // Both phases are at the same point, so the touch is a tap with no drag events. A finger does
  // not hover: "enter" comes with the touch and "exit" follows the click.
  finger(TouchPhase::Began, {10, 10});
  finger(TouchPhase::Ended, {10, 10});
  w.step();
  EXPECT_EQ(rec.seen, (Seen{"enter", "down", "up", "click", "exit"}));
}

TEST(UiEvents, DraggingAScrollViewScrollsWithoutClickingItsButtons) {
  World w;
  GameObject& canvas = makeCanvas(w);
  GameObject& view = box(canvas, "Tasks", {0, 0}, {300, 200});
  GameObject& content = w.createObject("Content", &view);
  auto& contentRect = content.addComponent<RectTransform>();
  // Anchored along the view's top edge with the pivot on top: the width follows the view, the
  // height is 600, and a positive y offset scrolls down. With 200 visible, 400 units can be
  // scrolled.
  contentRect.setAnchors({0, 1}, {1, 1});
  contentRect.setPivot({0.5f, 1});
  contentRect.setSizeDelta({0, 600});
  contentRect.setAnchoredPosition({0, 0});
  GameObject& row = box(content, "Claim", {0, 0}, {200, 60});
  RectTransform::of(row)->setAnchors({0.5f, 1}, {0.5f, 1});
  RectTransform::of(row)->setAnchoredPosition({0, -50});  // 50 below the content's top
  int claims = 0;
  row.addComponent<Button>().onClick().add([&] { ++claims; });
  auto& scroll = view.addComponent<ScrollRect>();
  scroll.setContent(&contentRect);
  scroll.setHorizontal(false);
  scroll.setInertia(false);
  w.step();
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);  // at the top

  // The press below must land on the button, or zero claims would prove nothing.
  ASSERT_EQ(w.service<EventSystem>().topmostAt(screenAt({0, 50})), &row);
  Mouse m{w};
  m.at({0, 50});
  m.press();
  m.step();
  // Moves up in steps of 20 units (50 pixels), so the first one already starts the drag. The x of
  // 30 checks that sideways movement is ignored.
  for (float y = 70; y <= 150; y += 20) {
    m.at({30, y});
    m.step();
  }
  m.release();
  m.step();
  // The scroll follows the pointer from where the drag began (y 70) on.
  EXPECT_EQ(claims, 0);
  // From 70 to 150 is 80 units, and 80 of the 400 scrollable units leaves the normalized position
  // at 1 - 0.2 = 0.8.
  EXPECT_NEAR(contentRect.anchoredPosition().y, 80, 1e-3f);
  EXPECT_NEAR(contentRect.anchoredPosition().x, 0, 1e-4f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.8f, 1e-4f);

  // Held inside the view: dragging far past the end stops at the bottom.
  m.at({0, 0});
  m.press();
  m.step();
  m.at({0, 20});
  m.step();
  // 880 units past the drag's start, with only 320 left to scroll.
  m.at({0, 900});
  m.step();
  m.release();
  m.step();
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4f);
  // Back at the top the row is under {0, 50} again, and a plain click must still reach its button
  // after the drags.
  scroll.setVerticalNormalizedPosition(1);
  EXPECT_NEAR(contentRect.anchoredPosition().y, 0, 1e-3f);
  clickAt(w, screenAt({0, 50}));
  EXPECT_EQ(claims, 1);
}

TEST(UiEvents, TogglesInAGroupAndSlidersFollowThePointer) {
  World w;
  GameObject& canvas = makeCanvas(w);
  auto& group = canvas.addComponent<ToggleGroup>();
  std::vector<Toggle*> tabs;
  for (int i = 0; i < 3; ++i) {
    auto& t = box(canvas, "Tab" + std::to_string(i), {-100.0f + 100 * i, 100}, {80, 40}).addComponent<Toggle>();
    t.setGroup(&group);
    tabs.push_back(&t);
  }
  tabs[0]->setIsOn(true);
  // Listens only after tab 0 was switched on, so the one value heard is the group switching it
  // off.
  std::vector<bool> heard;
  tabs[0]->onValueChanged().add([&](bool on) { heard.push_back(on); });
  clickAt(w, screenAt({100, 100}));
  EXPECT_FALSE(tabs[0]->isOn());
  EXPECT_TRUE(tabs[2]->isOn());
  EXPECT_EQ(heard, (std::vector<bool>{false}));
  clickAt(w, screenAt({100, 100}));  // the only one on stays on
  EXPECT_TRUE(tabs[2]->isOn());

  GameObject& bar = box(canvas, "Volume", {0, -100}, {200, 20});
  GameObject& fill = w.createObject("Fill", &bar);
  fill.addComponent<RectTransform>().stretchToParent();
  auto& slider = bar.addComponent<Slider>();
  slider.setRange(0, 10);
  slider.setWholeNumbers(true);
  slider.setFillRect(RectTransform::of(fill));
  // The bar runs from x -100 to 100, so 50 is 0.75 of the way: 7.5 of 10, rounded to 8. The fill's
  // edge follows the rounded value, 0.8 and not 0.75.
  clickAt(w, screenAt({50, -100}));  // three quarters along
  EXPECT_FLOAT_EQ(slider.value(), 8);
  EXPECT_NEAR(RectTransform::of(fill)->anchorMax().x, 0.8f, 1e-5f);
  // Values set from code are held to the range as well.
  slider.setValue(42);
  EXPECT_FLOAT_EQ(slider.value(), 10);
}

}  // namespace
}  // namespace engine

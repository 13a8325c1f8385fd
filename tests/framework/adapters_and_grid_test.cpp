// Engine callbacks relayed to callables, and goods dragged between grid slots with the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/event_adapters.h"
#include "framework/goods_grid.h"

namespace {

using VURovev::Common::GoodsGrid;
using VURovev::Common::IGoosForGrid;

// The scaler keeps its default settings, and screenAt's factor of 2.5 is the scale that follows
// from them (1920 / 768). A change to the scaler or the screen size must be matched there, or the
// pointer misses the boxes.
engine::GameObject& makeCanvas(engine::World& w) {
  engine::GameObject& o = w.createObject("Canvas");
  o.addComponent<engine::CanvasScaler>();
  o.addComponent<engine::Canvas>();
  return o;
}

// Positions are offsets from the canvas centre, as in screenAt, where {0, 0} becomes pixel (960,
// 540). An 80 wide box at x = -100 therefore spans -140 to -60.
engine::GameObject& box(engine::GameObject& parent, const std::string& name, engine::Vec2 at, engine::Vec2 size) {
  engine::GameObject& o = parent.world().createObject(name, &parent);
  auto& rt = o.addComponent<engine::RectTransform>();
  rt.setSizeDelta(size);
  rt.setAnchoredPosition(at);
  o.addComponent<engine::Image>();
  return o;
}

// Canvas units (768 wide on a 1920 x 1080 screen) to screen pixels.
engine::Vec2 screenAt(engine::Vec2 canvasUnits) { return {960 + canvasUnits.x * 2.5f, 540 + canvasUnits.y * 2.5f}; }

TEST(EventAdapters, TriggerContactsReachOnlyTheCallablesThatAreSet) {
  engine::World w;
  engine::GameObject& zone = w.createObject("Zone");
  zone.addComponent<engine::BoxCollider>().isTrigger = true;
  engine::GameObject& player = w.createObject("Player");
  player.transform().setPosition({5, 0, 0});
  player.addComponent<engine::BoxCollider>();

  Event_OnTriggerEnter& adapter = Event_OnTriggerEnter::Add(zone);
  // A second Add on the same object hands back the adapter already there, so callables set through
  // either reference land in one place.
  EXPECT_EQ(&Event_OnTriggerEnter::Add(zone), &adapter);
  std::vector<std::string> seen;
  player.transform().setPosition({0, 0, 0});
  w.step();  // no callable set yet: nothing happens
  // The player leaves before the callables are set, so that its next arrival is a new contact and
  // reports an enter, not a stay.
  player.transform().setPosition({5, 0, 0});
  w.step();

  adapter.OnTriggerEnterAction = [&](engine::Collider& c) { seen.push_back("enter " + c.gameObject().name()); };
  adapter.OnTriggerExitAction = [&](engine::Collider& c) { seen.push_back("exit " + c.gameObject().name()); };
  int stays = 0;
  adapter.OnTriggerStayAction = [&](engine::Collider&) { ++stays; };
  player.transform().setPosition({0, 0, 0});
  // Three steps inside the zone give one enter and two stays. The step after the player has moved
  // away gives the exit and no further stay.
  w.step();
  w.step();
  w.step();
  player.transform().setPosition({5, 0, 0});
  w.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"enter Player", "exit Player"}));
  EXPECT_EQ(stays, 2);
}

TEST(EventAdapters, APointerAdapterWithOnlyAClickHandlerIgnoresDrags) {
  engine::World w;
  engine::GameObject& canvas = makeCanvas(w);
  engine::GameObject& pad = box(canvas, "Pad", {0, 0}, {300, 200});
  Event_OnPlexaEvent& adapter = Event_OnPlexaEvent::Add(pad);
  EXPECT_EQ(&Event_OnPlexaEvent::Add(pad), &adapter);
  int clicks = 0;
  adapter.OnPointerClickEvent = [&](const engine::PointerEvent&) { ++clicks; };

  // One call is one frame of pointer input. Pressing a button that is already held changes nothing
  // but the position, which is how a move with the button down is made.
  auto mouse = [&](engine::Vec2 at, bool down) {
    w.input().setMousePosition(screenAt(at));
    if (down)
      w.input().pressMouse(0);
    else
      w.input().releaseMouse(0);
    w.step();
  };
  mouse({0, 0}, true);
  mouse({0, 0}, false);
  EXPECT_EQ(clicks, 1);
  mouse({0, 0}, true);
  mouse({40, 0}, true);  // a drag: no callable for it, nothing breaks
  mouse({40, 0}, false);

  std::vector<std::string> seen;
  // These are set between two gestures, so the press that follows is seen by the full set of
  // handlers from its start.
  adapter.OnBeginDragEvent = [&](const engine::PointerEvent&) { seen.push_back("begin"); };
  adapter.OnDragEvent = [&](const engine::PointerEvent&) { seen.push_back("drag"); };
  adapter.OnEndDragEvent = [&](const engine::PointerEvent&) { seen.push_back("end"); };
  adapter.OnPointerEventUpEvent = [&](const engine::PointerEvent&) { seen.push_back("up"); };
  mouse({0, 0}, true);
  mouse({40, 0}, true);
  mouse({40, 0}, false);
  // Three frames give four reports, because the release frame sends both "up" and "end", in that
  // order.
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "drag", "up", "end"}));
}

// An item that moves itself into the slot it is dropped on.
struct Goods : IGoosForGrid {
  // A log of the grid's calls in order. SetPositionByGrid is left out of it, so the tests compare
  // the position through `at`.
  std::vector<std::string> calls;
  engine::Vec3 at;
  GoodsGrid* grid = nullptr;
  void SetPositionByGrid(engine::Vec3 pos) override { at = pos; }
  // The name is read from gg without a null check, so the slot passed in must exist. Emptying a
  // slot is expected to make no call here.
  void SetGoodsGrid(GoodsGrid* gg) override {
    grid = gg;
    calls.push_back("in " + gg->gameObject().name());
  }
  void OnGridClick(bool draging) override { calls.push_back(draging ? "click dragging" : "click"); }
  void OnBeginDrag(GoodsGrid* g) override { calls.push_back("begin " + g->gameObject().name()); }
  // target is null when the pointer is released over no slot. The item then stays in its own slot
  // and just moves back, so no new "in" entry is logged.
  void OnEndDrag(GoodsGrid* self, GoodsGrid* target) override {
    calls.push_back("end " + self->gameObject().name() + ">" + (target ? target->gameObject().name() : "none"));
    if (!target) {
      SetPositionByGrid(self->GetPos());  // back to where it rests
      return;
    }
    // The old slot lets go before the new one takes the item. If both were the same slot, the
    // reverse order would end by emptying it and lose the item.
    self->SetGoods(nullptr);
    target->SetGoods(this);
  }
};

TEST(GoodsGrid, AnItemIsDraggedUnderThePointerAndDroppedOnAnotherSlot) {
  engine::World w;
  engine::GameObject& canvas = makeCanvas(w);
  auto& a = box(canvas, "A", {-100, 0}, {80, 80}).addComponent<GoodsGrid>();
  auto& b = box(canvas, "B", {100, 0}, {80, 80}).addComponent<GoodsGrid>();
  // Both slots start with the same bag type and id, which operator== would count as equal; the id
  // tells them apart.
  b.SetId(1);
  Goods item;
  a.SetGoods(&item);
  a.SetGoods(&item);  // the same item is told once
  EXPECT_EQ(item.calls, std::vector<std::string>{"in A"});
  EXPECT_EQ(item.at, a.GetPos());

  auto mouse = [&](engine::Vec2 at, bool down) {
    w.input().setMousePosition(screenAt(at));
    if (down)
      w.input().pressMouse(0);
    else
      w.input().releaseMouse(0);
    w.step();
  };
  mouse({-100, 0}, true);
  mouse({0, 10}, true);
  // {0, 10} lies in the gap between A, which ends at -60, and B, which starts at 60. The item is
  // expected at pixel (960, 565), with the depth of its resting point.
  EXPECT_NEAR(item.at.x, screenAt({0, 10}).x, 0.01f) << "the item follows the pointer";
  EXPECT_NEAR(item.at.y, screenAt({0, 10}).y, 0.01f);
  EXPECT_NEAR(item.at.z, a.GetPos().z, 0.01f);
  mouse({100, 0}, true);
  mouse({100, 0}, false);
  // "in B" follows "end A>B" because the item itself calls B's SetGoods from inside OnEndDrag.
  // Emptying A adds no entry.
  EXPECT_EQ(item.calls, (std::vector<std::string>{"in A", "begin A", "end A>B", "in B"}));
  EXPECT_EQ(a.Goods(), nullptr);
  EXPECT_EQ(b.Goods(), &item);

  // Dropped over nothing, it goes back; with dragging off, only clicks reach it.
  item.calls.clear();
  mouse({100, 0}, true);
  // This is pixel (1710, 890): still on the screen but outside both slots, so the drag ends
  // without a target.
  mouse({300, 140}, true);
  mouse({300, 140}, false);
  EXPECT_EQ(item.calls, (std::vector<std::string>{"begin B", "end B>none"}));
  EXPECT_EQ(item.at, b.GetPos());
  item.calls.clear();
  b.SetDrag(false);
  mouse({100, 0}, true);
  mouse({140, 0}, true);
  mouse({140, 0}, false);
  mouse({100, 0}, true);
  mouse({100, 0}, false);
  // The prefix check accepts "click" as well as "click dragging", so the test leaves open whether
  // the release after a move counts as a click. A "begin", "end" or "in" entry fails it.
  for (const std::string& c : item.calls) EXPECT_EQ(c.rfind("click", 0), 0u) << c;
  EXPECT_FALSE(item.calls.empty());
}

TEST(GoodsGrid, ASlotInTheSceneDragsOverItsPlaneAndRestsAtItsOffset) {
  engine::World w;
  engine::GameObject& camObject = w.createObject("Camera");
  camObject.setTag("MainCamera");
  camObject.transform().setPosition({0, 10, -10});
  // The view tilts 45 degrees down, so the ray through the pointer crosses the horizontal plane at
  // y = 2, which the drag below needs.
  camObject.transform().lookAt({0, 0, 0});
  auto& cam = camObject.addComponent<engine::Camera>();

  engine::GameObject& slotObject = w.createObject("Slot");
  slotObject.transform().setPosition({1, 2, 3});
  auto& slot = slotObject.addComponent<GoodsGrid>();
  slot.SetCenterOffset({0, 0, 1});
  EXPECT_EQ(slot.GetPos(), (engine::Vec3{1, 2, 4}));
  slot.SetNormalType(GoodsGrid::NormalType::Up);
  Goods item;
  slot.SetGoods(&item);
  EXPECT_EQ(item.at, (engine::Vec3{1, 2, 4}));

  engine::PointerEvent e;
  // A round trip: a point chosen on the plane y = 2 is projected to the screen, and the drag must
  // find it again. A point at another height would come back shifted along the view ray.
  engine::Vec3 screen = cam.worldToScreenPoint({-3, 2, 6});
  e.position = {screen.x, screen.y};
  // The handler is called directly, with no canvas or mouse input, so the position is the one
  // event member this test fills in.
  slot.onDrag(e);
  EXPECT_NEAR(item.at.x, -3, 1e-3);
  EXPECT_NEAR(item.at.y, 2, 1e-3) << "on the horizontal plane through the resting point";
  EXPECT_NEAR(item.at.z, 6, 1e-3);
}

TEST(GoodsGrid, SlotsOfOneBagTypeAndIdAreEqual) {
  engine::World w;
  auto& a = w.createObject("A").addComponent<GoodsGrid>();
  auto& b = w.createObject("B").addComponent<GoodsGrid>();
  a.SetBagType(2);
  a.SetId(5);
  b.SetBagType(2);
  b.SetId(5);
  EXPECT_TRUE(a == b);
  EXPECT_NE(&a, &b);
  b.SetId(6);
  EXPECT_FALSE(a == b);
  // Same compares through pointers so that a missing slot can take part: two nulls match, a slot
  // and a null do not.
  EXPECT_TRUE(GoodsGrid::Same(nullptr, nullptr));
  EXPECT_FALSE(GoodsGrid::Same(&a, nullptr));
}

}  // namespace

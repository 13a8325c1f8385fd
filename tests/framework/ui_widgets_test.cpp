// Screen followers through two cameras, the progress bar, the scroll view's drag mode, and the
// extension operations with named positions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"
#include "framework/extend_fun.h"
#include "framework/log_helper.h"
#include "framework/ui_widgets.h"
#include "framework/xdebug.h"

namespace {

using namespace VURovev::UI;
using namespace VURovev::Common;

// Builds a camera for the tests below. The orthographic size is set on both kinds, though it
// matters only when ortho is true.
engine::Camera& camera(engine::World& w, const char* name, bool ortho, engine::Vec3 at) {
  engine::GameObject& o = w.createObject(name);
  o.transform().setPosition(at);
  auto& c = o.addComponent<engine::Camera>();
  c.orthographic = ortho;
  c.orthographicSize = 10;
  return c;
}

TEST(HUDMgr, KeepsItsFollowerOverAMovingObjectThroughTheCameras) {
  engine::World world;
  // The two cameras stand 100 units apart, so copying the walker's world position would put the
  // label in the wrong place. It has to go through screen coordinates.
  engine::Camera& hall = camera(world, "HallCamera", false, {0, 0, -10});
  engine::Camera& ui = camera(world, "UICamera", true, {100, 0, -5});
  engine::GameObject& walker = world.createObject("Walker");
  engine::GameObject& label = world.createObject("Label");
  label.transform().setPosition({100, 0, 0});
  HUDMgr* hud = HUDMgr::Instance();
  ASSERT_NE(hud, nullptr);
  // The arguments are the key, the target's camera, the target, the follower's camera and the
  // follower. The label's distance from its camera, 0 - (-5) = 5, is recorded as followZ and kept
  // from then on.
  hud->Add("walker", &hall, &walker, &ui, &label);
  hud->Add("walker", &ui, &label, &hall, &walker);  // the first registration stays
  EXPECT_EQ(hud->Find("walker")->follow, engine::ObjectRef(&label));
  EXPECT_FLOAT_EQ(hud->Find("walker")->followZ, 5);

  // Both objects must fall on the same screen point through their own cameras, while the label
  // stays at depth 5. The walker's own depth of 13 must not carry over.
  auto onScreenTogether = [&] {
    engine::Vec3 a = hall.worldToScreenPoint(walker.transform().position());
    engine::Vec3 b = ui.worldToScreenPoint(label.transform().position());
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(b.z - 5) < 0.001f;
  };
  for (float x : {0.0f, 2.5f, -4.0f}) {
    walker.transform().setPosition({x, x / 2, 3});
    world.step();
    EXPECT_TRUE(onScreenTogether()) << x;
  }

  // A destroyed target leaves the follower where it was, until it is given a live one.
  engine::Vec3 before = label.transform().position();
  // The registration outlives its target: only the target is replaced below, and the cameras and
  // the follower from the first Add are used again.
  world.destroy(&walker);
  world.step();
  EXPECT_EQ(label.transform().position(), before);
  engine::GameObject& other = world.createObject("Other");
  other.transform().setPosition({1, 1, 0});
  hud->SetTarget("walker", &other);
  world.step();
  engine::Vec3 a = hall.worldToScreenPoint(other.transform().position());
  engine::Vec3 b = ui.worldToScreenPoint(label.transform().position());
  EXPECT_NEAR(a.x, b.x, 0.01f);
  EXPECT_NEAR(a.y, b.y, 0.01f);

  hud->Remove("walker");
  EXPECT_EQ(hud->Count(), 0u);
  hud->Add("a", &hall, &other, &ui, &label);
  hud->Clear();
  EXPECT_EQ(hud->Find("a"), nullptr);
}

TEST(ProgressBar, FillsItsImageOnceForEachNewFraction) {
  engine::World world;
  engine::GameObject& o = world.createObject("Bar");
  auto& bar = o.addComponent<ProgressBar>();
  auto& fill = world.createObject("Fill", &o).addComponent<engine::Image>();
  fill.setSprite("bar_fill");
  bar._value = &fill;
  // The starting value of -1 lies outside the range of fractions, so the first real one, even 0,
  // counts as new.
  EXPECT_EQ(bar.Progress(), -1);
  bar.SetProgress(0.5f);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.5f);
  // Changing the image behind the bar's back makes a repeated fill visible: 0.9 would turn back
  // into 0.5.
  fill.setFillAmount(0.9f);
  bar.SetProgress(0.5f);  // the same fraction does nothing
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.9f);
  bar.SetText("50%");  // no text: nothing
  auto& text = world.createObject("Num", &o).addComponent<engine::Text>();
  bar._num = &text;
  bar.SetText("50%");
  EXPECT_EQ(text.text(), "50%");
  // Only the component is destroyed, not the object or the image. The image still loses its
  // sprite, so the bar lets go of it on its way out.
  world.destroy(&bar);
  world.step();
  EXPECT_EQ(fill.sprite(), "");
}

TEST(SizeToDragMode, ScrollsOnlyAlongTheAxesWhereTheContentIsLarger) {
  engine::World world;
  engine::GameObject& view = world.createObject("Scroll");
  engine::RectTransform::ensure(view).setSizeDelta({400, 600});
  auto& scroll = view.addComponent<engine::ScrollRect>();
  engine::GameObject& content = world.createObject("Content", &view);
  engine::RectTransform& rect = engine::RectTransform::ensure(content);
  rect.setSizeDelta({500, 300});
  // The result is read without a step, so the check already runs when the component is added. The
  // sizes and the scroll view must be in place by then. The content is 500 wide against 400 and
  // 300 high against 600, so only horizontal scrolling is on.
  content.addComponent<SizeToDragMode>();  // finds the scroll view above it
  EXPECT_TRUE(scroll.horizontal());
  EXPECT_FALSE(scroll.vertical());

  // Now 300 is below 400 and 700 above 600, so the axes change places. A later change of size is
  // picked up by the next step.
  rect.setSizeDelta({300, 700});
  world.step();
  EXPECT_FALSE(scroll.horizontal());
  EXPECT_TRUE(scroll.vertical());

  XDebug::SetLogActive(LogHelper::SYS);
  engine::LogCapture log;
  // There is no scroll view above this object, so the check logs and returns instead of using a
  // null pointer. Logging is on only around this call.
  world.createObject("Loose").addComponent<SizeToDragMode>().Check();
  EXPECT_TRUE(log.contains(" scrollRect is null"));
  XDebug::SetLogActive(LogHelper::NOLOG);
}

TEST(Empty4Raycast, DrawsNothingAndKeepsTapsFromWhatLiesBehind) {
  engine::World world;
  engine::GameObject& canvas = world.createObject("Canvas");
  canvas.addComponent<engine::CanvasScaler>();
  canvas.addComponent<engine::Canvas>();
  engine::GameObject& buy = world.createObject("Buy", &canvas);
  engine::RectTransform::ensure(buy).setSizeDelta({200, 80});
  buy.addComponent<engine::Image>();
  int clicks = 0;
  buy.addComponent<engine::Button>().onClick().add([&] { ++clicks; });
  engine::clickAt(world, {960, 540});
  EXPECT_EQ(clicks, 1);

  // Created after Buy, so it is the later sibling and lies on top of it. The colour has an alpha
  // of 0, yet the tap ends here and the click count stays at 1.
  engine::GameObject& cover = world.createObject("Cover", &canvas);
  engine::RectTransform::ensure(cover).stretchToParent();
  auto& mask = cover.addComponent<Empty4Raycast>();
  EXPECT_EQ(mask.color().a, 0);
  engine::clickAt(world, {960, 540});
  EXPECT_EQ(clicks, 1);
  // An inactive cover no longer takes taps, so the same point reaches the button again.
  cover.setActive(false);
  engine::clickAt(world, {960, 540});
  EXPECT_EQ(clicks, 2);
}

TEST(ExtendFun, DelaysReparentingClonesAndGetOrAdd) {
  engine::World world;
  engine::GameObject& o = world.createObject("Host");
  auto& host = o.addComponent<CloseRaycast>();
  std::vector<std::string> ran;
  // A delay of zero frames runs inside the call itself and does not wait for a step.
  ExtendFun::DelayDoFrame(host, 0, [&] { ran.push_back("now"); });
  EXPECT_EQ(ran, std::vector<std::string>{"now"});
  // The longer delay is registered first, so the order of the results shows that the frame count
  // decides and not the order of the calls.
  ExtendFun::DelayDoFrame(host, 3, [&] { ran.push_back("third"); });
  ExtendFun::DelayDoFrame(host, 1, [&] { ran.push_back("next"); });
  ExtendFun::DelayDoSecond(host, 0.5f, [&] { ran.push_back("half"); });
  world.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "next"}));
  world.step();
  world.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "next", "third"}));
  // The three steps so far did not add up to half a second, or "half" would already be in the
  // list.
  world.runSeconds(0.5);
  EXPECT_EQ(ran.back(), "half");

  engine::GameObject& parent = world.createObject("Parent");
  parent.transform().setPosition({5, 0, 0});
  parent.transform().setLocalScale({2, 2, 2});
  engine::GameObject& child = world.createObject("Child");
  child.transform().setPosition({1, 2, 3});
  // With false the world position is kept: under a parent at 5 with scale 2, the child's local x
  // becomes (1 - 5) / 2 = -2.
  ExtendFun::SetParent(child.transform(), &parent.transform(), false);
  EXPECT_EQ(child.parent(), &parent);
  EXPECT_NEAR(child.transform().position().x, 1, 1e-5);
  EXPECT_NEAR(child.transform().position().z, 3, 1e-5);
  // With true the local position and scale are reset instead, even though the parent stays the
  // same. The child then sits at the parent's x of 5, which is where the copy made below is
  // expected as well.
  ExtendFun::SetParent(child.transform(), &parent.transform(), true);
  EXPECT_EQ(child.transform().localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(child.transform().localScale(), (engine::Vec3{1, 1, 1}));

  engine::GameObject* copy = ExtendFun::Clone(child);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), &parent);
  EXPECT_NEAR(copy->transform().position().x, 5, 1e-5);

  // The first call adds the component and the second must return that same one rather than add
  // another.
  auto& a = ExtendFun::Get2AddCompont<CloseRaycast>(parent);
  auto& b = ExtendFun::Get2AddCompont<CloseRaycast>(parent);
  EXPECT_EQ(&a, &b);
  FixShader::Register(parent);
  EXPECT_EQ(parent.getComponent<FixShader>(), nullptr);
}

TEST(GTransform, ScreenScaleFallsWithDistanceFromAPerspectiveCamera) {
  engine::World world;
  engine::Camera& cam = camera(world, "Cam", false, {0, 0, 0});
  float near = GTransform::World2ScreenScale({0, 0, 10}, cam);
  float far = GTransform::World2ScreenScale({0, 0, 20}, cam);
  // Twice the distance gives half the size on screen. The tolerance is relative to the nearer
  // scale, so it holds whatever the screen's height in pixels.
  EXPECT_NEAR(far, near / 2, near * 1e-3);
  engine::Vec3 screen = GTransform::World2ScreenPos({1, 2, 10}, cam);
  // The screen position carries the distance from the camera in z, which is what makes the way
  // back to a world point possible.
  engine::Vec3 back = GTransform::Screen2WorldPos(screen, cam);
  EXPECT_NEAR(back.x, 1, 1e-3);
  EXPECT_NEAR(back.y, 2, 1e-3);
  // World units per pixel are the inverse of pixels per world unit. The value near can be used for
  // this other point because both lie at depth 10.
  EXPECT_NEAR(GTransform::Screen2WorldScale(screen, cam), 1 / near, 1e-4);
}

TEST(PosRecord, NamedPositionsAndAnUnknownNameReadAsMissing) {
  engine::World world;
  engine::GameObject& root = world.createObject("Level");
  engine::GameObject& start = world.createObject("Start", &root);
  start.transform().setLocalPosition({1, 0, 2});
  start.addComponent<PosRecord>();
  engine::GameObject& hidden = world.createObject("Hidden", &root);
  hidden.addComponent<PosRecord>();
  hidden.setActive(false);
  // The root is moved before Init records the positions, so Start reads as 10 + 1 = 11 in world
  // space, while its local x stays 1.
  root.transform().setPosition({10, 0, 0});
  PosRecord::Init(root);
  EXPECT_EQ(PosRecord::Pos("Start"), (engine::Vec3{11, 0, 2}));
  EXPECT_EQ(PosRecord::LocalPos("Start"), (engine::Vec3{1, 0, 2}));
  EXPECT_EQ(PosRecord::Transform("Start"), &start.transform());
  engine::LogCapture log;
  // Init passes over inactive objects, so Hidden reads as missing although it has the component.
  EXPECT_EQ(PosRecord::Pos("Hidden"), std::nullopt);
  EXPECT_EQ(PosRecord::Transform("Finish"), nullptr);
  EXPECT_TRUE(log.contains("no position named \"Finish\""));
  // The records are static and include pointers to transforms, so they are cleared before this
  // world goes away.
  PosRecord::Clear();
  EXPECT_EQ(PosRecord::LocalPos("Start"), std::nullopt);
}

}  // namespace

// The hall camera, driven through injected input: short taps reach the router through the hall's
// links and longer or wider presses only drag; the tutorial filters taps; pinch and wheel zoom
// within the limits with bounds that follow; event 7 locks it; the interface keeps its touches.
#include <gtest/gtest.h>

#include <cmath>

#include "core/EventConst.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/event_dispatch.h"
#include "hall/CameraCanGo.h"
#include "hall/DianJIMain.h"
#include "hall/HallFacts.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

constexpr engine::Vec2 kCentre{960, 540};

struct CameraHall : HallWorld {
  CameraHall()
      : HallWorld([](config::ConfigSet&) {
          HuoAllData::ChangeManHua();  // the comic seen: the camera starts free
          HuoAllData::ChangeXinShou(1, 1);
          HuoAllData::ChangeXinShou(4, 1);
        }) {
    step();
    cam = CameraCanGo::ins;
    auto& facts = world->service<HallFacts>();
    subscriptions.add(facts.tapped, [this](AllDFianji id, engine::GameObject*) { taps.push_back(static_cast<int>(id)); });
    subscriptions.add(facts.tutorialShopTapped, [this] { ++sixTapped; });
  }
  // A tappable box under the middle of the screen, where the camera looks now.
  void target(AllDFianji id) {
    engine::Vec3 p = cam->transform().position();
    engine::GameObject& o = world->createObject("Target");
    o.transform().setPosition({p.x, p.y, -1});
    o.addComponent<engine::BoxCollider>().size = {3, 3, 0.2f};
    o.addComponent<DianJIMain>().tmpMetTag = id;
  }
  // Press at the centre, hold for `seconds` while moving `pixels` to the right, release.
  void press(double seconds, float pixels) {
    engine::Input& in = world->input();
    in.setMousePosition(kCentre);
    in.pressMouse(0);
    step();
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5) - 1);
    for (int f = 1; f <= frames; ++f) {
      in.setMousePosition({kCentre.x + pixels * f / frames, kCentre.y});
      step();
    }
    in.releaseMouse(0);
    step();
  }
  CameraCanGo* cam = nullptr;
  std::vector<int> taps;
  int sixTapped = 0;
  Subscriptions subscriptions;
};

TEST(HallCamera, ShortStillPressesAreTapsAndLongerOrWiderOnesOnlyDrag) {
  struct Case {
    const char* what;
    double seconds;
    float pixels;
    bool tutorialFourDone;
    bool tap;
  };
  const Case cases[] = {
      {"0.15 s and 8 px", 0.15, 8, true, true},
      {"a quick still tap", 0.05, 0, true, true},
      {"held 0.25 s", 0.25, 0, true, false},
      {"moved 12 px", 0.1, 12, true, false},
      {"before tutorial step 4 is done", 0.05, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CameraHall h;
    if (!c.tutorialFourDone) HuoAllData::ChangeXinShou(4, 0);
    h.target(AllDFianji::KFC);
    h.press(c.seconds, c.pixels);
    EXPECT_EQ(h.taps, c.tap ? std::vector<int>{2} : std::vector<int>{});
  }
}

TEST(HallCamera, EveryPressIsTimedFromItsOwnStart) {
  CameraHall h;
  h.target(AllDFianji::ATM);
  HuoAllData::ChangeXinShou(4, 0);
  h.press(0.5, 0);  // not a tap, and it leaves its time behind
  HuoAllData::ChangeXinShou(4, 1);
  h.press(0.05, 0);
  EXPECT_EQ(h.taps, std::vector<int>{8});
}

TEST(HallCamera, TheTutorialLetsThroughOnlyTheTapItWaitsFor) {
  struct Case {
    const char* what;
    int five, six;
    AllDFianji id;
    bool routed;
    bool sixClosed;
  };
  const Case cases[] = {
      {"step 5 running: the ticket hall", 0, -1, AllDFianji::购票厅, true, false},
      {"step 5 running: anything else", 0, -1, AllDFianji::KFC, false, false},
      {"step 5 not begun: the ticket hall", -1, -1, AllDFianji::购票厅, false, false},
      {"step 5 not begun: a coin", -1, -1, AllDFianji::钱, true, false},
      {"step 6 running: the snack shop", 1, 0, AllDFianji::小卖店, true, true},
      {"step 6 running: anything else", 1, 0, AllDFianji::ATM, false, false},
      // A lost first race leaves step 5 not begun when the snack shop's fit-out opens step 6.
      {"step 6 running before step 5: the snack shop", -1, 0, AllDFianji::小卖店, true, true},
      {"step 6 running before step 5: anything else", -1, 0, AllDFianji::钱, false, false},
      {"step 6 running before step 5: the ticket hall", -1, 0, AllDFianji::购票厅, false, false},
      {"both done", 1, 1, AllDFianji::购票厅, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CameraHall h;
    HuoAllData::ChangeXinShou(5, c.five);
    HuoAllData::ChangeXinShou(6, c.six);
    h.cam->AddTan(c.id, nullptr);
    EXPECT_EQ(h.taps.size(), c.routed ? 1u : 0u);
    EXPECT_EQ(h.sixTapped, c.sixClosed ? 1 : 0);
  }
}

TEST(HallCamera, EventSevenLocksAtOnceAndUnlocksAfterAFewFramesUnlessLockedAgain) {
  CameraHall h;
  h.target(AllDFianji::KFC);
  using EventDispatchSync::EventDispatch;
  EventDispatch::Dispatch<bool>(EventConst::tmpCameraCanGo, false);
  EXPECT_EQ(h.cam->state(), -1);
  h.press(0.05, 0);
  EXPECT_TRUE(h.taps.empty()) << "locked";
  EventDispatch::Dispatch<bool>(EventConst::tmpCameraCanGo, true);
  h.step(2);
  EXPECT_EQ(h.cam->state(), -1) << "not before 0.05 s";
  h.step(2);
  EXPECT_EQ(h.cam->state(), 0);
  // A lock right after an unlock wins over the unlock still pending.
  EventDispatch::Dispatch<bool>(EventConst::tmpCameraCanGo, false);
  EventDispatch::Dispatch<bool>(EventConst::tmpCameraCanGo, true);
  h.step(1);
  EventDispatch::Dispatch<bool>(EventConst::tmpCameraCanGo, false);
  h.step(10);
  EXPECT_EQ(h.cam->state(), -1);
}

TEST(HallCamera, ATouchTheInterfaceTakesNeverReachesTheHall) {
  CameraHall h;
  h.target(AllDFianji::KFC);
  engine::GameObject& canvas = h.world->createObject("Canvas");
  canvas.addComponent<engine::CanvasScaler>();
  canvas.addComponent<engine::Canvas>();
  engine::GameObject& panel = h.world->createObject("Panel", &canvas);
  panel.addComponent<engine::RectTransform>().setSizeDelta({200, 200});
  panel.addComponent<engine::Image>();
  h.step();
  const engine::Vec3 before = h.cam->transform().position();
  h.press(0.05, 0);
  h.press(0.3, 200);
  EXPECT_TRUE(h.taps.empty());
  EXPECT_EQ(h.cam->transform().position(), before) << "nor does a drag that began on it";
}

TEST(HallCamera, WheelAndPinchZoomWithinTheLimitsAndTheBoundsFollow) {
  CameraHall h;
  CameraCanGo& c = *h.cam;
  const float lo = c.minDistance, hi = c.maxDistance, start = c.distance;
  engine::Input& in = h.world->input();
  in.scroll({0, 1});  // one notch in
  h.step();
  EXPECT_FLOAT_EQ(c.distance, start - 0.1f * c.scaleFactor);
  // Half way between the closest and the widest zoom, each bound is half way between its two.
  c.distance = (lo + hi) / 2;
  c.GetOutXandTMax(c.distance);
  EXPECT_FLOAT_EQ(c.xMax, (c.xMaxL + c.tmpx) / 2);
  EXPECT_FLOAT_EQ(c.yMin, (c.yMinL + c.tmpyMin) / 2);
  // Two fingers spreading wide: zoomed in to the closest, with its bounds.
  using engine::Touch;
  using engine::TouchPhase;
  in.setTouches({Touch{0, {900, 540}, {}, TouchPhase::Began}, Touch{1, {1020, 540}, {}, TouchPhase::Began}});
  h.step();
  for (int f = 1; f <= 30; ++f) {
    in.setTouches({Touch{0, {900.0f - 20 * f, 540}, {-20, 0}, TouchPhase::Moved},
                   Touch{1, {1020.0f + 20 * f, 540}, {20, 0}, TouchPhase::Moved}});
    h.step();
  }
  in.setTouches({});
  h.step();
  EXPECT_FLOAT_EQ(c.distance, lo);
  EXPECT_FLOAT_EQ(c.xMin, c.xMinL);
  EXPECT_FLOAT_EQ(c.yMax, c.yMaxL);
  EXPECT_FLOAT_EQ(c.m_Camera->orthographicSize, lo);
  // All the way out: no dragging, and the camera drifts back to the middle 0.45 a frame.
  in.scroll({0, -100});
  h.step();
  EXPECT_FLOAT_EQ(c.distance, hi);
  EXPECT_FALSE(c.CanMove);
  const engine::Vec3 target{c.origin.x, c.origin.y, c.transform().position().z};
  float last = (c.transform().position() - target).length();
  ASSERT_GT(last, 0.5f);
  h.step();
  float now = (c.transform().position() - target).length();
  EXPECT_NEAR(last - now, 0.45f, 1e-3f);
  EXPECT_TRUE(h.until([&] { return c.transform().position() == target; }, 10));
}

// A camera left at rest wakes for whatever it reads: moved from outside it takes one step back
// towards its pan offset, which then follows it there; a drag after a long still spell pans it.
TEST(HallCamera, ACameraAtRestFollowsWhatMovesItAgain) {
  CameraHall h;
  CameraCanGo& c = *h.cam;
  h.seconds(2);
  const engine::Vec3 rest = c.transform().position();
  h.step(30);
  ASSERT_EQ(c.transform().position(), rest);
  c.transform().setPosition(rest + engine::Vec3{3, 0, 0});  // a panel's tween, say
  h.step();
  const engine::Vec3 back = c.transform().position();
  EXPECT_NEAR(back.x, rest.x + 3 - 0.45f, 1e-3f);
  EXPECT_NEAR(c.m_CameraOffset.x, -(back.x - c.origin.x), 1e-4f) << "the pan offset is where it stands";
  h.step(30);
  EXPECT_EQ(c.transform().position(), back);
  c.distance = (c.minDistance + c.maxDistance) / 2;  // room to pan
  c.GetOutXandTMax(c.distance);
  h.step(60);
  const engine::Vec3 before = c.transform().position();
  h.press(0.5, 200);
  EXPECT_TRUE(h.until([&] { return c.transform().position().x != before.x; }, 1)) << "the drag pans";
}

// The camera holds still while a tutorial step places it, and follows the player again in the
// frame the step ends, whichever way the save changed.
TEST(HallCamera, ATutorialStepThatPlacesTheCameraHoldsItUntilTheStepEnds) {
  CameraHall h;
  CameraCanGo& c = *h.cam;
  engine::Input& in = h.world->input();
  engine::PrefsStore& save = *h.world->prefs();
  for (int step : {1, 2, 4, 5, 6}) {
    SCOPED_TRACE(step);
    save.setInt("X_StartXinShou1" + std::to_string(step), 0);  // written straight into the save
    const float held = c.m_Camera->orthographicSize;
    in.scroll({0, held > (c.minDistance + c.maxDistance) / 2 ? 1.0f : -1.0f});
    h.step();
    h.step();
    ASSERT_NE(c.distance, held);
    EXPECT_EQ(c.m_Camera->orthographicSize, held) << "the step places the camera";
    HuoAllData::ChangeXinShou(step, 1);
    h.step();
    EXPECT_EQ(c.m_Camera->orthographicSize, c.distance) << "the step is over";
  }
}

TEST(HallCamera, AtTheWidestZoomATallPhoneSeesEveryShopWhole) {
  // 432 x 936, the narrowest portrait window the game is laid out for.
  CameraHall h;
  h.world->screen() = {432, 936};
  h.world->input().scroll({0, -100});
  CameraCanGo& c = *h.cam;
  ASSERT_TRUE(h.until([&] { return c.distance == c.maxDistance && c.transform().position().x == c.origin.x; }, 20));
  engine::Camera& view = *c.m_Camera;
  int shops = 0;
  for (DianJIMain* d : h.world->findObjectsOfType<DianJIMain>()) {
    const int id = static_cast<int>(d->tmpMetTag);
    if (id != 0 && id != 1 && id != 2 && id != 4 && id != 7) continue;  // the five shops
    ++shops;
    const engine::Vec3 at = d->transform().position();
    for (float dx : {-2.5f, 2.5f}) {  // the room's two sides
      const engine::Vec3 p = view.worldToScreenPoint({at.x + dx, at.y, at.z});
      EXPECT_GE(p.x, 0) << "shop " << id;
      EXPECT_LE(p.x, 432) << "shop " << id;
    }
  }
  EXPECT_EQ(shops, 5);
}

TEST(HallCamera, EqualClosestAndWidestZoomsNeverDivideByNothing) {
  CameraHall h;
  CameraCanGo& c = *h.cam;
  c.minDistance = c.maxDistance = c.distance = 8;
  c.GetOutXandTMax(8);
  EXPECT_EQ(c.xMin, c.xMinL);
  h.world->input().scroll({0, 3});
  h.step(3);
  for (float v : {c.xMin, c.xMax, c.yMin, c.yMax, c.m_CameraOffset.x, c.m_CameraOffset.y})
    EXPECT_TRUE(std::isfinite(v));
}

TEST(HallCamera, TheStaffPreviewScalesItsDepthByTheScreenHeight) {
  CameraHall h;
  CameraCanPlayShowPeoPle* stage = h.world->findObjectOfType<CameraCanPlayShowPeoPle>(true);
  ASSERT_TRUE(stage);
  stage->tmpOnePos = {0, -1, 3};
  h.world->screen() = {1024, 1366};
  stage->CanShowMe("Hall/Staff/KFCClerkPreview");
  ASSERT_TRUE(stage->tmpNpcs);
  EXPECT_EQ(stage->tmpNpcs->transform().localPosition(), (engine::Vec3{0, -1, 3}));
  EXPECT_TRUE(stage->gameObject().activeSelf());
  h.world->screen() = {2048, 2732};
  stage->CanShowMe("Hall/Staff/CoffeeClerkPreview");
  h.step();
  EXPECT_FLOAT_EQ(stage->tmpNpcs->transform().localPosition().z, 3 * 1.6f);
  stage->CloseMe();
  EXPECT_FALSE(stage->tmpNpcs);
  EXPECT_FALSE(stage->gameObject().activeSelf());
}

}  // namespace

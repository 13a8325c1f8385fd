// The hall people's animation states and their automatic returns to idle.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/world.h"
#include "hall/HallAnimStates.h"

namespace {

template <class Host>
struct Person {
  engine::World& w;
  engine::GameObject& obj;
  engine::Animator& anim;
  Host& host;
  explicit Person(engine::World& world)
      : w(world), obj(world.createObject("Person")), anim(obj.addComponent<engine::Animator>()),
        host(obj.addComponent<Host>()) {}
  int index() const { return anim.getInteger("Index"); }
  // Frames until "Index" is back at 0, or -1.
  int framesToIdle(int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      w.step();
      if (index() == 0) return i;
    }
    return -1;
  }
};

TEST(HallAnimStates, EveryHostStartsIdleAndWalksOnRequest) {
  engine::World w;
  Person<FSM_ChengKe1> p(w);
  w.step();
  EXPECT_EQ(p.host.currentState(), 0);
  p.host.ChangeStart(MyAnimationLaoTou::XingZou);
  EXPECT_EQ(p.index(), 1);
  w.runSeconds(10);
  EXPECT_EQ(p.index(), 1);  // walking stays until changed
  p.host.tmpManage->ChangeState(0);
  EXPECT_EQ(p.index(), 0);
}

TEST(HallAnimStates, TimedStatesReturnToIdle) {
  // Time is summed a frame at a time, so a return comes on the frame whose sum first reaches (or
  // passes) the state's time: 120 or 121 frames for 2 s, 108 or 109 for 1.8 s.
  engine::World w;
  Person<FSM_GongZuo1> gate(w);
  Person<FSM_GongZuo3> clerk(w);
  Person<FSM_GongZuo3> inviter(w);
  Person<FSM_SouPiaoYuan> shop(w);
  w.step();
  gate.host.ChangeStart(MyAnimationGongZUo2::ZhiHuiJiaoTong);
  EXPECT_NEAR(gate.framesToIdle(), 120, 1);
  clerk.host.ChangeStart(MyAnimationGongZUo3::DiPiao);
  EXPECT_NEAR(clerk.framesToIdle(), 121, 1);
  inviter.host.ChangeStart(MyAnimationGongZUo3::YaoQing);
  EXPECT_EQ(inviter.index(), 2);
  EXPECT_NEAR(inviter.framesToIdle(), 109, 1);
  shop.host.ChangeStart(MyAnimationshoupaio::YaoQing);
  EXPECT_NEAR(shop.framesToIdle(), 108, 1);
}

TEST(HallAnimStates, ARepeatedRequestRestartsTheTimer) {
  engine::World w;
  Person<FSM_GongZuo3> clerk(w);
  w.step();
  clerk.host.ChangeStart(MyAnimationGongZUo3::DiPiao);
  w.runSeconds(1.5);
  clerk.host.ChangeStart(MyAnimationGongZUo3::DiPiao);  // a second sale within 2 s
  w.runSeconds(1.9);
  EXPECT_EQ(clerk.index(), 1);
  EXPECT_NEAR(clerk.framesToIdle(), 7, 1);  // 2 s after the second request
}

TEST(HallAnimStates, ThiefRaisesTheOfficersHandAndAHostWithoutAnimatorIsQuiet) {
  engine::World w;
  Person<FSM_GongZuo2> officer(w);
  w.step();
  officer.host.ChangeStart(MyAnimationGongZUo::JuShou);
  EXPECT_EQ(officer.index(), 1);
  officer.host.ChangeStart(MyAnimationGongZUo::AnJian);
  EXPECT_EQ(officer.index(), 2);

  auto& bare = w.createObject("NoArt").addComponent<FSM_XiaoTou>();
  w.step();
  bare.ChangeStart(MyAnimationXiaoTou::Pao);
  EXPECT_EQ(bare.currentState(), 1);
}

}  // namespace

#include "hall/HallAnimStates.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace {

// One state of a hall host: writes its index to "Index" on entry and, when timed, hands the host
// back to idle.
class HallAnimState : public Fsmbase {
 public:
  HallAnimState(engine::Ref<engine::Animator> animator, HallFsmHost* fsmPlayer, int32_t index, HallTimedReturn timed)
      : animator(animator), fsmPlayer(fsmPlayer), index_(index), timed_(timed) {}

  void OnEnter() override {
    if (engine::Animator* a = animator.get()) a->setInteger("Index", index_);
    timeCount = 0;
  }
  void OnStay() override {
    if (timed_.state != index_) return;
    timeCount += fsmPlayer->world().deltaTime();
    bool due = timed_.exceeds ? timeCount > timed_.seconds : timeCount >= timed_.seconds;
    if (due) {
      fsmPlayer->ChangeStartIndex(0);
      timeCount = 0;
    }
  }

  engine::Ref<engine::Animator> animator;
  HallFsmHost* fsmPlayer;  // the host owns this state through its FSMManager
  float timeCount = 0;

 private:
  int32_t index_;
  HallTimedReturn timed_;
};

const HallFsmTraits kChengKe1{3, {}};
const HallFsmTraits kChengKe2{2, {}};
const HallFsmTraits kXiaoTou{3, {}};
const HallFsmTraits kGongZuo1{2, {HallTimedReturn{1, 2.0f, false}}};
const HallFsmTraits kGongZuo2{3, {}};
const HallFsmTraits kGongZuo3{3, {HallTimedReturn{1, 2.0f, true}, HallTimedReturn{2, 1.8f, true}}};
const HallFsmTraits kSouPiaoYuan{2, {HallTimedReturn{1, 1.8f, false}}};

}  // namespace

void HallFsmHost::awake() {
  tmpAnimator = gameObject().getComponent<engine::Animator>();
  tmpMyIditor = 0;
  tmpManage = std::make_unique<FSMManager>(traits_.states);
  for (int32_t i = 0; i < traits_.states; ++i) {
    HallTimedReturn timed;
    for (const HallTimedReturn& t : traits_.timed)
      if (t.state == i) timed = t;
    tmpManage->AddAnimation(std::make_unique<HallAnimState>(tmpAnimator, this, i, timed));
  }
}

void HallFsmHost::start() { ChangeStartIndex(0); }

// Only the current state can have work: a timed state hands the host back to idle (state 0), whose
// stay does nothing and which the machine's pass would not reach again in the same frame, so the
// current state's stay is the whole of the machine's pass.
void HallFsmHost::update() {
  if (Fsmbase* s = tmpManage->state(tmpManage->nowState())) s->OnStay();
}

// Only a state that returns to idle by itself has anything to do in a frame; in any other the
// host leaves the frame until its state is changed again.
void HallFsmHost::ChangeStartIndex(int32_t index) {
  if (!tmpManage)
    return engine::log::missing(gameObject(), "its state machine (field tmpManage)", "the state stays as it is");
  tmpManage->ChangeState(index);
  const int32_t now = tmpManage->nowState();
  bool timed = false;
  for (const HallTimedReturn& t : traits_.timed) timed = timed || (now >= 0 && t.state == now);
  setIdle(!timed);
}

FSM_ChengKe1::FSM_ChengKe1() : HallFsmHostOf(kChengKe1) {}
FSM_ChengKe2::FSM_ChengKe2() : HallFsmHostOf(kChengKe2) {}
FSM_XiaoTou::FSM_XiaoTou() : HallFsmHostOf(kXiaoTou) {}
FSM_GongZuo1::FSM_GongZuo1() : HallFsmHostOf(kGongZuo1) {}
FSM_GongZuo2::FSM_GongZuo2() : HallFsmHostOf(kGongZuo2) {}
FSM_GongZuo3::FSM_GongZuo3() : HallFsmHostOf(kGongZuo3) {}
FSM_SouPiaoYuan::FSM_SouPiaoYuan() : HallFsmHostOf(kSouPiaoYuan) {}

ENGINE_COMPONENT(FSM_ChengKe1);
ENGINE_COMPONENT(FSM_ChengKe2);
ENGINE_COMPONENT(FSM_XiaoTou);
ENGINE_COMPONENT(FSM_GongZuo1);
ENGINE_COMPONENT(FSM_GongZuo2);
ENGINE_COMPONENT(FSM_GongZuo3);
ENGINE_COMPONENT(FSM_SouPiaoYuan);

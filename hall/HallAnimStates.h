#pragma once
// The animation state machines of the hall's people: passengers, the thief and the staff. Each
// host builds an FSMManager of two or three states; entering a state writes its index to the
// animator's integer "Index", and a few states return to idle by themselves. The seven hosts are
// one family told by a table of traits.
#include <array>
#include <cstdint>
#include <memory>

#include "core/FSMManager.h"
#include "engine/animator.h"
#include "engine/component.h"

// A state that returns to idle after a time; `exceeds` waits for the time to be passed, not just
// reached.
struct HallTimedReturn {
  int32_t state = -1;
  float seconds = 0;
  bool exceeds = false;
};

struct HallFsmTraits {
  int32_t states;
  std::array<HallTimedReturn, 2> timed;
};

class HallFsmHost : public engine::Component {
 public:
  std::unique_ptr<FSMManager> tmpManage;
  int32_t tmpMyIditor = 0;
  engine::Ref<engine::Animator> tmpAnimator;

  // Changes the state by index; the same as tmpManage->ChangeState.
  void ChangeStartIndex(int32_t index);
  int32_t currentState() const { return tmpManage ? tmpManage->nowState() : -1; }

 protected:
  explicit HallFsmHost(const HallFsmTraits& traits) : traits_(traits) {}
  void awake() override;
  void start() override;
  void update() override;

 private:
  const HallFsmTraits& traits_;
};

template <class Enum>
class HallFsmHostOf : public HallFsmHost {
 public:
  void ChangeStart(Enum tmpIdter) { ChangeStartIndex(static_cast<int32_t>(tmpIdter)); }

 protected:
  using HallFsmHost::HallFsmHost;
};

// State enumerations; the index of a state is its value and the value written to "Index".
enum class MyAnimationLaoTou : int32_t { DaiJi = 0, XingZou = 1, DaDianHua = 2, MaxNumber = 3 };
enum class MyAnimationLaoTou2 : int32_t { DaiJi = 0, XingZou = 1, MaxNumber = 2 };
enum class MyAnimationXiaoTou : int32_t { DaiJi = 0, Pao = 1, Zou = 2, MaxNumber = 3 };
enum class MyAnimationGongZUo2 : int32_t { DaiJi = 0, ZhiHuiJiaoTong = 1, MaxNumber = 2 };
enum class MyAnimationGongZUo : int32_t { DaiJi = 0, JuShou = 1, AnJian = 2, MaxNumber = 3 };
enum class MyAnimationGongZUo3 : int32_t { DaiJi = 0, DiPiao = 1, YaoQing = 2, MaxNumber = 3 };
enum class MyAnimationshoupaio : int32_t { DaiJi = 0, YaoQing = 1, MaxNumber = 2 };

#define HALL_FSM_HOST(Name, Enum)            \
  class Name : public HallFsmHostOf<Enum> { \
   public:                                  \
    Name();                                 \
  }

HALL_FSM_HOST(FSM_ChengKe1, MyAnimationLaoTou);      // passengers with FSMID 1
HALL_FSM_HOST(FSM_ChengKe2, MyAnimationLaoTou2);     // passengers with FSMID 2
HALL_FSM_HOST(FSM_XiaoTou, MyAnimationXiaoTou);      // the thief (FSMID 3)
HALL_FSM_HOST(FSM_GongZuo1, MyAnimationGongZUo2);    // the ticket-gate attendant
HALL_FSM_HOST(FSM_GongZuo2, MyAnimationGongZUo);     // the security officer
HALL_FSM_HOST(FSM_GongZuo3, MyAnimationGongZUo3);    // the ticket clerks
HALL_FSM_HOST(FSM_SouPiaoYuan, MyAnimationshoupaio); // the shop clerks
#undef HALL_FSM_HOST

#pragma once
// The computer rival. AIGoScript repeats one cycle: choose a tree on its half, walk to it, chop
// every tree within reach, then walk from slot to slot of its track laying one plank per unit of
// wood, then choose again. FSMAI is its animation machine (event 3); AIDao_D the prop effects on
// it; AllDaoJuToAI the props dropped for it.
//
// Whatever interrupts the cycle (a chosen tree felled or destroyed before it arrives, its half
// emptied by the player, a stun ending after its trees fell) leads to a fresh choice from the
// current state; with no tree left on its half it takes the nearest one anywhere.
#include <map>
#include <memory>
#include <vector>

#include "core/FSMManager.h"
#include "engine/component.h"
#include "engine/contact_listener.h"
#include "engine/object.h"
#include "engine/tween.h"

class NewTreeData;
namespace engine {
class Animator;
}

enum class MyAnimationZhuAI : int { daiji = 0, famu = 1, pao = 2, MaxNumber = 3 };

class AIGoScript : public engine::Component, public engine::CollisionListener {
 public:
  float Speed = 0.05f;  // units per frame
  engine::ObjectRef huangguan;
  std::vector<engine::Ref<NewTreeData>> tmpALLCanDis;
  bool CanGoMeFlow = false;
  engine::Ref<NewTreeData> tmpCanShow;  // the chosen tree
  engine::ObjectRef FlowObj;
  bool CanGetV3 = false;
  bool CanGo = false;   // the race is decided
  bool CanGo2 = false;  // a delivery is under way
  engine::ObjectRef TarinHand;
  int choices = 0;  // how many choices it made (tests)

  void CanGoGetWoodGoKillWood();
  void AddListTOtREE();
  void CanGoFlower();
  void CanDIssWood();
  void forget(const NewTreeData& tree);
  // A tree of its working list blown up by a bomb: with nothing left to chop it goes idle (and
  // so chooses again) rather than chopping the air for the rest of the race.
  void loseToBlast(const NewTreeData& tree);
  int carriedWood() const;
  int reach() const;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;
  void onCollisionEnter(engine::Collider& other) override;
};

class FSMAI : public engine::Component {
 public:
  bool CanGoWood = true;
  engine::Ref<AIGoScript> tmpMe;
  std::unique_ptr<FSMManager> tmpManage;
  MyAnimationZhuAI tmpMyIditor = MyAnimationZhuAI::daiji;
  engine::Ref<engine::Animator> tmpAnimator;

  void ChangeStart(MyAnimationZhuAI n);
  void CanGoNoDisTree();
  void setIndex(int value);
  void enterIdle();

 protected:
  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
};

class AIDao_D : public engine::Component {
 public:
  static AIDao_D* Ins;
  engine::ObjectRef YanWuTe, xuanyun, tmpFuTou, tmpShouGuGe;
  int aiTreeFlow = 3;  // the rival's normal reach
  engine::ObjectRef tmpCanShowsDao, tmpCanShowsBangZi;
  bool CanPlaying = true;
  MyAnimationZhuAI tmpCanShow = MyAnimationZhuAI::daiji;
  engine::TweenRef tmpQ2;  // knock-back
  engine::TweenRef tmpQ;   // stun timer

  void WuYun_D();
  void WuYunEnd_D();
  void YanWuDan_D();
  void Dao_D();
  void Bang_D();
  void BangGet_D(engine::Vec3 playerPosition);
  void XuanYunEnd_D();
  void zhadan_D();
  bool stunned() const;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void awake() override;
  void onDestroy() override;

 private:
  void stopWalking(bool chopping);
  void dropTool();
  engine::TweenRef timer(float seconds, std::function<void()> done);
  double stunEnd_ = -1;
  double smokeEnd_ = -1;
};

class AllDaoJuToAI : public engine::Component {
 public:
  static AllDaoJuToAI* Ins;
  std::vector<engine::ObjectRef> AllDaoJuToAi;
  void Clange();

 protected:
  void awake() override;
  void onDestroy() override;
};

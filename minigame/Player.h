#pragma once
// The player's character in a match. CeShiPlay turns and walks under the play screen's joystick
// and, when the stick is released, starts chopping every free tree within its range; FSMplayer
// is its three-state animation machine (idle, chop, run) driven by event 0; PlayerDao_D holds the
// skin weapon and the prop effects on the player. CanGoAudioPlayerIng is the mini-game's sound
// board.
//
// Effect timers belong to the character and end with it. When stuns overlap, walking and the
// joystick come back at the latest end; a tool's timer removes only the tool it was started for.
#include <memory>
#include <vector>

#include "core/FSMManager.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class UIRockerPlay;
class NewTreeData;
namespace engine {
class Animator;
}

enum class MyAnimationZhu : int { daiji = 0, famu = 1, pao = 2, MaxNumber = 3 };

namespace minigame {
// The developer's key that forces the player into the chop state (the keyboard's A); off in
// shipped builds, switched on only by development tools and tests.
extern bool debugKeys;
}  // namespace minigame

class CeShiPlay : public engine::Component {
 public:
  engine::Ref<UIRockerPlay> js;
  float speed = 0;  // units per second
  engine::ObjectRef HunagGuan;  // the crown
  std::vector<engine::Ref<NewTreeData>> tmpALLCanDis;
  bool CanShow = true;  // may walk

  void cANaDDmYpLAYERING();
  void OnJoyStickBegin(engine::Vec2 axis);
  void OnJoyStickMove(engine::Vec2 axis);
  void OnJoyStickEnd();
  void CanDissAllTree(const std::vector<engine::Ref<NewTreeData>>& trees);
  // Drops a tree from the working list.
  void forget(const NewTreeData& tree);
  int carriedWood() const;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void start() override;
  void update() override;
  void onDisable() override;

 private:
  int beginId_ = 0, moveId_ = 0, endId_ = 0;
};

class FSMplayer : public engine::Component {
 public:
  std::unique_ptr<FSMManager> tmpManage;
  MyAnimationZhu tmpMyIditor = MyAnimationZhu::daiji;
  engine::Ref<engine::Animator> tmpAnimator;
  engine::Ref<CeShiPlay> tmpMe;

  void ChangeStart(MyAnimationZhu n);
  void CanGoNoDisTree();
  void setIndex(int value);
  MyAnimationZhu state() const;

 protected:
  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
};

class PlayerDao_D : public engine::Component {
 public:
  static PlayerDao_D* Ins;
  bool CanShows = false;  // smoke no longer acts
  engine::ObjectRef YanWuTe, xuanyun, tmpFuTou, tmpShouGuGe, tmpCanShowsDaoss;
  engine::ObjectRef tmpCanShowsDao, tmpCanShowsBangZi;

  void LoadDaoToshow();
  void WuYun_D();
  void YanWuDan_D();
  void Dao_D();
  void Bang_D();
  void BangGet_D(engine::Vec3 rivalPosition);
  void zhadan_D();
  bool stunned() const;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void awake() override;
  void onDestroy() override;

 private:
  void stun(float seconds, bool stars);
  void dropTool();
  void timer(float seconds, std::function<void()> done);
  double stunEnd_ = -1;
  double smokeEnd_ = -1;  // overlapping smoke lasts to the latest end
};

// The mini-game's sounds: 1 a segment cut by the player, 2 a plank laid, 3 unused.
class CanGoAudioPlayerIng : public engine::Component {
 public:
  static CanGoAudioPlayerIng* Ins;
  int played[4] = {0, 0, 0, 0};  // how often each sound was requested

  void CanShowAudio(int CanPlayingID);

 protected:
  void awake() override;
  void onDestroy() override;
};

#pragma once
// The five props a felled tree can drop (AllDaoJu order): the dark cloud WuYu_D (its cloud
// WuYunSun_D), the smoke bomb YanWuDan_D, the knife Dao_D, the stick BangZi_D (Bangzi_D1 on a stick
// held in a hand) and the bomb ZhaDan_D. A prop belongs to the side that felled the tree
// (IDTwoShow 1 the player, 2 the rival) and only its owner picks it up; the bomb reacts to anyone.
// The rival's props chase the rival. What an effect does to a character is PlayerDao_D and
// AIDao_D; the values come from the prop asset, by the player's saved level of the prop.
//
// Every prop bounces for half a second after it drops and is untouchable meanwhile. A prop made
// for a hand (a held knife or stick) is not a pickup at all: ForHand strips its pickup behaviour.
#include <string>
#include <vector>

#include "engine/math.h"

#include "engine/component.h"
#include "engine/contact_listener.h"
#include "engine/object.h"
#include "engine/tween.h"

class NewTreeData;

namespace minigame {
// The player's saved level of a prop kind (AllDaoJu order); 0 for another kind.
int propLevel(int kind);
// Makes a prop template's copy fit for a hand: no pickup, no bounce, no chase; a stick hits the
// other side (hitsSide: 1 the player, 2 the rival; 0 nobody).
void ForHand(engine::GameObject& tool, int hitsSide);
// A knife or stick in a hand, made from the prop's template (a bare object named `name` when the
// template is missing), placed at `at` and turned to `rotation`.
engine::GameObject* holdTool(engine::GameObject* hand, const std::string& path, const char* name, engine::Vec3 at,
                             engine::Vec3 rotation, int hitsSide);
}  // namespace minigame

class PropPickup : public engine::Component, public engine::TriggerListener {
 public:
  int IDTwoShow = 1;
  bool CanFlow = false;
  bool CanSHow = false;  // chasing the rival

  void AiFlows() { CanSHow = true; }
  bool touchable() const;

 protected:
  void start() override;
  void update() override;
  void readFields(const engine::TemplateFields& fields) override;
  virtual void firstFrame() {}
  void setTouchable(bool on);
  engine::GameObject* player() const;
  engine::GameObject* rival() const;
  bool rivalPlaying() const;
  // The prop is used up.
  void consume();

 private:
  engine::TweenRef chase_;
};

class Dao_D : public PropPickup {
 protected:
  void onTriggerEnter(engine::Collider& other) override;
};

class BangZi_D : public PropPickup {
 protected:
  void onTriggerEnter(engine::Collider& other) override;
};

class YanWuDan_D : public PropPickup {
 protected:
  void onTriggerEnter(engine::Collider& other) override;
};

class WuYunSun_D;

class WuYu_D : public PropPickup {
 public:
  engine::ObjectRef ShandAIAN;  // the pickup's model
  engine::ObjectRef MyData;     // the cloud
  engine::ObjectRef FlowObj;    // the victim

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void firstFrame() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void pick(engine::GameObject* victim, int victimSide, int strikes);
};

class WuYunSun_D : public engine::Component {
 public:
  int intId = 0;  // the victim: 1 the player, 2 the rival
  engine::ObjectRef tmpME;  // the strike's effect
  engine::Ref<WuYu_D> TmpMeFather;
  int tmpDaownNumber = 0;  // strikes left
  float tmpQ = 0;          // seconds since the last strike
  int strikesDealt = 0;    // for tests

  void GoDown();

 protected:
  void awake() override;
  void update() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  bool leaving_ = false;
};

class ZhaDan_D : public PropPickup {
 public:
  engine::ObjectRef tExIAObAO;  // the explosion's effect
  engine::TweenRef tmpWss;      // the lob toward the player
  std::vector<engine::Ref<NewTreeData>> tmpCanDissTree;
  int TotalTime = 0;  // fuse seconds left
  int tmpQsss = 0;    // contacts so far
  float tmpQ = 7;     // height of the throw above the rival
  bool exploded = false;

  void CanGopLAYERiNG();

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void firstFrame() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void tick();
  engine::TweenRef homing_;
};

// On a stick held in a hand: a contact of the other side's character hits it.
class Bangzi_D1 : public engine::Component, public engine::TriggerListener {
 public:
  int id = 0;  // 1 hits the player, 2 hits the rival
  int hits = 0;

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void onTriggerEnter(engine::Collider& other) override;
};

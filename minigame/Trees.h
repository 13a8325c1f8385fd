#pragma once
// The trees of a level: AllTreeManager is the registry of standing trees and holds both chop
// ranges; NewTreeData runs the chop timers of whoever chops the tree, cuts its wood segments
// (NewWoodData) into the chopper's backpack and, when the last one falls, rolls for a fragment
// piece (PlayerSuiPian) and drops its prop. Trees of the player's half have x at or above the
// level's dividing point; the rival picks trees only on its own half.
#include <functional>
#include <vector>

#include "core/ALLenum.h"
#include "engine/component.h"
#include "engine/contact_listener.h"
#include "engine/object.h"

class NewTreeData;

class AllTreeManager : public engine::Component {
 public:
  static AllTreeManager* ins;
  std::vector<engine::Ref<NewTreeData>> alltree;
  float TreeAllCanShow = 0;   // the player's chop range
  int aiTreeAllCanShow = 3;   // the rival's reach

  void Next();
  // The player's normal chop range from the saved ability level.
  static float playerRange();
  void remove(const NewTreeData& tree);

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;
  void readFields(const engine::TemplateFields& fields) override;
};

class NewTreeData : public engine::Component {
 public:
  std::vector<engine::ObjectRef> AllSuiPian;  // three fragment pieces: kinds 2, 1, 3
  int ID = 0;                                 // chopper: 0 nobody, 1 player, 2 rival
  bool DaoJuKaiQi = false;
  AllDaoJu tmpDaoJuEunm = AllDaoJu::WuYun;
  int ID2 = 0;  // half of the field
  engine::ObjectRef tmpMETe;
  float tmpQsssTime = 1;  // the player's chop period
  int CanShowMEWood = 0;
  std::vector<engine::ObjectRef> CanGoDis;  // the segments
  bool CanCanMe = false;
  float tmpQ = 0, tmpQ2 = 0;

  void CanGoDisMe(int id);
  void CanGoNoDisMe();
  void GetMeID();
  void ShowSuiPian();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  void cutSegment(int side);
  void fell(int side);
};

// The rival's fixed chop period per segment.
inline constexpr float kRivalChopPeriod = 0.6f;

class NewWoodData : public engine::Component {
 public:
  engine::Ref<NewTreeData> tmpMyFather;
  engine::ObjectRef tmpOne;  // sinks one unit when this segment is cut
  int MeID = 0;
  engine::ObjectRef tmpCanGoFlow;
  bool CanGoFly = false;

  void DissMe(int ID);

 protected:
  void awake() override;
  void update() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  void sinkThen(std::function<void()> then);
  void flyToBackpack();
};

class PlayerSuiPian : public engine::Component, public engine::TriggerListener {
 public:
  int ID = 1;  // 1 character, 2 basic skill, 3 advanced skill
  bool touchable = false;

  void ShowMe();

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  bool picked_ = false;
};

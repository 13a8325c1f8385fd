#pragma once
// The older trees and wood, kept beside the current ones for scenes that place them: a tree
// (treeData) that the player chops log by log into a loose pile lying beside it, or that the rival
// fells in one go, and wood piles (WoodData; WoodFather names the log template) that the side
// allowed to take them collects by touching. Nothing starts their chopping but a call of
// treeData::CanGoShowMe. Loose piles and logs live under the object tagged "AllWoodFather", which
// the match's teardown destroys.
//
// A pile's wood goes into the character's carried count whatever its backpack can show.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/contact_listener.h"
#include "engine/object.h"

class WoodData;

class treeData : public engine::Component {
 public:
  engine::ObjectRef tmpMeTeXiao;  // the chopping effect
  int ID = 0;                     // half of the field
  int CudMeAOrP = 0;              // who chops: 1 the player, 2 the rival
  int CanShowMEWood = 0;          // logs left
  engine::ObjectRef MyWood;       // the tree's own pile (carries WoodFather)
  float CanDIsMeTime = 0;         // seconds the rival needs
  bool MyCanGeityWood = false;    // being chopped
  engine::ObjectRef player;       // the chopper
  float tmp = 0, tmp2 = 0;        // the rival's and the player's timers
  bool CanShowIterit = true;      // a shake may start
  engine::ObjectRef CanAllWood;   // the loose pile being filled

  void CanGoShowMe(int tmpHow, engine::GameObject* tmpPlayer);
  void DoTwinTree();
  void DoTwinTree2();

 protected:
  void start() override;
  void update() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  void punch(int times);
  void choppedByPlayer();
  void choppedByRival();
};

class WoodFather : public engine::Component {
 public:
  std::string MeTRain;  // the log template's path (an object with WoodData)

 protected:
  void readFields(const engine::TemplateFields& fields) override;
};

class WoodData : public engine::Component, public engine::TriggerListener, public engine::CollisionListener {
 public:
  int myWoodNumber = 0;
  engine::ObjectRef myFather;  // the tree it belongs to, or none
  bool CanInsss = false;       // a loose pile made by chopping
  bool tmpQ = false;           // rebuild the stack next frame
  engine::ObjectRef TmpMe;     // the holder of its stacked logs
  int myForHow = 0;            // who may take it: 1 the player, 2 the rival
  engine::ObjectRef tmpMeTree; // the tree that made this loose pile
  std::vector<engine::ObjectRef> tmpAllWood;          // its own stacked logs
  std::vector<engine::ObjectRef> tmpALLcANshOWwooD;   // logs the tree stacked on this loose pile

  void CanShowMEwood(int wood);
  void dISmEaLL();

 protected:
  void start() override;
  void update() override;
  void readFields(const engine::TemplateFields& fields) override;
  void onTriggerEnter(engine::Collider& other) override { touched(other); }
  void onCollisionEnter(engine::Collider& other) override { touched(other); }

 private:
  void touched(engine::Collider& other);
  bool taken_ = false;
};

namespace minigame {
// The holder of loose piles and logs (tagged "AllWoodFather"); null when the level has none.
engine::GameObject* oldWoodHolder(engine::World& world);
}  // namespace minigame

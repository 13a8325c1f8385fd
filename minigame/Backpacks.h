#pragma once
// The backpacks show one piece of wood per unit carried, up to a cap (101 for the player, 102
// for the rival). They only display: the counts that matter are PlayData / AIData::WoodNumber,
// changed by the callers in the same step.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class WoodBagBase : public engine::Component {
 public:
  int CanShow = 0;  // units held; no upper bound
  std::vector<engine::ObjectRef> allBagWood;
  int tmpListDown = 0;  // pieces shown: min(CanShow, cap)

  void StartPlayerBeiBao();
  void AddIntCanShows();
  void DisWoodCanShow();
  void DisWoodAll();
  virtual int cap() const = 0;
  // The last piece shown, or null.
  engine::GameObject* lastShown() const;

 protected:
  void awake() override;
  void start() override;
};

class WoodBagPlayer : public WoodBagBase {
 public:
  static WoodBagPlayer* ins;
  int cap() const override { return 101; }

 protected:
  void awake() override;
  void onDestroy() override;
};

class AiWoodBag : public WoodBagBase {
 public:
  static AiWoodBag* ins;
  int cap() const override { return 102; }

 protected:
  void awake() override;
  void onDestroy() override;
};

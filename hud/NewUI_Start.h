#pragma once
// The hall HUD. For now only what the save data calls: the counters' refresh, the floating "+N"
// labels and the feature buttons that the ticket total unlocks. Its calls are virtual so that a
// test can stand in for the HUD.
#include "engine/component.h"
#include "engine/object.h"

class NewUI_ShowUpGoText;

class NewUI_Start : public engine::Component {
 public:
  // The HUD while it exists, else null.
  static NewUI_Start* Ins;

  // Feature buttons shown by the ticket total: sign-in, lottery, double income, tasks, fragments.
  engine::ObjectRef QianDao;
  engine::ObjectRef ChouJiang;
  engine::ObjectRef ShuangBei;
  engine::ObjectRef Renwu;
  engine::ObjectRef SuiPian;
  // The floating amount labels.
  engine::Ref<NewUI_ShowUpGoText> tmpUpText;

  // Redraws the gold, wood, diamond and ticket counters.
  virtual void ShowUp();

 protected:
  void awake() override;
  void onDestroy() override;
};

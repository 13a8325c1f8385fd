#pragma once
// The floating "+N" labels beside the HUD's counters: a currency gain shows "+" and the amount
// beside its counter, rising from (70, -70) to y 0 over 0.5 s. One label is visible at a time: a
// new gain cuts the previous one off at once.
//
// Template fields: "Money", "Wood", "ChePiao", "ZuanShi" (refs to objects with a Text).
#include "engine/component.h"
#include "engine/tween.h"

namespace engine {
class Text;
}

class NewUI_ShowUpGoText : public engine::Component {
 public:
  static constexpr float kRiseSeconds = 0.5f;

  engine::Ref<engine::Text> Money, Wood, ChePiao, ZuanShi;
  engine::TweenRef tmp;  // the running rise

  // Kind 0 gold, 1 wood, 2 diamonds, 3 tickets; any other kind shows nothing.
  virtual void ShowME(int ID, int Number);
  void AllFalse();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void start() override;
};

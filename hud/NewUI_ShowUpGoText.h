#pragma once
// The floating "+N" labels beside the HUD's counters.
#include "engine/component.h"

class NewUI_ShowUpGoText : public engine::Component {
 public:
  // Shows "+" and `Number` beside a counter: kind 0 gold, 1 wood, 2 diamonds, 3 tickets.
  virtual void ShowME(int ID, int Number);
};

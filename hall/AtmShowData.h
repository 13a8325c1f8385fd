#pragma once
// The ATM's gold display.
#include "engine/component.h"

class AtmShowData : public engine::Component {
 public:
  // Redraws the gold waiting in the ATM.
  virtual void ShowNumber();
};

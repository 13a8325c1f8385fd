#pragma once
// The ATM's data holder. For now only the way to its gold display.
#include "engine/component.h"

class AtmShowData;

class ATMData : public engine::Component {
 public:
  engine::Ref<AtmShowData> tmpShow;
};

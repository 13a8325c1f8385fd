#pragma once
// A coin lying in the hall, dropped by a paying passenger; the player taps it to collect it and
// the thief steals it.
#include "engine/component.h"

class OutMoney : public engine::Component {
 public:
  int MeNumber = 0;   // the coin's gold
  int New = 0;
  int OutLouID = 1;   // the floor it lies on
  int CANShowss = 0;  // the total being collected by a tap
};

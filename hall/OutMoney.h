#pragma once
// A coin lying in the hall, dropped by a paying passenger; the player taps it to collect it and
// every coin lying close by, and the thief steals it. OutChePiao is a dropped ticket of the same
// design (nothing drops one in this game).
#include "engine/component.h"

class OutMoney : public engine::Component {
 public:
  int MeNumber = 0;   // the coin's gold
  int New = 0;
  int OutLouID = 1;   // the floor it lies on
  int CANShowss = 0;  // the total being collected by a tap

  // Tapped: collects this coin and every coin closer than the tuning's GetMoney, and flies the
  // total to the gold counter. A coin already collected (or stolen) ignores further taps.
  void CanADD();
  // Collected as part of another coin's tap: its own icon carries nothing.
  void CanAdd2();
  // Taken by a tap or by the thief; it is destroyed at the end of the frame.
  bool collected() const { return collected_; }
  // Game time of the drop, and whether it has come to rest on the floor (its fall takes 1 s).
  double droppedAt = 0;
  bool landed() const;
  // The thief takes it: off the list and gone, paying nobody.
  void stolen();

 protected:
  void awake() override;

 private:
  void leave();
  bool collected_ = false;
};

class OutChePiao : public engine::Component {
 public:
  int MeNumber = 0;  // the pickup's tickets
  int CANfLOW = 0;   // the total being collected

  void CanADD();
  void CanAdd2();
  bool collected() const { return collected_; }

 private:
  void leave();
  bool collected_ = false;
};

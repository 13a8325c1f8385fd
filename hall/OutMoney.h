#pragma once
// A coin lying in the hall, dropped by a paying passenger; the player taps it to collect it and
// every coin lying close by, and the thief steals it. Coins that come to rest on one spot stack
// into one pile: one object that pays their sum when tapped and loses one coin to each steal, so
// a hall nobody tends for days holds a few dozen objects however many coins lie in it.
// OutChePiao is a dropped ticket of the same design (nothing drops one in this game).
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Random;
}

class OutMoney : public engine::Component {
 public:
  using List = std::vector<engine::Ref<OutMoney>>;

  int MeNumber = 0;   // the coin's gold; a pile's, the sum of its coins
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
  static constexpr double kFallSeconds = 1.0;
  double droppedAt = 0;
  bool landed() const;
  // The fall ended: the coin joins the pile already lying on its spot, or starts one there.
  void land();
  // Coins in this pile (1 for a single coin).
  int count() const { return count_; }
  // The thief takes one coin: the last one of a pile takes the object off the list and away.
  // Returns the gold taken.
  int stolen();

  // The hall's list of lying coins (the passenger manager's tmpAllMoney). Each coin remembers
  // where it stands in it, so adding one, taking one off and picking one at random cost the same
  // with ten coins or a quarter of a million. Taking off moves the last entry into the gap.
  static void addTo(List& list, OutMoney& coin);
  static void takeOff(List& list, OutMoney& coin);
  // A random coin still lying, or none; entries of coins gone meanwhile are dropped on the way.
  static OutMoney* pickAny(List& list, engine::Random& random);

 protected:
  void awake() override;

 private:
  void leave();
  void absorb(OutMoney& coin);
  bool collected_ = false;
  int slot_ = -1;  // index in the list, when it was added through addTo
  int count_ = 1;
  // The pile's coins by value (value, how many): few distinct values lie on one spot.
  std::vector<std::pair<int, int>> values_;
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

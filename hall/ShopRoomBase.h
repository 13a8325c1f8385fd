#pragma once
// What the passenger route needs of a shop room. The five shops (fast food, coffee, specialty,
// tea, snacks) implement it; a hall without a shop sends its passengers straight on to the
// ticket office.
#include "engine/component.h"
#include "engine/object.h"

class NPCgo_2D;

class ShopRoomBase : public engine::Component {
 public:
  int MyID = 0;
  int MyLouID = 2;
  bool CanGoBuy = false;  // the shop serves

  // Refreshes CanGoBuy.
  virtual void OutBoolCanShow() {}
  // A free queue spot for the passenger, or null.
  virtual engine::GameObject* CanOutDIan(NPCgo_2D& person) { return nullptr; }
  // The arrival code of this shop's queue spots (6, 17, 20, 23 or 26).
  virtual int queueArrivalCode() const { return 6; }
  // Arrival at a queue spot, at a counter, and the patience running out at a queue spot.
  virtual void CanBuyMeGo(engine::GameObject& spot, NPCgo_2D& person) {}
  virtual void InGoBuy(engine::GameObject& counter, NPCgo_2D& person) {}
  virtual void CanGONpcBuy(engine::GameObject& spot, NPCgo_2D& person) {}
  // The snack shop's second counter spot; null for the others.
  virtual engine::GameObject* secondCounterSpot() { return nullptr; }
};

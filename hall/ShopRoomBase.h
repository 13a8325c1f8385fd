#pragma once
// What the passenger route needs of a shop room. The five shops (fast food, coffee, specialty,
// tea, snacks) implement it; a hall without a shop sends its passengers straight on to the
// ticket office.
#include "engine/component.h"
#include "engine/object.h"
#include "hall/ArrivalCode.h"

class NPCgo_2D;

// Which of a shop's spots an arrival code belongs to.
enum class ShopArrival { None, Queue, Counter, Exit };

// The five shops' queue, counter and exit codes (the snack shop's first counter spot sends on to
// its counter and is handled by the walker).
constexpr ShopArrival shopArrivalOf(ArrivalCode c) {
  using A = ArrivalCode;
  switch (c) {
    case A::FastFoodQueue: case A::CoffeeQueue: case A::SpecialtyQueue: case A::TeaQueue: case A::SnackQueue:
      return ShopArrival::Queue;
    case A::FastFoodCounter: case A::CoffeeCounter: case A::SpecialtyCounter: case A::TeaCounter:
    case A::SnackCounter:
      return ShopArrival::Counter;
    case A::FastFoodExit: case A::CoffeeExit: case A::SpecialtyExit: case A::TeaExit: case A::SnackExit:
      return ShopArrival::Exit;
    default:
      return ShopArrival::None;
  }
}

class ShopRoomBase : public engine::Component {
 public:
  int MyID = 0;
  int MyLouID = 2;
  bool CanGoBuy = false;  // the shop serves

  // Refreshes CanGoBuy.
  virtual void OutBoolCanShow() {}
  // A free queue spot for the passenger, or null.
  virtual engine::GameObject* CanOutDIan(NPCgo_2D& person) { return nullptr; }
  // The arrival code of this shop's queue spots.
  virtual ArrivalCode queueArrivalCode() const { return ArrivalCode::FastFoodQueue; }
  // Arrival at a queue spot, at a counter, and the patience running out at a queue spot.
  virtual void CanBuyMeGo(engine::GameObject& spot, NPCgo_2D& person) {}
  virtual void InGoBuy(engine::GameObject& counter, NPCgo_2D& person) {}
  virtual void CanGONpcBuy(engine::GameObject& spot, NPCgo_2D& person) {}
  // The snack shop's second counter spot; null for the others.
  virtual engine::GameObject* secondCounterSpot() { return nullptr; }
};

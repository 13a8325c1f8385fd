#pragma once
// What the hall publishes for the layers above it to follow: taps on its objects, its coins' and
// tickets' fall, collection and flight, a city train at the platform, its special visitors'
// comings and waits, and the promotion's cooldown. The hall does its own part first (a collected
// coin's gold is credited by the hall when its flight ends); a subscriber only shows it. One per
// world, so every world starts with nobody listening.
#include <utility>

#include "core/ALLenum.h"
#include "core/Facts.h"
#include "engine/math.h"

class NPCgo_2D;
class OutMoney;
struct ItemGKYangCHneg;
namespace engine {
class World;
class GameObject;
}

struct HallFacts {
  explicit HallFacts(engine::World&) {}

  // A tap the hall camera let through on a tappable object, with the object: the facility router
  // opens what belongs to it. A coin has been collected by the hall when its tap is published.
  Fact<AllDFianji, engine::GameObject*> tapped;
  // The snack shop was tapped while tutorial step 6 runs.
  Fact<> tutorialShopTapped;

  // A coin finished its fall and lies ready to be tapped, starting a pile on its spot (a coin that
  // joins the pile already there is not published: the pile grew).
  Fact<OutMoney&> coinLanded;
  // Coins were collected at a world point: `amount` is the gold of the tapped coin and those merged
  // with it (0 for a merged one's own icon); `quiet` asks for no "+N" label. The gold is credited
  // when the coin's second of flight ends, then `coinFlightEnded` follows.
  Fact<engine::Vec3, int, bool> coinCollected;  // from, amount, quiet
  Fact<int> coinFlightEnded;                    // the gold credited
  // The same for a dropped ticket.
  Fact<engine::Vec3, int, bool> ticketCollected;  // from, amount, quiet
  Fact<int> ticketFlightEnded;                    // the tickets credited

  // A city train is coming in (its whistle), and, five seconds later, stops at the platform with
  // what it brought.
  Fact<> trainComing;
  Fact<const ItemGKYangCHneg&> trainArrived;

  // The wealthy visitor arrived at its spot and waits to be tapped (true), or was dealt with.
  Fact<bool> wealthyVisitorWaiting;
  // The gift-box visitor came off the elevator and waits (true), or left; while it waits, the
  // seconds of its patience left, each second (negative once it is over).
  Fact<bool> giftBoxVisitorWaiting;
  Fact<int> giftBoxWait;
  // The seconds of double income left, each second (negative once it is over).
  Fact<int> doubleIncomeLeft;
  // A thief came in to steal; it can be tapped (true) except while it waits for or rides the
  // elevator.
  Fact<NPCgo_2D&> thiefCame;
  Fact<bool> thiefTappable;
  // The seconds of the promotion's cooldown left, each second; then the promotion is ready again
  // (also when a match ends during the cooldown).
  Fact<float> promotionCooling;
  Fact<> promotionReady;
};

namespace hall {
// The current world's hall facts; null without a world.
HallFacts* facts();

// Publishes one of the current world's hall facts; without a world nobody hears it.
template <class... Args, class... Values>
void publish(Fact<Args...> HallFacts::*fact, Values&&... values) {
  if (HallFacts* f = facts()) (f->*fact).publish(std::forward<Values>(values)...);
}
}  // namespace hall

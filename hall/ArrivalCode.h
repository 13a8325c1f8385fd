#pragma once
// The walker's arrival codes (NPCgo_2D::TeShuID): each move carries one, and on arrival it decides
// what happens next. The values are the game's own. Codes -3 to -6 are never sent.
#include <cstdint>

enum class ArrivalCode : int32_t {
  QueueMoveUp = -1,        // a queue moved up (security, shops, ticket office, gate): nothing
  WaitingForScanner = -2,  // the security front spot with the scanner taken: the check calls it
  SecurityFront = 0,       // the security front spot, scanner reserved
  Scanner = 1,
  BagPickup = 2,
  IntoCar = 3,       // a spot inside the elevator car
  OutOfCar = 4,      // a floor's exit spot
  ElevatorWait = 5,  // a floor's elevator waiting spot
  FastFoodQueue = 6,
  TicketOfficeQueue = 7,
  TicketWindow = 8,
  TicketOfficeExit = 9,
  GateEntry = 10,
  GateQueue = 11,
  GatePassage = 12,
  FastFoodCounter = 13,
  FastFoodExit = 14,
  CoffeeCounter = 15,
  CoffeeExit = 16,
  CoffeeQueue = 17,
  SpecialtyCounter = 18,
  SpecialtyExit = 19,
  SpecialtyQueue = 20,
  TeaCounter = 21,
  TeaExit = 22,
  TeaQueue = 23,
  SnackCounter = 24,
  SnackExit = 25,
  SnackQueue = 26,
  SnackFirstCounter = 27,  // the snack shop's first counter spot, on the way to its counter
  PastSecurity = -7,       // floor 1's entry spot after security
  TrainExitWaypoint = -8,
  ExitWaypoint = -9,
  EntranceWaypoint = -10,
  EntranceWaypointBack = -11,  // the declined wealthy visitor walking out
  GiftBoxUpperSpot = -12,      // the gift-box visitor pacing: the manager's GoDian
  GiftBoxLowerSpot = -13,      // ... and its BickDian
  ThiefAtCoin = -14,
  ThiefWaiting = -15,  // the thief's waiting spot of its floor
};

constexpr int32_t code(ArrivalCode c) { return static_cast<int32_t>(c); }

// The codes a move stores (1 to 27, -15 to -7 and -1); 0 is decided by the security front spot,
// and any other value leaves the stored code as it was.
constexpr bool storesArrivalCode(ArrivalCode c) {
  const int32_t v = code(c);
  return (v >= 1 && v <= 27) || (v >= -15 && v <= -7) || v == -1;
}

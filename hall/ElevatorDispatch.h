#pragma once
// The car's choice of its next floor: it serves calls in its direction of travel and always
// falls back to floor 1 when nothing is called above or below.
#include <optional>
#include <vector>

struct ElevatorChoice {
  // The floor to travel to; none means the car stays at rest (only ever at floor 1).
  std::optional<int> target;
  // The direction of travel after the choice: true up.
  bool up = true;
};

// carFloor is the floor the car is at (-1 before its first arrival: no choice at all);
// calls are the floors in the call list.
std::optional<ElevatorChoice> chooseElevatorTarget(int carFloor, bool goingUp, const std::vector<int>& calls);

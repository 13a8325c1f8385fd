/*
 * Picks the next floor from the car's floor, direction and calls alone. Nothing is remembered
 * here, so the caller must keep the returned direction and pass it in next time.
 */
#include "hall/ElevatorDispatch.h"

#include <algorithm>

std::optional<ElevatorChoice> chooseElevatorTarget(int carFloor, bool goingUp, const std::vector<int>& calls) {
  auto called = [&](int f) { return std::find(calls.begin(), calls.end(), f) != calls.end(); };
  ElevatorChoice c;
  c.up = goingUp;
  switch (carFloor) {
    case 1:
      c.up = true;
      for (int f : {2, 3, 4})
        if (called(f)) {
          c.target = f;
          break;
        }
      return c;
    case 2:
      if (goingUp) {
        if (called(3)) c.target = 3;
        else if (called(4)) c.target = 4;
      }
      if (!c.target) {
        c.up = false;
        c.target = 1;
      }
      return c;
    case 3:
      // With calls for 2 and 4, a car going up goes to 4 and one going down to 2.
      if (goingUp && called(4)) {
        c.target = 4;
        return c;
      }
      c.up = false;
      c.target = called(2) ? 2 : 1;
      return c;
    case 4:
      c.up = false;
      c.target = called(3) ? 3 : called(2) ? 2 : 1;
      return c;
    default:
      return std::nullopt;
  }
}

/*
 * Builds a tree of backdrop pieces under the hall root, with positions read from the layout. Each
 * piece is placed by local position, which equals its hall point only while the hall root and the
 * Dressing object stay at the origin.
 */
#include "hall/HallLooks.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/object.h"
#include "engine/render/look.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;

GameObject& piece(GameObject& parent, const std::string& name, Vec3 at, const char* look) {
  GameObject& o = parent.world().createObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.addComponent<engine::Look>().setLook(look);
  return o;
}

}  // namespace

void dressHall(GameObject& hall, const HallLayout& l) {
  GameObject& d = hall.world().createObject("Dressing", &hall);
  // Farther from the camera than the people (which stand at z 0), so they are drawn behind.
  constexpr float back = 0.5f;
  for (int f = 1; f <= 4; ++f) {
    float y = l.elevator.floors[f - 1].carStop.y;
    piece(d, fmt::format("Wall{}", f), {0, y, back}, f % 2 ? "hallWall" : "hallWallDark");
    piece(d, fmt::format("Slab{}", f), {0, y, back}, "floor");
    piece(d, fmt::format("FloorSign{}", f), {0, y, back}, "floorLabel").getComponent<engine::Look>()->setLabel(fmt::format("{}F", f));
  }
  piece(d, "EntranceDoor", l.entrance + Vec3{0.4f, 0, back}, "entrance");
  const auto& s = l.security;
  // Both ends start at the bag pickup, so an empty queue still gives a valid span. With the pickup
  // at x 2 and the queue from -4 to 1, the area is centred on -1 and is 6 + 1.6 = 7.6 wide.
  float x0 = s.bagPickup.x, x1 = s.bagPickup.x;
  for (const Vec3& p : s.queue) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
  piece(d, "SecurityArea", {(x0 + x1) / 2, s.scanner.y, back}, "security")
      .getComponent<engine::Look>()->setSize({x1 - x0 + 1.6f, 2.8f});
  // Half the backdrop depth puts the scanner and the belt in front of the security area but still
  // behind the people.
  piece(d, "Scanner", s.scanner + Vec3{0, 0, back * 0.5f}, "scanner");
  piece(d, "Belt", (s.beltStart + s.beltEnd) * 0.5f + Vec3{0, 0, back * 0.5f}, "belt");
  float top = l.elevator.floors[3].carStop.y;
  // The height follows the car stops: floor 1 at y 0 and floor 4 at y 12 give 12 + 3.8 = 15.8.
  piece(d, "ElevatorShaft", {l.elevator.position.x, l.elevator.floors[0].carStop.y, back}, "elevatorShaft")
      .getComponent<engine::Look>()->setSize({2.4f, top - l.elevator.floors[0].carStop.y + 3.8f});
  piece(d, "TicketOfficeArea", l.ticketOffice.position + Vec3{0, 0, back}, "ticketOffice");
  piece(d, "GateArea", l.gate.position + Vec3{0, 0, back}, "gate");
  for (const HallLayout::Shop& shop : l.shops)
    piece(d, "Shop" + shop.kind, shop.position + Vec3{0, 0, back}, ("shop" + shop.kind).c_str());
  piece(d, "Platform", l.trainArrival + Vec3{0, 0, back}, "platform");
}

#pragma once
// The hall's layout: where every room, spot, waypoint and queue of the station hall stands, read
// from a JSON asset ("Hall/HallLayout"). All points are hall coordinates (the hall root sits at
// the origin). Floors are numbered 1 to 4; the elevator lets nobody off on floor 1, so every room
// stands on floors 2 to 4, and the ticket office shares floor 2 with the ticket gate, where the
// caught thief and the gift-box visitor head for it.
//
// The validator names every problem it finds by its place in the file, so a layout the hall
// cannot run is refused before any object is built.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace engine {
class Assets;
}

struct HallLayout {
  using Points = std::vector<engine::Vec3>;

  struct Security {
    Points queue;  // front first
    engine::Vec3 scanner, spawnPoint, bagPickup, officer;
    engine::Vec3 beltStart, beltEnd;  // where a bag is made and where it stops
  };
  struct ElevatorFloor {
    int floor = 0;
    engine::Vec3 carStop, approach, alight, catchAll;
    Points waiting;  // in front of the car, handed out in this order
    Points inCar;    // standing spots inside the car at this floor
    std::vector<int> deferredSpots;  // waiting-spot indexes whose arrivals always wait a visit
  };
  struct Elevator {
    float speed = 0.05f;  // units per frame
    engine::Vec3 position;
    float doorOneShut = 0.2f, doorTwoShut = -0.3f, doorOneOpen = 0.67f, doorTwoOpen = -0.78f;
    std::array<ElevatorFloor, 4> floors{};  // index floor - 1
  };
  struct TicketWindow {
    engine::Vec3 position, threeWindowPosition, service, overflow;
    Points queue;
  };
  struct TicketOffice {
    int floor = 2;
    engine::Vec3 position, exit, focus;
    std::array<TicketWindow, 3> windows{};
    engine::Vec3 clerkOne, clerkOneThree, clerkTwo, clerkTwoThree, clerkThree;
  };
  struct Gate {
    int floor = 2;
    engine::Vec3 position, entry, passage, overflow, attendant, icon;
    Points queue, exit;
    engine::Vec3 stage3DoorOne, stage3DoorTwo;
  };
  struct Shop {
    std::string kind;  // KFC, Coffee, TeChan, ChaPu, XiaoMaiDian
    int id = 0;        // MyID
    int floor = 2;
    engine::Vec3 position;
  };
  struct Camera {
    float distance = 10, minDistance = 5, maxDistance = 30;
    float xMin = -100, xMax = 100, yMin = -100, yMax = 200;
  };

  std::string source;
  engine::Vec3 entrance;        // where passengers and visitors appear
  Points entranceWaypoints;     // walked in order from the entrance to the security check
  engine::Vec3 trainArrival;    // where train passengers appear
  Points trainExitWaypoints;
  std::array<engine::Vec3, 4> thiefWait{};  // the thief's waiting spot per floor, index floor - 1
  engine::Vec3 giftBoxGo, giftBoxBack;      // the two spots the gift-box visitor paces between
  Security security;
  Elevator elevator;
  TicketOffice ticketOffice;
  Gate gate;
  std::vector<Shop> shops;
  Camera camera;
};

// Every problem of a layout, each naming its place ("security.queue: ..."); empty when it runs.
std::vector<std::string> validateHallLayout(const nlohmann::json& layout);
// A validated layout; throws engine::AssetError naming the file and every problem.
HallLayout parseHallLayout(const nlohmann::json& layout, const std::string& source);
HallLayout loadHallLayout(engine::Assets& assets, std::string_view path = "Hall/HallLayout");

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
  // A box that a tap on the hall can hit.
  struct TapArea {
    engine::Vec3 center, size{1, 1, 0.2f};
  };
  struct Shop {
    std::string kind;  // KFC, Coffee, TeChan, ChaPu, XiaoMaiDian
    int id = 0;        // MyID
    int floor = 2;
    engine::Vec3 position;
    Points queue;  // front first
    engine::Vec3 overflow, counter, exit;
    engine::Vec3 secondCounter;  // the snack shop's waypoint before its counter from level 21
    Points counterTiers;         // the counter per tier: coffee 2 (tiers 1-2, 3), specialty and snack 3
    std::array<engine::Vec3, 3> clerk{};  // the clerk per tier 1 to 3
    engine::Vec3 marker;                  // where the signs over the shop float
    engine::Vec3 price;                   // the build price's first digit
    int priceDigits = 5;
    TapArea tap;
  };
  struct Atm {
    int floor = 2;
    engine::Vec3 position, display;
    int digits = 4;
    TapArea body, cashOut;  // tap ids 8 (the upgrade panel) and 9 (the cash-out)
  };
  struct Platform {
    engine::Vec3 position;
    engine::Vec3 trainAway, trainAt;  // local to the platform
    // Stages 1 and 2: two sliding doors, each closed and open (local to the platform).
    std::array<engine::Vec3, 2> doorsShut1{}, doorsOpen1{}, doorsShut2{}, doorsOpen2{};
    std::array<engine::Vec3, 4> doors3{};  // the four animated doors of stage 3
  };
  struct Camera {
    engine::Vec3 start{0, 6, -10};  // the camera's first place
    engine::Vec3 origin{0, 6, 0};   // what the widest zoom centres on
    float distance = 10, minDistance = 5, maxDistance = 30;
    // Pan bounds of the offset from the origin at the widest and at the closest zoom.
    float xMin = -100, xMax = 100, yMin = -100, yMax = 200;
    float xMinL = -100, xMaxL = 100, yMinL = -100, yMaxL = 200;
  };
  struct Preview {
    engine::Vec3 model{0, -1, 3};  // the staff model on a screen 1366 pixels high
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
  Atm atm;
  Platform platform;
  Camera camera;
  Preview preview;
};

// Every problem of a layout, each naming its place ("security.queue: ..."); empty when it runs.
std::vector<std::string> validateHallLayout(const nlohmann::json& layout);
// A validated layout; throws engine::AssetError naming the file and every problem.
HallLayout parseHallLayout(const nlohmann::json& layout, const std::string& source);
HallLayout loadHallLayout(engine::Assets& assets, std::string_view path = "Hall/HallLayout");

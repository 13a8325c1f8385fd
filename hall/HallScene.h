#pragma once
// Builds the station hall into a world from its layout: the hall root with its stage dressing,
// the security check, the elevator and its four floors, the ticket office, the ticket gate, the
// passenger manager with the entrance and the thief's and gift-box visitor's spots. The hall's
// flow starts when NpcGetOutToShow::CanGo is called (the HUD does, or the headless program).
#include <string>

#include "hall/HallLayout.h"

namespace engine {
class World;
}
class AllRoomMain;

// The layout is read from "Hall/HallLayout" when none is given. The configuration comes from the
// world's HallConfig; when nothing has filled it, it is loaded from the world's assets. Throws
// engine::AssetError or config::ConfigError naming what is wrong.
AllRoomMain& buildHallScene(engine::World& world, const HallLayout* layout = nullptr);

// The hall's one-line summary for the headless program: people served and tickets gained.
std::string hallSummary(engine::World& world);

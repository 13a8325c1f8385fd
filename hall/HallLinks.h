#pragma once
// The hall's side of the save data's links: the special visitors, the ATM display and the hall
// stage. The game's assembly connects them when it starts; each call reaches the hall root only
// while one exists, so a save change with no hall saves all the same.
namespace engine {
class World;
}

void linkHallToSaveData(engine::World& world);

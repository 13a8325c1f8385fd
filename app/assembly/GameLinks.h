#pragma once
// Connects the links by which the lower layers call the higher ones: the save data's calls into
// the HUD and the hall, and the hall's calls into the HUD. The scene builder does it first thing,
// before the composition root runs the launch step; a test world of the whole game does the same.
namespace engine {
class World;
}

void connectGameLinks(engine::World& world);

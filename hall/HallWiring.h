#pragma once
// What the hall needs of its scene, checked once when it is built. A needed handle that was never
// set means the scene is wired wrong: one error names every missing part, once per world, since
// the passengers would stop where they need it. A handle that was set and now reads as gone is
// normal with weak handles (its object was destroyed) and stays silent, here and wherever the
// hall reads it.
#include <string>
#include <vector>

class AllRoomMain;

// The missing parts, as "<object>.<field> (<what it is>)"; empty when the hall is wired whole.
std::vector<std::string> checkHallWiring(const AllRoomMain& root);

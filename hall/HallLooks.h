#pragma once
// The hall's placeholder dressing: walls and floor slabs for the four floors, and a backdrop with
// a sign for the entrance, the security check, the elevator shaft, the ticket office, the gate,
// each shop and the platform, all placed from the layout. Only the front-end draws them; the
// simulation never looks at them.
#include "hall/HallLayout.h"

namespace engine {
class GameObject;
}

// Builds "Dressing" under the hall root.
void dressHall(engine::GameObject& hall, const HallLayout& layout);

#pragma once
// Marks a canvas as taking pointer input. A canvas without one takes input too; disabling the
// raycaster of a canvas turns input off for the widgets that canvas draws (nested canvases that
// carry their own raycaster keep theirs). No template fields.
#include "engine/component.h"

namespace engine {

class GraphicRaycaster : public Component {};

}  // namespace engine

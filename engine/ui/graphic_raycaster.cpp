/*
 * Registers a component with no state or code of its own.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/component_registry.h"

namespace engine {
ENGINE_COMPONENT(GraphicRaycaster);
}  // namespace engine

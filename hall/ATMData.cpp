#include "hall/ATMData.h"

#include "engine/component_registry.h"

ENGINE_COMPONENT(ATMData);

#include "hall/OutMoney.h"

#include "engine/component_registry.h"

ENGINE_COMPONENT(OutMoney);

#include "hall/AtmShowData.h"

#include "engine/component_registry.h"

ENGINE_COMPONENT(AtmShowData);

void AtmShowData::ShowNumber() {}

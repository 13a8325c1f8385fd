#include "hud/NewUI_ShowUpGoText.h"

#include "engine/component_registry.h"

ENGINE_COMPONENT(NewUI_ShowUpGoText);

void NewUI_ShowUpGoText::ShowME(int ID, int Number) {}

#include "hud/NewUI_Start.h"

#include "engine/component_registry.h"

NewUI_Start* NewUI_Start::Ins = nullptr;

ENGINE_COMPONENT(NewUI_Start);

void NewUI_Start::ShowUp() {}

void NewUI_Start::awake() { Ins = this; }

void NewUI_Start::onDestroy() {
  if (Ins == this) Ins = nullptr;
}

#include "hud/NewUI_RenWu.h"

#include "engine/component_registry.h"
#include "engine/template.h"

ENGINE_COMPONENT(NewUI_RenWu);

void NewUI_RenWu::readFields(const engine::TemplateFields& f) {
  if (f.has("HongDian1")) HongDian1 = f.object("HongDian1");
  if (f.has("HongDian2")) HongDian2 = f.object("HongDian2");
  if (f.has("HongDian3")) HongDian3 = f.object("HongDian3");
}

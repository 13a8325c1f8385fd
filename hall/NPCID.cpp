/*
 * Reads a person's identity values and optional parts from its template, and hides the DianHua
 * object when the person starts.
 */
#include "hall/NPCID.h"

#include "engine/component_registry.h"
#include "engine/template.h"

ENGINE_COMPONENT(NPCID);

void NPCID::start() {
  if (DianHua) DianHua->setActive(false);
}

void NPCID::readFields(const engine::TemplateFields& f) {
  f.read("FSMID", FSMID);
  f.read("MyID", MyID);
  Bag = f.object("Bag");
  DianHua = f.object("DianHua");
  YingZi = f.object("YingZi");
  tmpTe = f.object("tmpTe");
  Smoke = f.object("Smoke");
}

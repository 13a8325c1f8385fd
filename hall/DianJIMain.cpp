#include "hall/DianJIMain.h"

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"

ENGINE_COMPONENT(DianJIMain);
ENGINE_COMPONENT(OutDian);

void DianJIMain::readFields(const engine::TemplateFields& f) {
  int tag = static_cast<int>(tmpMetTag);
  if (f.read("tmpMetTag", tag)) {
    if (tag < 0 || tag > static_cast<int>(AllDFianji::车票)) f.fail("tmpMetTag", "not a hall tap id (0 to 14)");
    tmpMetTag = static_cast<AllDFianji>(tag);
  }
}

void OutDian::start() {
  // The marker is drawn by a sprite on the same object; without a renderer there is nothing to hide.
  for (auto& c : gameObject().components())
    if (c.get() != this && c->typeName() == "SpriteRenderer") c->setEnabled(false);
}

/*
 * Adds a texture name to the fields that every graphic reads from templates.
 */
#include "engine/ui/raw_image.h"

#include "engine/component_registry.h"
#include "engine/template.h"

namespace engine {

ENGINE_COMPONENT(RawImage);

void RawImage::readFields(const TemplateFields& f) {
  Graphic::readFields(f);
  f.read("texture", texture_);
}

}  // namespace engine

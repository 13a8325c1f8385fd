/*
 * Fills a text widget from its template: the base graphic's fields first, then the text's own,
 * with alignment and the two overflow modes matched by name against the tables passed with them.
 */
#include "engine/ui/text.h"

#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/enum_field.h"

namespace engine {

ENGINE_COMPONENT(Text);

void Text::readFields(const TemplateFields& f) {
  Graphic::readFields(f);
  f.read("text", text_);
  f.read("fontSize", fontSize_);
  // Templates choose an anchor by these names, so a value added to TextAnchor needs an entry here
  // before a template can select it.
  readEnumField(f, "alignment", alignment_,
                {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                 {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                 {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                 {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                 {"LowerRight", TextAnchor::LowerRight}});
  f.read("outline", outline_);
  f.read("outlineColor", outlineColor_);
  f.read("outlineDistance", outlineDistance_);
  readEnumField(f, "horizontalOverflow", horizontalOverflow_,
                {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  readEnumField(f, "verticalOverflow", verticalOverflow_,
                {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
}

}  // namespace engine

/*
 * Gives a drawable widget its rectangle when it wakes, reads its colour and raycast flag from the
 * template, and multiplies its own alpha by that of the canvas groups above.
 */
#include "engine/ui/graphic.h"

#include "engine/object.h"
#include "engine/template.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::awake() { RectTransform::ensure(gameObject()); }

void Graphic::readFields(const TemplateFields& f) {
  f.read("color", color_);
  f.read("raycastTarget", raycastTarget_);
}

float Graphic::effectiveAlpha() const { return color_.a * CanvasGroup::alphaAt(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::ensure(gameObject()); }

}  // namespace engine

/*
 * Decides whether a widget can be operated at the moment and holds the reference to its graphic.
 */
#include "engine/ui/selectable.h"

#include "engine/object.h"
#include "engine/template.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::isInteractable() const {
  // The canvas groups are asked last, only once the widget's own conditions hold.
  return interactable_ && isActiveAndEnabled() && !destroyed() && CanvasGroup::interactableAt(gameObject());
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.get(); }
void Selectable::setTargetGraphic(Graphic* g) { targetGraphic_ = g; }

void Selectable::readFields(const TemplateFields& f) {
  f.read("interactable", interactable_);
  if (f.has("targetGraphic")) targetGraphic_ = f.component<Graphic>("targetGraphic");
}

}  // namespace engine

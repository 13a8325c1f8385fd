/*
 * Holds the panel's side of its link to the manager. Init stores a weak token at each opening, and
 * Close looks the manager up through it and passes the panel's GUID on. The sorting canvas and the
 * tap mask are added to the panel's object on demand.
 */
#include "framework/ui_base.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/ui_mgr.h"
#include "framework/ui_widgets.h"

namespace VURovev::UI {

ENGINE_COMPONENT(UIBase);

void UIBase::Close() {
  IsClose = true;
  UIMgr* manager = mgr();
  if (!manager) {
    engine::log::warning("panel " + gameObject().name() + " has no panel manager (never opened by one, or it is gone); Close does nothing");
    return;
  }
  // Not forced, so the panel's CloseType decides between destroying and hiding.
  manager->Close(GUID, false);
}

void UIBase::Init(UIMgr& manager) {
  IsClose = false;
  mgr_ = manager.token();
}

UIMgr* UIBase::mgr() const {
  auto token = mgr_.lock();
  // The token holds a pointer to the manager, and locking it fails once the manager has gone.
  return token ? *token : nullptr;
}

void UIBase::SetChangeDepth() {
  if (UIDepth() == static_cast<int>(UIType())) return;
  engine::Canvas* canvas = gameObject().getComponent<engine::Canvas>();
  if (!canvas) canvas = &gameObject().addComponent<engine::Canvas>();
  canvas->setOverrideSorting(true);
  canvas->setSortingOrder(UIDepth());
  gameObject().addComponent<engine::GraphicRaycaster>();
}

bool UIBase::ScreenMask() const {
  engine::GameObject* mask = screenmask_.get();
  // A mask that is switched on still reads as off while the panel itself is hidden.
  return mask && mask->activeInHierarchy();
}

void UIBase::SetScreenMask(bool on) {
  engine::GameObject* mask = screenmask_.get();
  if (!mask) {
    mask = &world().createObject("__screenmask", &gameObject());
    auto& rect = engine::RectTransform::ensure(*mask);
    rect.stretchToParent();
    // Draws nothing and catches every tap over the panel.
    mask->addComponent<Empty4Raycast>().setRaycastTarget(true);
    screenmask_ = mask->ref();
  }
  // Repeated on every call, so children added since the last one end up beneath the mask.
  mask->setAsLastSibling();
  mask->setActive(on);
}

}  // namespace VURovev::UI

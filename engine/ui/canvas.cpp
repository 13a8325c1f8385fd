/*
 * Fits root canvases to the screen and answers questions about nesting, sorting order and scale by
 * walking up the object tree. Waking registers the canvas with the event system, whose frame hook
 * later calls fitToScreen again. Nothing about the parents is cached, so a reparented canvas
 * changes role at the next call; only the last fit is remembered, as a layout stamp and a
 * placement version.
 */
#include "engine/ui/canvas.h"

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(Canvas);

Canvas::Canvas() { RectTransform::layoutChanged(); }  // the rectangles on and below may change canvas
Canvas::~Canvas() { RectTransform::layoutChanged(); }

void Canvas::awake() {
  RectTransform::layoutChanged();
  RectTransform::ensure(gameObject());
  world().service<EventSystem>().registerCanvas(*this);
  fitToScreen();
}

void Canvas::onEnable() { fitToScreen(); }

// Canvases below may become root canvases.
void Canvas::onDestroy() {
  RectTransform::layoutChanged();
  // An event system may not exist here, so this looks one up with findService and tolerates null.
  if (auto* events = world().findService<EventSystem>()) events->layoutChanged();
}

void Canvas::readFields(const TemplateFields& f) {
  f.read("sortingOrder", sortingOrder_);
  f.read("overrideSorting", overrideSorting_);
}

Canvas* Canvas::parentCanvas() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return const_cast<Canvas*>(c);
}

// Climbs until a canvas overrides its sorting or has no parent. A plain canvas nested in an
// overriding one of order 5, itself under a root of order 0, yields 5.
int Canvas::effectiveSortingOrder() const {
  const Canvas* c = this;
  while (!c->overrideSorting_) {
    Canvas* p = c->parentCanvas();
    if (!p) break;
    c = p;
  }
  return c->sortingOrder_;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  CanvasScaler* scaler = root->getComponent<CanvasScaler>();
  // A disabled scaler counts as no scaler.
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->scaleFactorFor(world().screen());
}

Vec2 Canvas::size() const {
  if (!isRootCanvas()) {
    RectTransform* r = RectTransform::of(gameObject());
    return r ? r->size() : Vec2{};
  }
  const ScreenSize& s = world().screen();
  float k = scaleFactor();
  return {static_cast<float>(s.width) / k, static_cast<float>(s.height) / k};
}

void Canvas::fitToScreen() {
  // Nothing to do while the layout (the screen, the scale, the hierarchy) is as at the last fit
  // and the canvas has not moved since (a canvas below a moving object follows it).
  if (fittedAt_ == RectTransform::layoutStamp(world()) && transform().placementVersion() == fittedPlacement_) return;
  if (!isRootCanvas()) return;
  RectTransform& rt = RectTransform::ensure(gameObject());
  const ScreenSize& s = world().screen();
  float k = scaleFactor();
  Transform& t = transform();
  Vec3 centre{s.width * 0.5f, s.height * 0.5f, 0};
  // Under a parent, position and rotation are set in world terms and the parent's scale is divided
  // out: with k 2.5 and a parent scale of 2, the local scale is 1.25. A zero parent scale leaves k
  // undivided.
  if (Transform* p = t.parent()) {
    t.setPosition(centre);
    t.setRotation(Quat{});
    Vec3 ps = p->lossyScale();
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    t.setLocalScale({div(k, ps.x), div(k, ps.y), div(k, ps.z)});
  } else {
    t.setLocalPosition(centre);
    t.setLocalRotation(Quat{});
    t.setLocalScale({k, k, k});
  }
  // The transform sits at the screen centre, so the pivot must be the middle for the rectangle to
  // cover the screen.
  if (!(rt.pivot_ == Vec2{0.5f, 0.5f})) {
    rt.pivot_ = {0.5f, 0.5f};
    RectTransform::layoutChanged();
  }
  rt.placed_ = true;
  // Both marks are taken last, so that the changes made by this fit do not make the next call fit
  // again.
  fittedAt_ = RectTransform::layoutStamp(world());
  fittedPlacement_ = transform().placementVersion();
}

}  // namespace engine

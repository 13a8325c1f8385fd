/*
 * Lays out rectangles on demand: a size comes from the parent's size, the anchors and the size
 * delta, and is cached under a stamp that moves when the layout may have changed. While the stamp
 * matches, reads use the cache; otherwise they recompute, asking the parent on the way. Syncing
 * shifts the transform's local position as its anchor reference moves, and reads of world or
 * screen positions first sync the whole chain from the top down. Setters sync before they change a
 * field and mark the layout changed afterwards.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine/ui/canvas.h"

namespace engine {

ENGINE_COMPONENT(RectTransform);

namespace {
// Changes to rectangles, canvases and scalers in every world; a change in one world only makes
// the others read their layout again once.
std::atomic<uint64_t> g_layoutChanges{1};
}  // namespace

void RectTransform::layoutChanged() { g_layoutChanges.fetch_add(1, std::memory_order_relaxed); }

RectTransform::LayoutStamp RectTransform::layoutStamp(World& world) {
  // Each count only goes up, so their sum moves whenever one of them does.
  const ScreenSize& screen = world.screen();
  // Width and height stay out of the sum because they can shrink: a screen 100 pixels narrower
  // after 100 changes would leave the total as it was.
  return {g_layoutChanges.load(std::memory_order_relaxed) + world.hierarchyVersion() + world.destroyVersion(),
          screen.width, screen.height};
}

RectTransform::LayoutStamp RectTransform::stamp() const { return layoutStamp(world()); }

RectTransform* RectTransform::of(const GameObject& object) { return object.getComponent<RectTransform>(); }

RectTransform& RectTransform::ensure(GameObject& object) {
  if (RectTransform* r = of(object)) return *r;
  return object.addComponent<RectTransform>();
}

void RectTransform::awake() { sync(); }

// The offsets come last because setting one adjusts both the size delta and the anchored position,
// using the pivot read before.
void RectTransform::readFields(const TemplateFields& f) {
  Vec2 v;
  if (f.read("anchorMin", v)) setAnchorMin(v);
  if (f.read("anchorMax", v)) setAnchorMax(v);
  if (f.read("pivot", v)) setPivot(v);
  if (f.read("sizeDelta", v)) setSizeDelta(v);
  if (f.has("anchoredPosition")) {
    std::vector<float> p;
    if (!f.read("anchoredPosition", p) || (p.size() != 2 && p.size() != 3))
      f.fail("anchoredPosition", "must be [x, y] or [x, y, z]");
    if (p.size() == 3)
      setAnchoredPosition3D({p[0], p[1], p[2]});
    else
      setAnchoredPosition({p[0], p[1]});
  }
  if (f.read("offsetMin", v)) setOffsetMin(v);
  if (f.read("offsetMax", v)) setOffsetMax(v);
}

// --- layout ------------------------------------------------------------------------------------

RectTransform* RectTransform::parentRect() const {
  // Only the direct parent counts; a parent without a rectangle cuts this one off from any
  // rectangles higher up.
  GameObject* p = gameObject().parent();
  return p ? of(*p) : nullptr;
}

bool RectTransform::isRootCanvas() const {
  // root_ is set while sizing, so size() has to run first to bring it up to date.
  size();
  return root_;
}

Canvas* RectTransform::canvas() const {
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* c = canvas();
  return c ? c->rootCanvas() : nullptr;
}

Vec2 RectTransform::parentSize() const {
  RectTransform* p = parentRect();
  // Without a parent rectangle the anchors add nothing, and the size delta is the whole size.
  return p ? p->size() : Vec2{};
}

Vec2 RectTransform::size() const {
  const LayoutStamp now = stamp();
  return sizedAt_ == now ? size_ : resize(now);
}

Vec2 RectTransform::resize(const LayoutStamp& now) const {
  Canvas* c = getComponent<Canvas>();
  // A root canvas takes its size from the canvas; its anchors and size delta play no part.
  root_ = c && c->isRootCanvas();
  if (root_) {
    size_ = c->size();
  } else {
    Vec2 ps = parentSize();
    // Under a parent 800 wide, anchors 0.25 and 0.75 with a delta of -20 give 800 * 0.5 - 20 =
    // 380.
    size_ = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  }
  // This stamp was taken before the work, so a change made meanwhile leaves the cache stale and
  // the next read computes again.
  sizedAt_ = now;
  return size_;
}

void RectTransform::setSize(Vec2 s) {
  Vec2 ps = parentSize();
  // Solves the sum in resize for the delta: a width of 380 under that 800 wide parent needs 380 -
  // 400 = -20.
  setSizeDelta({s.x - ps.x * (anchorMax_.x - anchorMin_.x), s.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  // The pivot is the origin of the widget's own units: 200 wide with pivot 0.25 spans -50 to 150.
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
  RectTransform* p = parentRect();
  return anchorReferenceIn(p ? p->rect() : Rect{});
}

Vec2 RectTransform::anchorReferenceIn(const Rect& pr) const {
  Vec2 lo{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
  Vec2 hi{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
  // The reference lies between the two anchors at the pivot's fraction: a parent spanning -400 to
  // 400, anchors 0 and 1 and pivot 0.25 give -200.
  return {lerp(lo.x, hi.x, pivot_.x), lerp(lo.y, hi.y, pivot_.y)};
}

// Lines up this rectangle alone and does not sync its parents, which is why reads in world space
// go through syncChain.
void RectTransform::sync() const {
  const LayoutStamp now = stamp();
  if (syncedAt_ == now) return;
  if (!isRootCanvas()) syncTo(anchorReference());  // a root canvas places itself on the screen
  syncedAt_ = now;
}

void RectTransform::syncTo(Vec2 ref) const {
  GameObject* parent = gameObject().parent();
  SlotId parentId = parent ? parent->id() : SlotId{};
  Transform& t = transform();
  Vec3 lp = t.localPosition();
  if (!placed_) {
    // A transform placed before its rectangle existed: its local x and y were the anchored position.
    t.setLocalPosition({lp.x + ref.x, lp.y + ref.y, lp.z});
    placed_ = true;
  } else if (parentId == appliedParent_ && !(ref == appliedReference_)) {
    // Moving by the reference's shift keeps the anchored position: local 30 with reference 10 is
    // anchored at 20, and a reference of 50 makes it local 70, still anchored at 20.
    t.setLocalPosition({lp.x + ref.x - appliedReference_.x, lp.y + ref.y - appliedReference_.y, lp.z});
  }
  // After a change of parent the local position is kept and merely measured from the new
  // reference, so the anchored position may differ.
  appliedReference_ = ref;
  appliedParent_ = parentId;
}

void RectTransform::refreshLayout(World& world) {
  // The order does not matter: a reference depends on the parent's size and pivot, not on where
  // its transform stands.
  for (RectTransform* r : world.findObjectsOfType<RectTransform>(true)) r->sync();
}

void RectTransform::syncChain() const { syncChainSized(); }

Vec2 RectTransform::syncChainSized() const {
  // Once the chain is in line for this layout it stays so; only the root canvas's place on the
  // screen can move meanwhile (its parent moved), which the canvas checks itself.
  const LayoutStamp now = stamp();
  if (chainSyncedAt_ == now) {
    if (chainRoot_) chainRoot_->fitToScreen();
    return size_;
  }
  // The root first, then down to this one; recursion keeps a read from allocating a list of
  // the chain.
  const RectTransform* p = parentRect();
  if (p) p->syncChainSized();
  if (isRootCanvas()) {
    chainRoot_ = getComponent<Canvas>();
    chainRoot_->fitToScreen();
  } else {
    sync();
    // The root canvas is handed down as a plain pointer, which the shortcut above uses only while
    // the stamp, destroys included, is unchanged. It is null when the topmost rectangle of the
    // chain is not a root canvas.
    chainRoot_ = p ? p->chainRoot_ : nullptr;
  }
  // Fitting the root canvas may have changed the layout (its pivot) before the rest of the
  // chain was lined up: the chain is in line with the layout as it is now.
  chainSyncedAt_ = stamp();
  return size();
}

// --- fields ------------------------------------------------------------------------------------

void RectTransform::setAnchorMin(Vec2 v) {
  // Syncing under the old value records the reference it gave, so the next sync can shift the
  // local position by the difference. Each field setter here does this first, and an equal value
  // returns early and leaves the caches valid.
  sync();
  if (v == anchorMin_) return;
  anchorMin_ = v;
  layoutChanged();
}
void RectTransform::setAnchorMax(Vec2 v) {
  sync();
  if (v == anchorMax_) return;
  anchorMax_ = v;
  layoutChanged();
}
// Counts as one layout change; two separate setters would sync again in between.
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  sync();
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  layoutChanged();
}
void RectTransform::setPivot(Vec2 v) {
  sync();
  if (v == pivot_) return;
  pivot_ = v;
  layoutChanged();
}
void RectTransform::setSizeDelta(Vec2 v) {
  sync();
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  layoutChanged();
}

Vec2 RectTransform::anchoredPosition() const {
  // The anchored position is not stored but derived from the local position, so moving the
  // transform directly changes it too.
  sync();
  Vec3 lp = transform().localPosition();
  return {lp.x - appliedReference_.x, lp.y - appliedReference_.y};
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  sync();
  Vec3 lp = transform().localPosition();
  // No layoutChanged() here: a move alters neither this rectangle's size nor its children's
  // references.
  transform().setLocalPosition({appliedReference_.x + v.x, appliedReference_.y + v.y, lp.z});
}

Vec3 RectTransform::anchoredPosition3D() const {
  Vec2 a = anchoredPosition();
  return {a.x, a.y, transform().localPosition().z};
}

void RectTransform::setAnchoredPosition3D(Vec3 v) {
  sync();
  transform().setLocalPosition({appliedReference_.x + v.x, appliedReference_.y + v.y, v.z});
}

Vec2 RectTransform::offsetMin() const {
  Vec2 a = anchoredPosition();
  // With pivot 0.5, a size delta of 100 and an anchored position of 60, the offsets are 10 and
  // 110.
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  Vec2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::setOffsetMin(Vec2 v) {
  // Both reads sync, and both must come before the size delta changes, since they depend on it.
  Vec2 d = v - offsetMin();
  Vec2 a = anchoredPosition();
  if (!(d == Vec2{})) sizeDelta_ = sizeDelta_ - d, layoutChanged();
  // The opposite edge stays put: raising the minimum from 10 to 30 cuts the delta from 100 to 80
  // and moves the anchored position from 60 to 70, so the maximum is still 70 + 40 = 110.
  setAnchoredPosition({a.x + d.x * (1 - pivot_.x), a.y + d.y * (1 - pivot_.y)});
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  Vec2 a = anchoredPosition();
  if (!(d == Vec2{})) sizeDelta_ = sizeDelta_ + d, layoutChanged();
  // Here the minimum stays put: raising the maximum from 110 to 130 makes the delta 120 and the
  // anchored position 70, and 70 - 60 is still 10.
  setAnchoredPosition({a.x + d.x * pivot_.x, a.y + d.y * pivot_.y});
}

void RectTransform::stretchToParent() {
  // With the anchors on the parent's corners, zero offsets leave a size delta of zero, so the size
  // follows the parent's.
  setAnchors({0, 0}, {1, 1});
  setOffsetMin({0, 0});
  setOffsetMax({0, 0});
}

// --- world and screen --------------------------------------------------------------------------

std::array<Vec3, 4> RectTransform::worldCorners() const {
  syncChain();
  Rect r = rect();
  const Transform& t = transform();
  // The corners run lower-left, upper-left, upper-right, lower-right.
  return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.yMax(), 0}),
          t.transformPoint({r.xMax(), r.yMax(), 0}), t.transformPoint({r.xMax(), r.y, 0})};
}

Vec3 RectTransform::localToWorld(Vec2 local) const {
  syncChain();
  return transform().transformPoint({local.x, local.y, 0});
}

namespace {
Rect boundsOf(const std::array<Vec3, 4>& c) {
  Vec2 lo{c[0].x, c[0].y}, hi = lo;
  for (const Vec3& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::fromMinMax(lo, hi);
}
}  // namespace

// The result is a bounding box: a square of 100 pixels turned by 45 degrees gives about 141 each
// way.
Rect RectTransform::screenRect() const { return boundsOf(worldCorners()); }

Rect RectTransform::canvasRect() const {
  auto corners = worldCorners();
  // Without a root canvas the corners stay in world space.
  if (Canvas* root = rootCanvas())
    for (Vec3& p : corners) p = root->transform().inverseTransformPoint(p);
  return boundsOf(corners);
}

std::optional<Vec3> RectTransform::screenToWorld(Vec2 screenPoint) const {
  syncChain();
  // An overlay canvas is seen along +z; intersect that ray with the rectangle's plane.
  const Transform& t = transform();
  Vec3 origin{screenPoint.x, screenPoint.y, 0};
  Vec3 dir{0, 0, 1};
  Vec3 normal = t.forward();
  float denom = dot(dir, normal);
  // Seen edge-on, the plane runs along the ray and has no single crossing point.
  if (std::fabs(denom) < 1e-6f) return std::nullopt;
  float along = dot(t.position() - origin, normal) / denom;
  return origin + dir * along;
}

std::optional<Vec2> RectTransform::screenToLocal(Vec2 screenPoint) const {
  auto w = screenToWorld(screenPoint);
  if (!w) return std::nullopt;
  Vec3 s = transform().lossyScale();
  if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return std::nullopt;  // collapsed (a pop-up at scale 0)
  Vec3 local = transform().inverseTransformPoint(*w);
  return Vec2{local.x, local.y};
}

bool RectTransform::containsScreenPoint(Vec2 screenPoint) const {
  auto local = screenToLocal(screenPoint);
  // Testing in the widget's own units follows its rotation exactly, where screenRect() would also
  // take in the empty corners of its bounding box.
  return local && rect().contains(*local);
}

}  // namespace engine

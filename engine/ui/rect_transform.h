#pragma once
// A widget's rectangle, laid out inside its parent's rectangle.
//
// Template fields: "anchorMin" [x, y], "anchorMax" [x, y], "pivot" [x, y], "sizeDelta" [w, h],
// "anchoredPosition" [x, y] or [x, y, z], "offsetMin" [x, y], "offsetMax" [x, y] (offsets are
// applied after the other fields). Rotation and scale are the object's own transform.
//
// The anchors mark a region of the parent (0..1 on each axis); the rectangle is that region grown
// by sizeDelta, and anchoredPosition is the pivot's offset from the point of the anchor region at
// the pivot's fraction. The pivot is the object's transform origin, so the transform's local
// position and the anchored position are two views of one placement: moving the transform (a
// tween of the local x) moves the anchored position, and a parent that changes size (another
// screen) keeps every child's anchored position. Re-parenting keeps what the transform keeps;
// set the anchored position afterwards when it should hold in the new parent.
//
// Under a screen-overlay canvas world space is screen pixels, so `screenRect` is what a player
// sees and `transform().position()` can be tweened from one widget to another.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class World;

class RectTransform : public Component {
 public:
  // The rectangle of an object, or null when it has none.
  static RectTransform* of(const GameObject& object);
  // The object's rectangle, added (anchors and pivot at the centre, size 100 x 100) when missing.
  static RectTransform& ensure(GameObject& object);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setSizeDelta(Vec2 v);

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 v);
  Vec3 anchoredPosition3D() const;
  void setAnchoredPosition3D(Vec3 v);
  // Lower-left corner relative to the lower-left anchor; upper-right relative to the upper-right.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  // Anchors (0, 0)..(1, 1), offsets zero: the rectangle fills its parent.
  void stretchToParent();
  // The size in own units; setSize keeps the anchors and changes sizeDelta.
  Vec2 size() const;
  void setSize(Vec2 size);

  // The rectangle in own units, relative to the pivot.
  Rect rect() const;
  // Corners in world space (screen pixels under an overlay canvas): lower-left, upper-left,
  // upper-right, lower-right.
  std::array<Vec3, 4> worldCorners() const;
  // A point given in own units (relative to the pivot) in world space.
  Vec3 localToWorld(Vec2 local) const;
  // The bounds of the corners in screen pixels.
  Rect screenRect() const;
  // The bounds in units of the root canvas, origin at the canvas centre.
  Rect canvasRect() const;

  // The point of the rectangle's plane under a screen point, in world space and in own units
  // (relative to the pivot); none when the plane is seen edge-on.
  std::optional<Vec3> screenToWorld(Vec2 screenPoint) const;
  std::optional<Vec2> screenToLocal(Vec2 screenPoint) const;
  bool containsScreenPoint(Vec2 screenPoint) const;

  RectTransform* parentRect() const;
  // Brings every rectangle's transform in line with its anchored position (after the screen or
  // a parent's size changed), so plain transform reads are right too. Run at every frame start.
  static void refreshLayout(World& world);
  // The canvas this rectangle is drawn by (the nearest above or on it), and the root canvas.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;

  // What every rectangle's size and anchor point follow from, as one value to compare: any
  // change to a rectangle, canvas or scaler, a re-parenting or destroy in the world, and the
  // screen's size. A rectangle works its size out and lines its transform up again only when
  // this differs from its last reading, so a read of an unchanged layout is a comparison.
  struct LayoutStamp {
    uint64_t changes = 0;
    int width = -1, height = -1;
    bool operator==(const LayoutStamp&) const = default;
  };
  static LayoutStamp layoutStamp(World& world);
  // Tells every rectangle that what it was laid out from changed in a way the stamp cannot see
  // by itself (the rectangles' and canvases' own setters call it).
  static void layoutChanged();

  RectTransform() { layoutChanged(); }
  ~RectTransform() override { layoutChanged(); }

 protected:
  void awake() override;
  void onDestroy() override { layoutChanged(); }
  void readFields(const TemplateFields& fields) override;

 private:
  friend class Canvas;
  // Holds the anchored position when the anchor reference moved (own anchors or pivot, or the
  // parent's size); brings the root canvas and every rectangle above up to date first.
  void sync() const;
  void syncTo(Vec2 anchorReference) const;
  void syncChain() const;
  Vec2 syncChainSized() const;  // syncs the chain down to this one and returns this one's size
  Vec2 anchorReference() const;
  Vec2 anchorReferenceIn(const Rect& parentRect) const;
  Vec2 parentSize() const;
  bool isRootCanvas() const;
  LayoutStamp stamp() const;
  Vec2 resize(const LayoutStamp& now) const;  // works the size out again for this stamp

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  mutable Vec2 appliedReference_;
  mutable SlotId appliedParent_;
  mutable bool placed_ = false;
  // The layout as last read: the size with whether this is a root canvas, the anchor point the
  // transform was lined up with, and the chain down from the root canvas (kept in line as a
  // whole, the root canvas fitted to the screen) with that canvas.
  mutable bool root_ = false;
  mutable Vec2 size_;
  mutable LayoutStamp sizedAt_, syncedAt_, chainSyncedAt_;
  mutable Canvas* chainRoot_ = nullptr;
};

}  // namespace engine

#pragma once
// One slot of an inventory whose items are dragged from slot to slot with the pointer. The slot
// holds at most one item, rests it at its resting point, moves it under the pointer while it is
// dragged (on a plane through the resting point, so it works in 3D as on the interface), and at
// the end of a drag tells the item which slot, if any, it was dropped on; the item decides.
//
// Template fields: "drag" (bool), "id", "bagtype", "normalType" (0 forward, 1 up, 2 right),
// "centerOffest" [x, y, z] in the slot's own axes.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/pointer_event.h"

namespace VURovev::Common {

class GoodsGrid;

class IGoosForGrid {
 public:
  virtual ~IGoosForGrid() = default;
  virtual void SetPositionByGrid(engine::Vec3 pos) = 0;
  virtual void SetGoodsGrid(GoodsGrid* gg) = 0;
  virtual void OnGridClick(bool draging) = 0;
  virtual void OnBeginDrag(GoodsGrid* grid) = 0;
  // target is none when the drag ended over no slot.
  virtual void OnEndDrag(GoodsGrid* self, GoodsGrid* target) = 0;
};

class GoodsGrid : public engine::Component,
                  public engine::BeginDragHandler,
                  public engine::DragHandler,
                  public engine::EndDragHandler,
                  public engine::PointerClickHandler {
 public:
  enum class NormalType { Formard = 0, Up = 1, Right = 2 };

  IGoosForGrid* Goods() const { return _goods; }
  // A new item is placed at the resting point and told it belongs here; none empties the slot.
  void SetGoods(IGoosForGrid* g);
  bool Drag() const { return _drag; }
  void SetDrag(bool v) { _drag = v; }
  int Id() const { return _id; }
  void SetId(int v) { _id = v; }
  int BagType() const { return _bagtype; }
  void SetBagType(int v) { _bagtype = v; }
  void SetNormalType(NormalType t) { _normalType = t; }
  void SetCenterOffset(engine::Vec3 local) { _centerOffest = local; }

  // The resting point's offset in world space.
  engine::Vec3 CenterOffset() const;
  // The drag plane's normal: the slot's forward, up or right axis.
  engine::Vec3 _Normal();
  engine::Vec3 GetPos() const;
  // Where the pointer's ray meets the drag plane through the resting point.
  engine::Vec3 GetTargrtPos(const engine::PointerEvent& e);

  // Both absent, or both present with the same bag type and id (identity stays the pointer's).
  static bool Same(const GoodsGrid* a, const GoodsGrid* b);

  void onBeginDrag(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;
  void onPointerClick(const engine::PointerEvent& e) override;

 protected:
  void readFields(const engine::TemplateFields& f) override;

 private:
  IGoosForGrid* _goods = nullptr;
  bool _drag = true;
  int _id = 0;
  int _bagtype = 0;
  NormalType _normalType = NormalType::Formard;
  engine::Vec3 _centerOffest{0, 0, 0};
  engine::Vec3 __normal{0, 0, 0};
};

inline bool operator==(const GoodsGrid& a, const GoodsGrid& b) { return GoodsGrid::Same(&a, &b); }

}  // namespace VURovev::Common

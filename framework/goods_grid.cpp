/*
 * Turns pointer events on a slot into calls on the item it holds. A drag first tells the item,
 * then keeps placing it where the pointer's ray meets the drag plane, and its end names both slots
 * to the item. The held item changes only through SetGoods, so an item that moves needs that
 * called on the slots it leaves and enters.
 */
#include "framework/goods_grid.h"

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/ui/rect_transform.h"
#include "framework/common_tool.h"

namespace VURovev::Common {

ENGINE_COMPONENT(GoodsGrid);

void GoodsGrid::SetGoods(IGoosForGrid* g) {
  // _goods is set before the item is told, so a SetGoods for the same item made from inside
  // SetGoodsGrid returns here. Setting the held item again does not move it back to rest.
  if (g == _goods) return;
  _goods = g;
  if (!g) return;
  g->SetPositionByGrid(GetPos());
  g->SetGoodsGrid(this);
}

engine::Vec3 GoodsGrid::CenterOffset() const {
  const engine::Transform& t = transform();
  return t.right() * _centerOffest.x + t.up() * _centerOffest.y + t.forward() * _centerOffest.z;
}

engine::Vec3 GoodsGrid::_Normal() {
  switch (_normalType) {
    case NormalType::Formard: __normal = transform().forward(); break;
    case NormalType::Up: __normal = transform().up(); break;
    case NormalType::Right: __normal = transform().right(); break;
  }
  return __normal;
}

engine::Vec3 GoodsGrid::GetPos() const { return transform().position() + CenterOffset(); }

engine::Vec3 GoodsGrid::GetTargrtPos(const engine::PointerEvent& e) {
  engine::Ray ray;
  engine::RectTransform* rect = engine::RectTransform::of(gameObject());
  if (rect && rect->canvas()) {
    // The interface is drawn over the screen: its world space is the screen's pixels.
    ray = engine::Ray({e.position.x, e.position.y, -1000}, {0, 0, 1});
  } else if (engine::Camera* cam = engine::Camera::main(world())) {
    ray = cam->screenPointToRay(e.position);
  } else {
    // With no camera there is no ray, so the item stays at rest.
    return GetPos();
  }
  return CommonTool::PointOfLineAndPlane(ray.origin, ray.direction, _Normal(), GetPos());
}

bool GoodsGrid::Same(const GoodsGrid* a, const GoodsGrid* b) {
  if (!a || !b) return !a && !b;
  return a->_bagtype == b->_bagtype && a->_id == b->_id;
}

void GoodsGrid::onBeginDrag(const engine::PointerEvent& e) {
  if (!_goods || !_drag) return;
  _goods->OnBeginDrag(this);
  // OnBeginDrag may have emptied the slot through SetGoods, hence the second check.
  if (_goods) _goods->SetPositionByGrid(GetTargrtPos(e));
}

void GoodsGrid::onDrag(const engine::PointerEvent& e) {
  if (_goods && _drag) _goods->SetPositionByGrid(GetTargrtPos(e));
}

void GoodsGrid::onEndDrag(const engine::PointerEvent& e) {
  if (!_goods || !_drag) return;
  GoodsGrid* target = nullptr;
  // target stays null over an object without a GoodsGrid too.
  if (engine::GameObject* over = e.hit.get()) target = over->getComponent<GoodsGrid>();
  _goods->OnEndDrag(this, target);
}

void GoodsGrid::onPointerClick(const engine::PointerEvent& e) {
  // With _drag off, a click during a drag is reported as a plain one.
  if (_goods) _goods->OnGridClick(e.dragging && _drag);
}

void GoodsGrid::readFields(const engine::TemplateFields& f) {
  f.read("drag", _drag);
  f.read("id", _id);
  f.read("bagtype", _bagtype);
  int n = 0;
  if (f.read("normalType", n)) _normalType = static_cast<NormalType>(n);
  f.read("centerOffest", _centerOffest);
}

}  // namespace VURovev::Common

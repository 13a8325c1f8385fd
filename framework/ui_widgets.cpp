/*
 * Keeps followers at the screen points of their targets, fills progress images and limits
 * scrolling to the axes that need it. Follower items sit in a map by key that lateUpdate walks, so
 * a new target takes effect at the next pass. The scroll part compares the content's size at each
 * lateUpdate and sets the axes again after a change.
 */
#include "framework/ui_widgets.h"

#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "framework/extend_fun.h"
#include "framework/log_helper.h"
#include "framework/xdebug.h"

namespace VURovev::UI {

ENGINE_COMPONENT(HUDMgr);
ENGINE_COMPONENT(ProgressBar);
ENGINE_COMPONENT(SizeToDragMode);
ENGINE_COMPONENT(Empty4Raycast);

using VURovev::Common::GTransform;

// The follower's depth is measured once, from where it stands now, so it must be placed before it
// is added; SetTarget does not measure again.
void HUDMgr::Add(const std::string& key, engine::Camera* tc, engine::GameObject* tt, engine::Camera* fc,
                 engine::GameObject* ft) {
  if (itemDic.count(key)) return;
  Item item{key, tc, tt, fc, ft, 0};
  if (fc && ft) item.followZ = GTransform::World2ScreenPos(ft->transform().position(), *fc).z;
  itemDic.emplace(key, std::move(item));
}

void HUDMgr::SetTarget(const std::string& key, engine::GameObject* target) {
  auto it = itemDic.find(key);
  if (it != itemDic.end()) it->second.target = target;
}

const HUDMgr::Item* HUDMgr::Find(const std::string& key) const {
  auto it = itemDic.find(key);
  return it == itemDic.end() ? nullptr : &it->second;
}

void HUDMgr::lateUpdate() {
  for (auto& [key, item] : itemDic) {
    engine::Camera* tc = item.targetCamera.get();
    engine::GameObject* target = item.target.get();
    engine::Camera* fc = item.followCamera.get();
    engine::GameObject* follow = item.follow.get();
    if (!tc || !target || !fc || !follow) continue;
    // Only x and y come from the target: at screen (400, 300, 12) with followZ 5, the follower
    // goes to the world point of (400, 300, 5), however far away the target is.
    engine::Vec3 screen = GTransform::World2ScreenPos(target->transform().position(), *tc);
    follow->transform().setPosition(GTransform::Screen2WorldPos({screen.x, screen.y, item.followZ}, *fc));
  }
}

// _progress starts at -1, so a first call with 0 still reaches the image.
void ProgressBar::SetProgress(float v) {
  if (v == _progress) return;
  _progress = v;
  if (engine::Image* img = _value.get()) img->setFillAmount(v);
}

void ProgressBar::SetText(const std::string& v) {
  if (engine::Text* t = _num.get()) t->setText(v);
}

void ProgressBar::readFields(const engine::TemplateFields& f) {
  _value = f.component<engine::Image>("value");
  _num = f.component<engine::Text>("num");
}

void ProgressBar::onDestroy() {
  if (engine::Image* img = _value.get()) img->setSprite("");
}

void SizeToDragMode::awake() {
  if (scrollRect) return;
  // Starts at the parent and takes the nearest scroll view. With a reference already set, the
  // first lateUpdate does the check instead, as lastSize_ starts at (-1, -1).
  for (engine::GameObject* o = gameObject().parent(); o; o = o->parent())
    if (auto* s = o->getComponent<engine::ScrollRect>()) {
      scrollRect = s;
      Check();
      return;
    }
}

void SizeToDragMode::Check() {
  engine::ScrollRect* s = scrollRect.get();
  if (!s) {
    XDebug::Log(" scrollRect is null", LogHelper::SYS);
    return;
  }
  engine::RectTransform* content = engine::RectTransform::of(gameObject());
  engine::RectTransform* view = engine::RectTransform::of(s->gameObject());
  if (!content || !view) return;
  engine::Vec2 c = content->size(), v = view->size();
  lastSize_ = c;
  // Equal sizes do not scroll: content of 300 by 900 in a view of 300 by 600 turns on vertical
  // only.
  s->setHorizontal(c.x > v.x);
  s->setVertical(c.y > v.y);
}

void SizeToDragMode::lateUpdate() {
  engine::RectTransform* content = engine::RectTransform::of(gameObject());
  if (!content) return;
  engine::Vec2 size = content->size();
  if (size.x != lastSize_.x || size.y != lastSize_.y) {
    // Recorded before Check, which returns early without a scroll view; otherwise its log message
    // would repeat every frame.
    lastSize_ = size;
    Check();
  }
}

void SizeToDragMode::readFields(const engine::TemplateFields& f) { scrollRect = f.component<engine::ScrollRect>("scrollRect"); }

}  // namespace VURovev::UI

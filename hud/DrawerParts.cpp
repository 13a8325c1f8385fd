/*
 * The helpers look up the referenced object at each call and quietly do nothing when it, or the
 * component they need, is gone, so callers need no tests of their own. DrawerSlide builds on them
 * by chaining snapY moves: what must wait for a half to be off screen goes into that move's
 * completion.
 */
#include "hud/DrawerParts.h"

#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "panels/PanelCalls.h"

namespace hud::parts {

void show(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.get()) obj->setActive(shown);
}
void setText(const engine::ObjectRef& o, const std::string& text) {
  if (auto* t = part<engine::Text>(o)) t->setText(text);
}
void setOutline(const engine::ObjectRef& o, engine::Color c) {
  if (auto* t = part<engine::Text>(o)) t->setOutlineColor(c);
}
void setSprite(const engine::ObjectRef& o, const std::string& sprite) {
  if (auto* i = part<engine::Image>(o); i && !sprite.empty()) i->setSprite(sprite);
}
void setColor(const engine::ObjectRef& o, engine::Color c) {
  if (auto* i = part<engine::Image>(o)) i->setColor(c);
}
void setInteractable(const engine::ObjectRef& o, bool on) {
  if (auto* b = part<engine::Button>(o)) b->setInteractable(on);
}
// Gives 0 for a missing object, which a caller cannot tell from a real y of 0.
float localY(const engine::ObjectRef& o) {
  engine::GameObject* obj = o.get();
  return obj ? obj->transform().localPosition().y : 0;
}
void snapY(const engine::ObjectRef& o, float y, std::function<void()> then) {
  engine::GameObject* obj = o.get();
  if (!obj) {
    if (then) then();
    return;
  }
  auto t = engine::tween::moveAxis(*obj, 1, y, 0, true);
  if (then) t.onComplete(std::move(then));
}

void DrawerSlide::open(std::function<void()> opened) const {
  // The callbacks run after this call has returned, so they capture a copy of the slide instead of
  // `this`.
  DrawerSlide s = *this;
  // Off screen is three times the upper half's home y: with upY 400 the upper half jumps to 1200
  // and the lower one to -1200, whatever downY is. Each half is made visible only there, then sent
  // home.
  snapY(up, 3 * upY, [s, opened = std::move(opened)] {
    show(s.backdrop, true);
    show(s.up, true);
    snapY(s.up, s.upY);
    if (opened) opened();
  });
  snapY(down, -3 * upY, [s] {
    show(s.down, true);
    snapY(s.down, s.downY);
  });
}

void DrawerSlide::close() const {
  DrawerSlide s = *this;
  // The move belongs to the upper half: a drawer destroyed meanwhile takes it along, and nothing runs.
  snapY(up, 3 * upY, [s] {
    show(s.up, false);
    show(s.down, false);
    show(s.backdrop, false);
    panels::showHudEffects();
    panels::hallCamera(true);
  });
  snapY(down, -3 * upY);
  panels::buttonSound(VURovev::Common::BtnAudioType::Close);
}

void markTabs(std::initializer_list<const engine::ObjectRef*> buttons, const engine::GameObject* chosenButton,
              const std::string& chosen, const std::string& other) {
  for (const engine::ObjectRef* b : buttons) {
    // Compared by object identity. With a null chosenButton every tab that still exists becomes
    // live with the `other` sprite.
    const bool isChosen = b->get() == chosenButton;
    setInteractable(*b, !isChosen);
    setSprite(*b, isChosen ? chosen : other);
  }
}

}  // namespace hud::parts

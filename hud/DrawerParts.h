#pragma once
// Small pieces the HUD's drawers share (the task panel and the fragment panel): reaching a
// component of a referenced object, and the drawer's slide. A drawer has an upper and a lower half
// and a backdrop; opening jumps both halves off screen and back home (zero-length moves, each
// landing at the next tween update), closing jumps them off, hides everything and hands the hall
// back to the player.
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace hud::parts {

void show(const engine::ObjectRef& o, bool shown);
template <class T>
T* part(const engine::ObjectRef& o) {
  engine::GameObject* obj = o.get();
  return obj ? obj->getComponent<T>() : nullptr;
}
void setText(const engine::ObjectRef& o, const std::string& text);
void setOutline(const engine::ObjectRef& o, engine::Color c);
void setSprite(const engine::ObjectRef& o, const std::string& sprite);  // an empty name keeps the sprite
void setColor(const engine::ObjectRef& o, engine::Color c);
void setInteractable(const engine::ObjectRef& o, bool on);
float localY(const engine::ObjectRef& o);
// A zero-length move of the local y: it lands at the next tween update, and so does `then`
// (at once when the object is gone).
void snapY(const engine::ObjectRef& o, float y, std::function<void()> then = {});

// The halves and the backdrop of a drawer, with the halves' home y recorded at its first frame.
struct DrawerSlide {
  engine::ObjectRef up, down, backdrop;
  float upY = 0, downY = 0;

  // Up and the backdrop are shown, then `opened` runs; the lower half follows on its own.
  void open(std::function<void()> opened) const;
  // Plays the close sound; when the upper half is away, hides everything, brings the HUD's
  // effects back and frees the hall camera.
  void close() const;
};

// The tab buttons: the chosen one disabled with the `chosen` sprite, the others live with `other`.
void markTabs(std::initializer_list<const engine::ObjectRef*> buttons, const engine::GameObject* chosenButton,
              const std::string& chosen, const std::string& other);

}  // namespace hud::parts

/*
 * Drives and inspects the interface from code. Objects are looked up by path, then checked and
 * tapped through the event system or read for their text; the visible ones are listed from the
 * sorted set of drawn graphics. Failed lookups and refused presses are logged and reported by
 * return value. clickAt takes another route: it sets the input state and runs two frames.
 */
#include "engine/ui/ui_testing.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/internal/widget_raycast.h"

namespace engine {

GameObject* findByPath(World& world, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // "Canvas/Shop/Buy" has its slash at 6, giving root "Canvas" and rest "Shop/Buy"; a path with no
  // slash is all root name and leaves rest empty.
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  GameObject* inactive = nullptr;
  for (GameObject* root : world.roots()) {
    if (root->name() != rootName) continue;
    GameObject* found = root->find(rest);
    if (!found || found->destroyed()) continue;
    if (found->activeInHierarchy()) return found;
    // Kept as a fallback while later roots of the same name are tried for an active match.
    if (!inactive) inactive = found;
  }
  return inactive;
}

namespace {
// One disabled canvas on the object or above it is enough to hide it, and so is having no canvas
// at all.
bool underEnabledCanvas(const GameObject& o) {
  bool any = false;
  for (const GameObject* p = &o; p; p = p->parent())
    if (Canvas* c = p->getComponent<Canvas>()) {
      if (!c->enabled()) return false;
      any = true;
    }
  return any;
}

bool fail(std::string_view path, std::string reason, std::string* why) {
  log::warning(fmt::format("pressButton '{}': {}", path, reason));
  // Moved only after the warning has used it.
  if (why) *why = std::move(reason);
  return false;
}
}  // namespace

bool pressButton(World& world, std::string_view path, std::string* why) {
  GameObject* o = findByPath(world, path);
  if (!o) return fail(path, "no object at this path", why);
  if (!o->activeInHierarchy()) return fail(path, "is hidden (inactive)", why);
  if (!underEnabledCanvas(*o)) return fail(path, "is hidden (not under an enabled canvas)", why);
  Button* b = o->getComponent<Button>();
  if (!b) return fail(path, "has no Button", why);
  if (!b->enabled()) return fail(path, "its Button is disabled", why);
  if (!b->interactable()) return fail(path, "is not interactable", why);
  if (!CanvasGroup::interactableAt(*o)) return fail(path, "is not interactable (a canvas group above)", why);
  RectTransform* rt = RectTransform::of(*o);
  if (!rt) return fail(path, "has no rectangle", why);
  Vec2 c = rt->screenRect().center();
  const ScreenSize& s = world.screen();
  if (c.x < 0 || c.y < 0 || c.x > s.width || c.y > s.height)
    return fail(path, fmt::format("is off screen (centre at {:.1f}, {:.1f})", c.x, c.y), why);
  EventSystem& events = world.service<EventSystem>();
  GameObject* top = events.topmostAt(c);
  if (!top) return fail(path, fmt::format("nothing takes the pointer at its centre ({:.1f}, {:.1f})", c.x, c.y), why);
  // The object hit may be another one, such as a label on the button; what matters is that both
  // press and click resolve to the button.
  if (EventSystem::pressTargetFor(top) != o || EventSystem::clickTargetFor(top) != o)
    return fail(path, fmt::format("is covered by '{}' at its centre ({:.1f}, {:.1f})", top->path(), c.x, c.y), why);
  events.tapAt(c);
  return true;
}

std::optional<std::string> textAt(World& world, std::string_view path) {
  GameObject* o = findByPath(world, path);
  if (!o) {
    log::warning(fmt::format("textAt '{}': no object at this path", path));
    return std::nullopt;
  }
  Text* t = o->getComponent<Text>();
  if (!t) t = o->getComponentInChildren<Text>();
  if (!t) {
    log::warning(fmt::format("textAt '{}': no Text on it or below it", path));
    return std::nullopt;
  }
  return t->text();
}

std::vector<std::string> listVisible(World& world) {
  std::vector<std::string> out;
  const ScreenSize& s = world.screen();
  Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  GameObject* last = nullptr;
  for (const DrawnGraphic& d : drawnGraphics(world)) {
    Graphic& g = *d.graphic;
    GameObject& o = g.gameObject();
    // Graphics of one object share a sorting order and depth, so they stay next to each other
    // after sorting; comparing with the last listed object is enough to avoid repeats.
    if (&o == last || g.effectiveAlpha() <= 0) continue;
    if (Mask* m = o.getComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic()) continue;
    Rect r = g.rectTransform().screenRect();
    if (r.empty() || !r.overlaps(screen)) continue;
    out.push_back(o.path());
    last = &o;
  }
  return out;
}

void clickAt(World& world, Vec2 screenPoint) {
  Input& in = world.input();
  in.setMousePosition(screenPoint);
  in.pressMouse(0);
  // A full frame runs between press and release, so the two are handled in different frames.
  world.step();
  in.releaseMouse(0);
  world.step();
}

}  // namespace engine

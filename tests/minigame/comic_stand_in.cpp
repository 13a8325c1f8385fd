// The race's tests build the shipped scene without the hall's interface, yet a first launch still
// opens the intro comic, whose pages carry the interface's comic component. Here that component puts
// the comic away as it wakes, so the comic's template loads and the race's own screens stay in reach,
// as when a player has read the comic.
#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {
class NewUI_ManHuaMain : public engine::Component {
 public:
  void awake() override {
    engine::Transform* comic = transform().parent();
    (comic ? comic->gameObject() : gameObject()).setActive(false);
  }
};
}  // namespace

ENGINE_COMPONENT(NewUI_ManHuaMain);

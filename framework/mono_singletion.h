#pragma once
// One component instance of T in the current world: the one already in the scene, else a new one
// on its own object named after T (set up by its Init). Held by weak handle, so once that object
// is destroyed (or its world ends) the next read finds or makes another.
#include <string>

#include "engine/component.h"
#include "engine/world.h"
#include "framework/type_name.h"

namespace VURovev::Common {

template <class T>
class MonoSingletion : public engine::Component {
 public:
  // Null only when there is no current world.
  static T* Instance() {
    if (T* live = m_instance.get()) return live;
    engine::World* w = engine::World::current();
    if (!w) return nullptr;
    if (T* found = w->findObjectOfType<T>()) {
      m_instance = found;
      return found;
    }
    engine::GameObject& host = w->createObject(TypeNameOf(typeid(T)));
    T& made = host.template addComponent<T>();
    m_instance = &made;
    static_cast<MonoSingletion&>(made).Init();
    return &made;
  }

 protected:
  virtual void Init() {}

 private:
  static inline engine::Ref<T> m_instance;
};

}  // namespace VURovev::Common

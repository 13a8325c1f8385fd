#pragma once
// Methods callable by name for delayed calls (Component::invoke). Each class registers the
// methods it wants to be called that way:
//
//   ENGINE_METHOD(RoomToKFCmain, ShowAgain);
//
// Lookups use the component's dynamic type; a method of a base class must be registered for the
// derived class too.
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;
using MethodFn = void (*)(Component&);

namespace MethodRegistry {
bool add(std::type_index type, std::string name, MethodFn fn);
MethodFn find(std::type_index type, std::string_view name);
}  // namespace MethodRegistry

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_METHOD(Class, Method)                                                    \
  static const bool ENGINE_CONCAT(engine_method_registered_, __LINE__) =               \
      ::engine::MethodRegistry::add(typeid(Class), #Method, [](::engine::Component& c) { \
        static_cast<Class&>(c).Method();                                                \
      })

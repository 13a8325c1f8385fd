/*
 * Asks the component registry for a name first and, when that only echoes the raw type name,
 * demangles it and strips the namespaces.
 */
#include "framework/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/component_registry.h"

namespace VURovev::Common {

std::string TypeNameOf(std::type_index type) {
  std::string registered = engine::ComponentRegistry::nameOf(type);
  if (registered != type.name()) return registered;
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // "a::b::Name" -> "Name", leaving template arguments alone.
  size_t cut = name.find('<');
  // Searching back from '<' turns "a::B<c::D>" into "B<c::D>".
  size_t colon = name.rfind("::", cut == std::string::npos ? std::string::npos : cut);
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace VURovev::Common

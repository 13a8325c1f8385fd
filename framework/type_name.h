#pragma once
// A class's plain name for object names and log lines: its registered component name, else its
// C++ name without namespaces.
#include <string>
#include <typeindex>

namespace VURovev::Common {

std::string TypeNameOf(std::type_index type);

}  // namespace VURovev::Common

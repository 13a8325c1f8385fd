// The maker's device helper class on the desktop. The framework's device-information bridge makes
// one when first asked; nothing calls a method of it, so the stand-in has none.
#include "engine/internal/java_classes.h"
#include "engine/platform/java_bridge.h"

namespace engine {
namespace {
class DesktopKrovelTools : public JavaInstance {};

const bool registered = [] {
  javaClasses().addPermanent("cn.plexa.krovelutils.KrovelTools", JavaClassDef::withDefaultConstructor<DesktopKrovelTools>());
  return true;
}();
}  // namespace
}  // namespace engine

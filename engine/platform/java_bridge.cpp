/*
 * Runs Java-style calls against C++ objects found by name. A JavaObject or JavaClass looks its
 * class up in one registry when created, then passes each call to a JavaInstance, which picks the
 * first overload whose parameter kinds accept the arguments. Calls in the other direction enter
 * through JavaProxy::invoke, which checks them against the interface it looked up at construction
 * before a handler sees them. Inside, an empty optional means "no such member" while a JavaValue
 * may itself be null; the outer calls log the first case and turn it into a null value.
 */
#include "engine/platform/java_bridge.h"

#include <fmt/format.h>

#include <exception>
#include <ostream>

#include "engine/internal/java_classes.h"
#include "engine/log.h"

namespace engine {

namespace {

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// Logs the kinds of the arguments, not their values, next to the signatures that do exist. For
// example, loadRewardAd called with two strings reads "has no method loadRewardAd(String, String);
// declared: loadRewardAd(String, int)". An empty list means that the name itself is unknown, so
// the "declared" part is dropped.
void logNoMethod(std::string_view owner, const char* what, std::string_view method, const JavaArgs& args,
                 const std::vector<std::string>& declared) {
  if (declared.empty())
    log::error(fmt::format("Java: {} has no {} {}{}", owner, what, method, javaArgKinds(args)));
  else
    log::error(fmt::format("Java: {} has no {} {}{}; declared: {}", owner, what, method, javaArgKinds(args),
                           joined(declared)));
}

// Runs a Java-side method, turning "no such method" and exceptions into log lines and null.
JavaValue invokeLogged(JavaInstance& target, std::string_view owner, const char* what, std::string_view method,
                       const JavaArgs& args) {
  try {
    // An engaged optional holding a null value is a successful call, so methods without a result
    // do not end up in the "no method" log.
    if (std::optional<JavaValue> result = target.invoke(method, args)) return std::move(*result);
    logNoMethod(owner, what, method, args, target.overloads(method));
  } catch (const std::exception& e) {
    log::error(fmt::format("Java: {}.{} threw: {}", owner, method, e.what()));
  } catch (...) {
    log::error(fmt::format("Java: {}.{} threw", owner, method));
  }
  // Reached after a failed lookup and after an exception alike, so the caller cannot tell these
  // from a method that returned null.
  return {};
}

}  // namespace

// ---- values and signatures -------------------------------------------------------------------

std::string JavaValue::kindName() const {
  // This text goes into logs, so it names the class or interface but holds no value. The proxy can
  // be dereferenced because JavaValue takes the Proxy kind only for a non-null pointer.
  switch (kind()) {
    case JavaKind::Null: return "null";
    case JavaKind::Bool: return "boolean";
    case JavaKind::Int: return "int";
    case JavaKind::Long: return "long";
    case JavaKind::Float: return "float";
    case JavaKind::Double: return "double";
    case JavaKind::String: return "String";
    case JavaKind::Object: return "object " + object_.className();
    case JavaKind::Proxy: return "proxy " + proxy_->interfaceName();
  }
  return "?";
}

std::string JavaValue::debugString() const {
  switch (kind()) {
    case JavaKind::Bool: return as<bool>() ? "true" : "false";
    case JavaKind::Int: return fmt::format("int {}", as<int32_t>());
    case JavaKind::Long: return fmt::format("long {}", as<int64_t>());
    case JavaKind::Float: return fmt::format("float {}", as<float>());
    case JavaKind::Double: return fmt::format("double {}", as<double>());
    case JavaKind::String: return fmt::format("String \"{}\"", as<std::string>());
    // Null, objects and proxies have no printable value, so their kind stands in for it.
    default: return kindName();
  }
}

void PrintTo(const JavaValue& value, std::ostream* os) { *os << value.debugString(); }

// Kinds must match exactly, with no widening: an int is refused where a long or float is declared.
bool JavaType::accepts(const JavaValue& value) const {
  // Null fits the reference kinds only. This returns before the name check below, which would
  // otherwise dereference an empty proxy pointer.
  if (value.isNull()) return kind == JavaKind::String || kind == JavaKind::Object || kind == JavaKind::Proxy;
  if (value.kind() != kind) return false;
  // A proxy must carry the declared interface name, unless the type leaves the name empty to take
  // any proxy. For an object the kind alone decides, and its name serves text().
  if (kind == JavaKind::Proxy && !name.empty())
    return value.as<std::shared_ptr<JavaProxy>>()->interfaceName() == name;
  return true;
}

std::string JavaType::text() const {
  switch (kind) {
    case JavaKind::Null: return "null";
    case JavaKind::Bool: return "boolean";
    case JavaKind::Int: return "int";
    case JavaKind::Long: return "long";
    case JavaKind::Float: return "float";
    case JavaKind::Double: return "double";
    case JavaKind::String: return "String";
    case JavaKind::Object: return name.empty() ? "Object" : name;
    case JavaKind::Proxy: return name.empty() ? "proxy" : name;
  }
  return "?";
}

bool JavaMethodSig::accepts(const JavaArgs& args) const {
  // Comparing the counts first also keeps params[i] in range in the loop.
  if (args.size() != params.size()) return false;
  for (size_t i = 0; i < args.size(); ++i)
    if (!params[i].accepts(args[i])) return false;
  return true;
}

std::string JavaMethodSig::text() const {
  std::string out = name + "(";
  for (size_t i = 0; i < params.size(); ++i) out += (i ? ", " : "") + params[i].text();
  return out + ")";
}

std::string javaArgKinds(const JavaArgs& args) {
  std::string out = "(";
  for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i].kindName();
  return out + ")";
}

namespace java_detail {
void logBadResult(std::string_view owner, std::string_view member, const JavaValue& got, std::string_view wanted) {
  log::error(fmt::format("Java: {}.{} gave {}, read as {}", owner, member, got.kindName(), wanted));
}
}  // namespace java_detail

// ---- the Java side ---------------------------------------------------------------------------

std::optional<JavaValue> JavaInstance::invoke(std::string_view method, const JavaArgs& args) {
  // Overloads share one key, so the whole range is tried and the first signature that accepts the
  // arguments runs. An exception from the body passes through to the caller.
  auto [first, last] = methods_.equal_range(method);
  for (auto it = first; it != last; ++it)
    if (it->second.sig.accepts(args)) return it->second.body(args);
  return std::nullopt;
}

// An empty optional means the field does not exist; a field that holds null comes back as an
// engaged optional with a null value.
std::optional<JavaValue> JavaInstance::field(std::string_view name) const {
  auto it = fields_.find(name);
  if (it == fields_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> JavaInstance::overloads(std::string_view method) const {
  std::vector<std::string> out;
  auto [first, last] = methods_.equal_range(method);
  for (auto it = first; it != last; ++it) out.push_back(it->second.sig.text());
  return out;
}

void JavaInstance::define(std::string name, std::vector<JavaType> params, Body body) {
  // The name is copied into the signature here because the next line moves it away as the key.
  JavaMethodSig sig{name, std::move(params)};
  // Defining a name again adds an overload, whereas defineField replaces the earlier value.
  methods_.emplace(std::move(name), Method{std::move(sig), std::move(body)});
}

void JavaInstance::defineField(std::string name, JavaValue value) { fields_[std::move(name)] = std::move(value); }

// The registry is a function-local static, built on first use. File-scope initializers in other
// source files can therefore register into it whatever order they run in.
ClassRegistry<JavaClassDef>& javaClasses() {
  static ClassRegistry<JavaClassDef> registry;
  return registry;
}

ClassRegistry<JavaInterfaceDef>& javaInterfaces() {
  static ClassRegistry<JavaInterfaceDef> registry;
  return registry;
}

// ---- objects ---------------------------------------------------------------------------------

JavaObject JavaObject::create(std::string_view className, const JavaArgs& constructorArgs) {
  JavaObject out;
  // Set before any check, so that a null object can still name its class in later log lines.
  out.className_ = std::string(className);
  std::optional<JavaClassDef> def = javaClasses().find(className);
  if (!def) {
    log::error(fmt::format("Java: class not found: {}", className));
    return out;
  }
  // A class may be registered without a constructor, as both engine classes at the end are; it can
  // still offer statics.
  if (!def->construct) {
    log::error(fmt::format("Java: {} cannot be constructed", className));
    return out;
  }
  try {
    // The constructor function reports "no matching arguments" by returning null and a failure by
    // throwing. Both leave instance_ null, so the object reads as null.
    out.instance_ = def->construct(constructorArgs);
    if (!out.instance_)
      log::error(fmt::format("Java: {} has no constructor taking {}", className, javaArgKinds(constructorArgs)));
  } catch (const std::exception& e) {
    log::error(fmt::format("Java: constructor of {} threw: {}", className, e.what()));
  }
  return out;
}

// Does not consult the registry, so the class name is taken as given and nothing is logged for an
// unknown one.
JavaObject JavaObject::wrap(std::string className, std::shared_ptr<JavaInstance> instance) {
  JavaObject out;
  out.className_ = std::move(className);
  out.instance_ = std::move(instance);
  return out;
}

JavaValue JavaObject::callWith(std::string_view method, const JavaArgs& args) const {
  if (!instance_) {
    log::error(fmt::format("Java: call of {}{} on a null object{}", method, javaArgKinds(args),
                           className_.empty() ? "" : " of class " + className_));
    return {};
  }
  return invokeLogged(*instance_, className_, "method", method, args);
}

JavaValue JavaObject::getValue(std::string_view field) const {
  if (!instance_) {
    log::error(fmt::format("Java: read of field {} on a null object{}", field,
                           className_.empty() ? "" : " of class " + className_));
    return {};
  }
  // A field that exists but holds null returns here without a log line; only a missing field is
  // logged.
  if (std::optional<JavaValue> value = instance_->field(field)) return std::move(*value);
  log::error(fmt::format("Java: {} has no field {}", className_, field));
  return {};
}

JavaClass::JavaClass(std::string_view name) : name_(name) {
  std::optional<JavaClassDef> def = javaClasses().find(name);
  if (!def) {
    log::error(fmt::format("Java: class not found: {}", name));
    return;
  }
  found_ = true;
  // The pointer is shared, so separate JavaClass handles made from the same registered entry work
  // on the same static members.
  statics_ = std::move(def->statics);
}

JavaValue JavaClass::callStaticWith(std::string_view method, const JavaArgs& args) const {
  if (!found_) {
    log::error(fmt::format("Java: static call of {}{} on a missing class {}", method, javaArgKinds(args), name_));
    return {};
  }
  // A class can be found and still have no statics. It is reported as a missing method, with no
  // signatures to list.
  if (!statics_) {
    logNoMethod(name_, "static method", method, args, {});
    return {};
  }
  return invokeLogged(*statics_, name_, "static method", method, args);
}

JavaValue JavaClass::getStaticValue(std::string_view field) const {
  // A missing class, a class without statics and an unknown field all fall through to the same log
  // line.
  if (found_ && statics_)
    if (std::optional<JavaValue> value = statics_->field(field)) return std::move(*value);
  log::error(fmt::format("Java: {} has no static field {}", name_, field));
  return {};
}

// ---- proxies ---------------------------------------------------------------------------------

JavaProxy::JavaProxy(std::string interfaceName, Handler handler)
    : interfaceName_(std::move(interfaceName)), handler_(std::move(handler)) {
  // The interface is looked up once, here, so it must be registered before the proxy is made; a
  // later registration is not picked up.
  if (auto found = javaInterfaces().find(interfaceName_))
    interface_ = std::make_shared<const JavaInterfaceDef>(std::move(*found));
  if (!interface_) log::error(fmt::format("Java: interface not found: {}", interfaceName_));
}

JavaValue JavaProxy::invoke(std::string_view method, const JavaArgs& args) {
  // With an unknown interface there is nothing to check against, so the call goes to the handlers
  // unchecked.
  if (interface_) {
    std::vector<std::string> declared;
    bool matched = false;
    // The loop does not stop at a match: it collects every signature of that name for the log and
    // remembers whether one of them accepted the arguments.
    for (const JavaMethodSig& sig : interface_->methods)
      if (sig.name == method) {
        declared.push_back(sig.text());
        matched = matched || sig.accepts(args);
      }
    if (!matched) {
      logNoMethod(interfaceName_, "method", method, args, declared);
      return {};
    }
  }
  // The handler is game code called from the Java side, so its exceptions end here as log lines
  // and the caller gets null.
  try {
    if (std::optional<JavaValue> result = handle(method, args)) return std::move(*result);
    log::warning(fmt::format("Java: proxy of {} does not handle {}{}", interfaceName_, method, javaArgKinds(args)));
  } catch (const std::exception& e) {
    log::error(fmt::format("Java: proxy {}.{} threw: {}", interfaceName_, method, e.what()));
  } catch (...) {
    log::error(fmt::format("Java: proxy {}.{} threw", interfaceName_, method));
  }
  return {};
}

std::optional<JavaValue> JavaProxy::handle(std::string_view method, const JavaArgs& args) {
  // Methods registered with on() take precedence over the general handler. They return nothing, so
  // a null value is returned to mark the call as handled; nullopt would log it as unhandled.
  if (auto it = handlers_.find(method); it != handlers_.end()) {
    it->second(args);
    return JavaValue{};
  }
  if (handler_) return handler_(method, args);
  return std::nullopt;
}

void JavaProxy::on(std::string method, std::function<void(const JavaArgs&)> fn) {
  // A second registration of a method replaces the first. The map has no lock and invoke() may
  // read it from another thread, which is why it must be filled during construction.
  handlers_[std::move(method)] = std::move(fn);
}

// ---- the engine's own classes ----------------------------------------------------------------

namespace {
// The desktop has no Android activity; the SDKs only need an object to hold on to.
class DesktopActivity : public JavaInstance {};

// The activity is made once with the statics, so repeated reads of "currentActivity" refer to the
// same object and compare equal.
class PlayerStatics : public JavaInstance {
 public:
  PlayerStatics() {
    defineField("currentActivity",
                JavaObject::wrap(std::string(kJavaActivityClass), std::make_shared<DesktopActivity>()));
  }
};

// The bool exists to run this lambda during static initialization. The player class gets statics
// but no constructor, and the activity class gets neither, so creating an activity by name fails
// and the static field is the way to obtain one.
const bool engineClassesRegistered = [] {
  javaClasses().addPermanent(std::string(kJavaPlayerClass), {nullptr, std::make_shared<PlayerStatics>()});
  javaClasses().addPermanent(std::string(kJavaActivityClass), {nullptr, nullptr});
  return true;
}();
}  // namespace

}  // namespace engine

#pragma once
// The Java side of the bridge stand-in: declared signatures, the objects' Java-side instances, and
// the classes and interfaces registered by full name. The desktop publisher SDK, its scripted fake
// and the device helper are written on it; the game sees only `engine/platform/java_bridge.h`.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/internal/class_registry.h"
#include "engine/platform/java_bridge.h"

namespace engine {

// A declared parameter. `name`: for Object the class (informational: the stand-in has no class
// hierarchy), for Proxy the interface the proxy must implement; empty accepts any.
struct JavaType {
  JavaType(JavaKind k, std::string n = {}) : kind(k), name(std::move(n)) {}
  JavaKind kind;
  std::string name;

  // As Java passes arguments: the same kind, or null for a reference type.
  bool accepts(const JavaValue& value) const;
  std::string text() const;
};

struct JavaMethodSig {
  std::string name;
  std::vector<JavaType> params;

  bool accepts(const JavaArgs& args) const;
  std::string text() const;  // "putCustomeEvent(String, String)"
};

// "(String, int)": the kinds of a call's arguments, for messages.
std::string javaArgKinds(const JavaArgs& args);

// The Java side of one object (or of a class's static members). Subclasses declare their methods
// and fields in their constructor; invoke may then be called from any thread.
class JavaInstance {
 public:
  using Body = std::function<JavaValue(const JavaArgs&)>;
  virtual ~JavaInstance() = default;

  // Runs the method of that name whose parameters accept `args`; nothing when there is none.
  virtual std::optional<JavaValue> invoke(std::string_view method, const JavaArgs& args);
  virtual std::optional<JavaValue> field(std::string_view name) const;
  // The declared signatures of that name, for messages.
  virtual std::vector<std::string> overloads(std::string_view method) const;

 protected:
  void define(std::string name, std::vector<JavaType> params, Body body);
  void defineField(std::string name, JavaValue value);

 private:
  struct Method {
    JavaMethodSig sig;
    Body body;
  };
  std::multimap<std::string, Method, std::less<>> methods_;
  std::map<std::string, JavaValue, std::less<>> fields_;
};

// A Java class: how to construct it and its static members.
struct JavaClassDef {
  // Null result: no constructor takes these arguments. Empty: the class cannot be constructed.
  std::function<std::shared_ptr<JavaInstance>(const JavaArgs&)> construct;
  std::shared_ptr<JavaInstance> statics;  // may be null

  // A class whose only constructor takes no arguments.
  template <class T>
  static JavaClassDef withDefaultConstructor(std::shared_ptr<JavaInstance> statics = nullptr) {
    return {[](const JavaArgs& args) -> std::shared_ptr<JavaInstance> {
              if (!args.empty()) return nullptr;
              return std::make_shared<T>();
            },
            std::move(statics)};
  }
};

// A Java interface that proxies implement: its methods, in slot order.
struct JavaInterfaceDef {
  std::vector<JavaMethodSig> methods;
};

ClassRegistry<JavaClassDef>& javaClasses();
ClassRegistry<JavaInterfaceDef>& javaInterfaces();

}  // namespace engine

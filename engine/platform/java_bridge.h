#pragma once
// Our stand-in for the Android Java bridge. The game creates Java objects by class name, calls
// their methods by name with boxed arguments and hands the Java side callback proxies. On the
// desktop the "Java side" is C++: classes registered by full name in javaClasses(), interfaces
// in javaInterfaces() (`engine/internal/java_classes.h`, for the engine's own Java side and tests).
//
//   JavaObject jo("com.example.palluzentra.PalluZtrUtils");
//   jo.call("putCustomeEvent", "lev", "0");
//   int n = jo.call<int>("count");
//   JavaObject activity = JavaClass(kJavaPlayerClass).getStatic<JavaObject>("currentActivity");
//
// Methods are found as Java finds them: by name and by the kinds of the arguments, so an int where
// a String is declared is "no such method". Failures never throw into the game: they are logged
// and the call reads as null / zero / empty. Logs name classes, methods and argument kinds, never
// argument values (the game passes credentials through here).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class JavaKind { Null, Bool, Int, Long, Float, Double, String, Object, Proxy };

class JavaInstance;
class JavaProxy;
class JavaValue;
struct JavaInterfaceDef;
using JavaArgs = std::vector<JavaValue>;

// The engine's own Android player class; its static field "currentActivity" holds the running
// activity, an object of kJavaActivityClass.
inline constexpr std::string_view kJavaPlayerClass = "station.engine.Player";
inline constexpr std::string_view kJavaActivityClass = "station.engine.Activity";

// A reference to a Java object; copies refer to the same object. Default: null.
class JavaObject {
 public:
  JavaObject() = default;
  // A new object of that class. Unknown class, or no constructor taking these arguments: logged,
  // and the object reads as null.
  template <class... A>
  explicit JavaObject(std::string_view className, A&&... constructorArgs);
  static JavaObject create(std::string_view className, const JavaArgs& constructorArgs);
  // An object the Java side already has (a static field, a returned object).
  static JavaObject wrap(std::string className, std::shared_ptr<JavaInstance> instance);

  bool isNull() const { return !instance_; }
  explicit operator bool() const { return !isNull(); }
  // The class it was created as (also kept for a null object, for messages).
  const std::string& className() const { return className_; }

  // Calls a method; `call<T>` reads its result as T (a result of another kind is logged and reads
  // as T{}; `call<JavaValue>` returns the boxed result).
  template <class T = void, class... A>
  T call(std::string_view method, A&&... args) const;
  JavaValue callWith(std::string_view method, const JavaArgs& args) const;
  template <class T>
  T get(std::string_view field) const;
  JavaValue getValue(std::string_view field) const;

  // Static members of this object's class.
  template <class T = void, class... A>
  T callStatic(std::string_view method, A&&... args) const;
  template <class T>
  T getStatic(std::string_view field) const;

  // The Java side itself; for tests and for Java-side code.
  const std::shared_ptr<JavaInstance>& instance() const { return instance_; }

  bool operator==(const JavaObject& other) const { return instance_ == other.instance_; }

 private:
  std::string className_;
  std::shared_ptr<JavaInstance> instance_;
};

// A boxed Java value: null, boolean, int, long, float, double, String, an object or a proxy.
class JavaValue {
 public:
  JavaValue() = default;
  JavaValue(std::nullptr_t) {}
  JavaValue(bool v) : kind_(JavaKind::Bool), integer_(v) {}
  JavaValue(int32_t v) : kind_(JavaKind::Int), integer_(v) {}
  JavaValue(int64_t v) : kind_(JavaKind::Long), integer_(v) {}
  JavaValue(float v) : kind_(JavaKind::Float), real_(v) {}
  JavaValue(double v) : kind_(JavaKind::Double), real_(v) {}
  JavaValue(const char* v) {
    if (v) *this = JavaValue(std::string(v));
  }
  JavaValue(std::string v) : kind_(JavaKind::String), text_(std::move(v)) {}
  JavaValue(std::string_view v) : JavaValue(std::string(v)) {}
  JavaValue(JavaObject v) {
    if (!v.isNull()) {
      kind_ = JavaKind::Object;
      object_ = std::move(v);
    }
  }
  template <class P>
    requires std::derived_from<P, JavaProxy>
  JavaValue(std::shared_ptr<P> v) {
    if (v) {
      kind_ = JavaKind::Proxy;
      proxy_ = std::move(v);
    }
  }

  JavaKind kind() const { return kind_; }
  bool isNull() const { return kind_ == JavaKind::Null; }
  // T is one of bool, int32_t, int64_t, float, double, std::string, JavaObject,
  // std::shared_ptr<JavaProxy>.
  template <class T>
  bool is() const {
    return kind_ == kindOf<T>();
  }
  // The value when it is a T, else T{}.
  template <class T>
  T as() const {
    if (!is<T>()) return T{};
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
      return static_cast<T>(integer_);
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
      return static_cast<T>(real_);
    else if constexpr (std::is_same_v<T, std::string>)
      return text_;
    else if constexpr (std::is_same_v<T, JavaObject>)
      return object_;
    else
      return proxy_;
  }

  bool operator==(const JavaValue& other) const {
    return kind_ == other.kind_ && integer_ == other.integer_ && real_ == other.real_ && text_ == other.text_ &&
           object_ == other.object_ && proxy_ == other.proxy_;
  }

  // "int", "String", "object station.engine.Activity", "proxy ...PalluZtrCallBack".
  std::string kindName() const;
  // The kind and the value, e.g. `String "lev"`: for test output only, never for logs.
  std::string debugString() const;

 private:
  template <class T>
  static constexpr JavaKind kindOf() {
    if constexpr (std::is_same_v<T, bool>) return JavaKind::Bool;
    else if constexpr (std::is_same_v<T, int32_t>) return JavaKind::Int;
    else if constexpr (std::is_same_v<T, int64_t>) return JavaKind::Long;
    else if constexpr (std::is_same_v<T, float>) return JavaKind::Float;
    else if constexpr (std::is_same_v<T, double>) return JavaKind::Double;
    else if constexpr (std::is_same_v<T, std::string>) return JavaKind::String;
    else if constexpr (std::is_same_v<T, JavaObject>) return JavaKind::Object;
    else {
      static_assert(std::is_same_v<T, std::shared_ptr<JavaProxy>>, "not a Java value type");
      return JavaKind::Proxy;
    }
  }

  // Plain members rather than a variant: every member is always initialised, and each kind uses
  // one of them (integers and booleans share one, float and double another).
  JavaKind kind_ = JavaKind::Null;
  int64_t integer_ = 0;
  double real_ = 0;
  std::string text_;
  JavaObject object_;
  std::shared_ptr<JavaProxy> proxy_;
};

// For test failure messages.
void PrintTo(const JavaValue& value, std::ostream* os);

// A Java class by name, for its static members. Unknown class: logged, reads as null.
class JavaClass {
 public:
  JavaClass() = default;
  explicit JavaClass(std::string_view name);

  bool isNull() const { return !found_; }
  const std::string& name() const { return name_; }

  template <class T = void, class... A>
  T callStatic(std::string_view method, A&&... args) const;
  JavaValue callStaticWith(std::string_view method, const JavaArgs& args) const;
  template <class T>
  T getStatic(std::string_view field) const;
  JavaValue getStaticValue(std::string_view field) const;

 private:
  std::string name_;
  bool found_ = false;
  std::shared_ptr<JavaInstance> statics_;
};

// Implements a Java interface by name. The Java side calls its methods by name with boxed
// arguments, on whatever thread it runs: handlers should only set flags or post work to the main
// thread. A game class either derives from it and overrides handle() (or registers methods with
// on() in its constructor), or passes a handler.
//
// Calls are checked against the interface: a method it does not declare, or arguments of the
// wrong kinds, are logged and not delivered. A declared method nobody handles is logged too.
class JavaProxy {
 public:
  // Returns nothing when it does not handle the method.
  using Handler = std::function<std::optional<JavaValue>(std::string_view method, const JavaArgs& args)>;

  explicit JavaProxy(std::string interfaceName, Handler handler = nullptr);
  virtual ~JavaProxy() = default;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  const std::string& interfaceName() const { return interfaceName_; }

  // What the Java side calls. Never throws: a handler's exception is logged.
  JavaValue invoke(std::string_view method, const JavaArgs& args);
  template <class... A>
  JavaValue call(std::string_view method, A&&... args) {
    return invoke(method, JavaArgs{JavaValue(std::forward<A>(args))...});
  }

 protected:
  virtual std::optional<JavaValue> handle(std::string_view method, const JavaArgs& args);
  // Registers a handler of a method without result; call in the constructor only.
  void on(std::string method, std::function<void(const JavaArgs&)> fn);

 private:
  std::string interfaceName_;
  std::shared_ptr<const JavaInterfaceDef> interface_;  // null: not found
  Handler handler_;
  std::map<std::string, std::function<void(const JavaArgs&)>, std::less<>> handlers_;
};

namespace java_detail {
template <class T>
inline constexpr bool isReference =
    std::is_same_v<T, std::string> || std::is_same_v<T, JavaObject> || std::is_same_v<T, std::shared_ptr<JavaProxy>>;

void logBadResult(std::string_view owner, std::string_view member, const JavaValue& got, std::string_view wanted);

template <class T>
std::string_view wantedName() {
  if constexpr (std::is_same_v<T, bool>) return "boolean";
  else if constexpr (std::is_same_v<T, int32_t>) return "int";
  else if constexpr (std::is_same_v<T, int64_t>) return "long";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else if constexpr (std::is_same_v<T, std::string>) return "String";
  else if constexpr (std::is_same_v<T, JavaObject>) return "object";
  else return "proxy";
}

// Reads a boxed result as T; a null reference reads as T{} quietly, any other mismatch is logged.
template <class T>
T unbox(const JavaValue& value, std::string_view owner, std::string_view member) {
  if constexpr (std::is_void_v<T>) {
    return;
  } else if constexpr (std::is_same_v<T, JavaValue>) {
    return value;
  } else {
    if (value.is<T>()) return value.as<T>();
    if (!(isReference<T> && value.isNull())) logBadResult(owner, member, value, wantedName<T>());
    return T{};
  }
}

template <class... A>
JavaArgs box(A&&... args) {
  return JavaArgs{JavaValue(std::forward<A>(args))...};
}
}  // namespace java_detail

template <class... A>
JavaObject::JavaObject(std::string_view className, A&&... constructorArgs)
    : JavaObject(create(className, java_detail::box(std::forward<A>(constructorArgs)...))) {}

template <class T, class... A>
T JavaObject::call(std::string_view method, A&&... args) const {
  JavaValue result = callWith(method, java_detail::box(std::forward<A>(args)...));
  return java_detail::unbox<T>(result, className_, method);
}

template <class T>
T JavaObject::get(std::string_view field) const {
  return java_detail::unbox<T>(getValue(field), className_, field);
}

template <class T, class... A>
T JavaObject::callStatic(std::string_view method, A&&... args) const {
  return JavaClass(className_).callStatic<T>(method, std::forward<A>(args)...);
}

template <class T>
T JavaObject::getStatic(std::string_view field) const {
  return JavaClass(className_).getStatic<T>(field);
}

template <class T, class... A>
T JavaClass::callStatic(std::string_view method, A&&... args) const {
  JavaValue result = callStaticWith(method, java_detail::box(std::forward<A>(args)...));
  return java_detail::unbox<T>(result, name_, method);
}

template <class T>
T JavaClass::getStatic(std::string_view field) const {
  return java_detail::unbox<T>(getStaticValue(field), name_, field);
}

}  // namespace engine

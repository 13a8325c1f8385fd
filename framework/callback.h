#pragma once
// A callable that can be compared: two callbacks built from the same object and the same method
// (or the same free function) are equal, so a component can unregister with a callback it builds
// afresh instead of keeping the one it registered. A callback made from a lambda equals only its
// own copies.
//
//   EventDispatch::RegisterReceiver<bool>(7, {this, &CameraCanGo::OnCameraFree});
//   EventDispatch::UnRegisterReceiver<bool>(7, {this, &CameraCanGo::OnCameraFree});
//
// A callback bound to a component holds it by weak handle: once the component is destroyed the
// callback does nothing instead of reaching freed memory.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/component.h"
#include "framework/type_name.h"

namespace VURovev::Common {

namespace detail {
template <class F>
struct IsStdFunction : std::false_type {};
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

inline uint64_t nextCallbackIdentity() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace detail

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: implicit, "no callback"

  // The method may be one the target's class inherits.
  template <class C, class B, class = std::enable_if_t<std::is_base_of_v<B, C>>>
  Callback(C* target, void (B::*method)(Args...)) {  // NOLINT
    bindMember<C, B>(target, method);
  }
  template <class C, class B, class = std::enable_if_t<std::is_base_of_v<B, C>>>
  Callback(const C* target, void (B::*method)(Args...) const) {  // NOLINT
    bindMember<const C, const B>(target, method);
  }
  Callback(void (*fn)(Args...)) {  // NOLINT
    if (!fn) return;
    call_ = fn;
    std::memcpy(method_.data(), &fn, sizeof fn);
    targetType_ = typeid(void (*)(Args...));
  }
  // Any other callable (a lambda, a std::function): equal only to copies of this callback.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                              std::is_invocable_v<F&, Args...>>>
  Callback(F f) {  // NOLINT
    if constexpr (detail::IsStdFunction<F>::value || std::is_pointer_v<F>)
      if (!f) return;
    call_ = std::move(f);
    unique_ = detail::nextCallbackIdentity();
  }

  explicit operator bool() const { return static_cast<bool>(call_); }

  // Calls the target; nothing when there is none or its component is gone.
  void operator()(Args... args) const {
    if (!call_) return;
    if (boundToComponent_ && !component_) return;
    call_(std::forward<Args>(args)...);
  }

  bool operator==(const Callback& o) const {
    if (!call_ || !o.call_) return !call_ && !o.call_;
    if (unique_ || o.unique_) return unique_ == o.unique_;
    return target_ == o.target_ && targetType_ == o.targetType_ && method_ == o.method_;
  }

  // For log lines: the target's type, or "callable".
  std::string describe() const {
    if (!call_) return "none";
    if (unique_) return "callable";
    if (!target_) return "function";
    return TypeNameOf(targetType_) + " method";
  }

 private:
  template <class C, class B, class M>
  void bindMember(C* target, M method) {
    if (!target || !method) return;
    static_assert(sizeof(M) <= sizeof(method_), "member pointer too large to compare");
    std::memcpy(method_.data(), &method, sizeof method);
    // The whole object's address, whichever base the callback was built through.
    if constexpr (std::is_polymorphic_v<C>)
      target_ = dynamic_cast<const void*>(target);
    else
      target_ = static_cast<const void*>(target);
    targetType_ = typeid(std::remove_const_t<B>);
    if constexpr (std::is_base_of_v<engine::Component, std::remove_const_t<C>>) {
      boundToComponent_ = true;
      component_ = engine::Ref<engine::Component>(target);
    }
    B* base = target;
    call_ = [base, method](Args... args) { (base->*method)(std::forward<Args>(args)...); };
  }

  std::function<void(Args...)> call_;
  const void* target_ = nullptr;
  std::type_index targetType_ = typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
  uint64_t unique_ = 0;
  bool boundToComponent_ = false;
  engine::Ref<engine::Component> component_;
};

}  // namespace VURovev::Common

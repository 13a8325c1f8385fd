#pragma once
// A registration of a class by name (`FactoryRegistry`, the Java bridge's classes), undone when
// it is destroyed or released: a test lays a fake over a real class and takes it away again.
#include <functional>
#include <utility>

namespace engine {

// Undoes one registration when destroyed or released. Movable, not copyable.
class Registration {
 public:
  Registration() = default;
  explicit Registration(std::function<void()> undo) : undo_(std::move(undo)) {}
  Registration(Registration&& other) noexcept;
  Registration& operator=(Registration&& other) noexcept;
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  ~Registration();

  // Undoes now; later calls and the destructor do nothing.
  void release();
  // Keeps the registration for the rest of the run.
  void keep() { undo_ = nullptr; }
  bool active() const { return static_cast<bool>(undo_); }

 private:
  std::function<void()> undo_;
};

}  // namespace engine

#pragma once
// One lazily made instance of a plain class, set up by its Init on first read.
#include <memory>

namespace VURovev::Common {

template <class T>
class Singletion {
 public:
  virtual ~Singletion() = default;
  static T& Instance() {
    if (!m_instance) {
      m_instance = std::make_unique<T>();
      m_instance->Init();
    }
    return *m_instance;
  }

 protected:
  virtual void Init() {}

 private:
  static inline std::unique_ptr<T> m_instance;
};

}  // namespace VURovev::Common

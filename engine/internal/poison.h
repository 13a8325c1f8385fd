#pragma once
// Memory kept for reuse reads as freed to the address sanitizer until it is handed out again, so
// a use after free is still caught. Without the sanitizer these do nothing.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine::detail {
#if defined(__SANITIZE_ADDRESS__)
inline void poison(void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
inline void unpoison(void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
inline void poison(void*, std::size_t) {}
inline void unpoison(void*, std::size_t) {}
#endif
}  // namespace engine::detail

#pragma once
// Counts the test program's heap allocations through operator new, so a test can hold a path to
// none: read Allocations() before and after. It replaces the program's operator new and delete, so
// include it from one file of a test program only.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bm::test {
inline std::atomic<long> gCountedNews{0};
/// operator new calls (any thread) since the program started.
inline long Allocations() { return gCountedNews.load(std::memory_order_relaxed); }
}  // namespace bm::test

void* operator new(std::size_t size) {
    bm::test::gCountedNews.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#pragma once
// Every allocation of the C library (and so of operator new) counted on one thread while counting
// is on, and the blocks any thread holds: a malloc hook for the programs that hold a path to no
// allocation. It defines malloc, calloc, realloc and free, so include it from one file of a
// program only. Off under the sanitizers, whose own allocator must not be bypassed (then
// MallocsCounted() is false).

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BM_NO_MALLOC_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BM_NO_MALLOC_HOOK 1
#endif
#endif

namespace bm::test {
namespace malloc_hook {
inline std::atomic<bool> counting{false};
inline pthread_t thread{};
inline std::atomic<uint64_t> count{0};
inline std::atomic<int64_t> live{0};
}  // namespace malloc_hook

/// True on the thread being counted, while counting is on.
inline bool OnCountingThread() {
    return malloc_hook::counting.load(std::memory_order_relaxed) &&
           pthread_equal(pthread_self(), malloc_hook::thread);
}
inline bool MallocsCounted() {
#ifdef BM_NO_MALLOC_HOOK
    return false;
#else
    return true;
#endif
}
namespace malloc_hook {
inline void Note() {
    if (OnCountingThread()) count.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace malloc_hook
/// Counts the calling thread's allocations from now until StopCountingMallocs.
inline void StartCountingMallocs() {
    malloc_hook::thread = pthread_self();
    malloc_hook::counting.store(true);
}
inline void StopCountingMallocs() { malloc_hook::counting.store(false); }
/// malloc, calloc and realloc calls counted so far.
inline uint64_t Mallocs() { return malloc_hook::count.load(); }
/// Blocks allocated by any thread and not yet freed.
inline int64_t LiveBlocks() { return malloc_hook::live.load(); }
}  // namespace bm::test

#ifndef BM_NO_MALLOC_HOOK
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    bm::test::malloc_hook::Note();
    void* p = __libc_malloc(size);
    if (p) bm::test::malloc_hook::live.fetch_add(1, std::memory_order_relaxed);
    return p;
}
void* calloc(size_t count, size_t size) {
    bm::test::malloc_hook::Note();
    void* p = __libc_calloc(count, size);
    if (p) bm::test::malloc_hook::live.fetch_add(1, std::memory_order_relaxed);
    return p;
}
void* realloc(void* old, size_t size) {
    bm::test::malloc_hook::Note();
    void* p = __libc_realloc(old, size);
    if (p && !old) bm::test::malloc_hook::live.fetch_add(1, std::memory_order_relaxed);
    if (!p && old && size == 0) bm::test::malloc_hook::live.fetch_sub(1, std::memory_order_relaxed);
    return p;
}
void free(void* p) {
    if (p) bm::test::malloc_hook::live.fetch_sub(1, std::memory_order_relaxed);
    __libc_free(p);
}
}
#endif

/*
 * Replaces the C library's malloc, calloc, realloc and free with wrappers that keep two tallies
 * and pass the work on to the __libc_ functions. The call tally grows only on the thread that last
 * ran StartCounting, while counting is on; the live-block tally follows all threads the whole
 * time. In sanitizer builds the wrappers are left out, so both tallies stay at zero.
 */
#include "AllocHook.h"

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BM_NO_MALLOC_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BM_NO_MALLOC_HOOK 1
#endif
#endif

namespace {
std::atomic<bool> gCounting{false};
pthread_t gThread{};
std::atomic<uint64_t> gCount{0};
std::atomic<int64_t> gLive{0};

// Runs before the allocation itself, so a call that fails is still counted, while gLive moves only
// on success.
inline void Note() {
    if (gCounting.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), gThread))
        gCount.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#ifndef BM_NO_MALLOC_HOOK
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    Note();
    void* p = __libc_malloc(size);
    if (p) gLive.fetch_add(1, std::memory_order_relaxed);
    return p;
}
void* calloc(size_t count, size_t size) {
    Note();
    void* p = __libc_calloc(count, size);
    if (p) gLive.fetch_add(1, std::memory_order_relaxed);
    return p;
}
void* realloc(void* old, size_t size) {
    Note();
    void* p = __libc_realloc(old, size);
    // Resizing an existing block leaves the tally alone; only a null old pointer makes a new
    // block.
    if (p && !old) gLive.fetch_add(1, std::memory_order_relaxed);
    if (!p && old && size == 0) gLive.fetch_sub(1, std::memory_order_relaxed);
    return p;
}
void free(void* p) {
    if (p) gLive.fetch_sub(1, std::memory_order_relaxed);
    __libc_free(p);
}
}
#endif

namespace bm::bench {

bool AllocationsAvailable() {
#ifdef BM_NO_MALLOC_HOOK
    return false;
#else
    return true;
#endif
}

void StartCounting() {
    gThread = pthread_self();
    // gCount is not reset here, so callers subtract an earlier Allocations() reading.
    gCounting.store(true);
}
void StopCounting() { gCounting.store(false); }
uint64_t Allocations() { return gCount.load(); }
int64_t LiveBlocks() { return gLive.load(); }

}  // namespace bm::bench

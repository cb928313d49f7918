#pragma once
// Every allocation of the C library (and so of operator new), counted on one thread while
// counting is on: a malloc hook in the benchmark binary. Off under the sanitizers, whose own
// allocator must not be bypassed (then Available() is false).

#include <cstdint>

namespace bm::bench {

bool AllocationsAvailable();
/// Counts the calling thread's allocations from now until StopCounting.
void StartCounting();
void StopCounting();
/// malloc, calloc and realloc calls counted so far.
uint64_t Allocations();
/// Blocks allocated by any thread and not yet freed.
int64_t LiveBlocks();

}  // namespace bm::bench

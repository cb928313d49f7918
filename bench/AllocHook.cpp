/*
 * Forwards allocation counting to the tests' malloc hook and keeps no state itself.
 */
#include "AllocHook.h"

#include "../tests/support/MallocHook.h"

namespace bm::bench {

bool AllocationsAvailable() { return test::MallocsCounted(); }
void StartCounting() { test::StartCountingMallocs(); }
void StopCounting() { test::StopCountingMallocs(); }
// The benchmarks subtract two readings, so the total need not start at zero.
uint64_t Allocations() { return test::Mallocs(); }
int64_t LiveBlocks() { return test::LiveBlocks(); }

}  // namespace bm::bench

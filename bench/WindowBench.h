#pragma once
// The window benchmark's table (WindowBench.cpp).

namespace bm::bench {

/// Prints the table; self is this binary's path (memory figures run it again).
int WindowTable(const char* self);
/// One memory figure in a process of its own: "ours" or "bare"; prints peak resident kB.
int ResidentMain(const char* which, const char* listFile);

}  // namespace bm::bench

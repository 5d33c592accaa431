// Counts heap allocations, for the tests that hold "steady-state work allocates nothing".
//
// A test program that links counting_allocator.cpp gets the global operator new and delete
// replaced by counting versions (so such a test is a program of its own). Counting is off
// until a test turns it on around the work it measures.
#pragma once

namespace test_support {

void startCountingAllocations();  // resets the count and starts counting
long stopCountingAllocations();   // stops and returns the count since the start
long allocationsSoFar();          // the count so far, counting or not

}  // namespace test_support

// The counting replacement of the global operator new and delete. See counting_allocator.h.
#include "tests/support/counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Routes the replaced forms of `new` through two helpers that count first and then take memory
// from the C library, while every `delete` gives it back with `free`. The switch and the count are
// atomics shared by all threads, so allocations of other threads are counted too while counting is
// on.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void count() {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
void* allocate(std::size_t size) {
    count();
    // `malloc(0)` may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    count();
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as `aligned_alloc` expects: size 20 at alignment
    // 16 gives 35 / 16 * 16 = 32.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
    throw std::bad_alloc();
}
}  // namespace

namespace test_support {
void startCountingAllocations() {
    gAllocations = 0;
    gCounting = true;
}
long stopCountingAllocations() {
    gCounting = false;
    return gAllocations.load();
}
long allocationsSoFar() { return gAllocations.load(); }
}  // namespace test_support

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Uses the throwing helper so this form is counted too; an exception must not leave a
    // `noexcept` function.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

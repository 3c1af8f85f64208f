#pragma once

/** Counts the heap allocations made on the calling thread while it is alive.

    It sees every call of malloc, calloc, realloc, aligned_alloc and posix_memalign, and so
    operator new and JUCE's heap blocks too. Counting needs glibc and no sanitizer's allocator;
    elsewhere isAvailable() is false and tests should skip.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    int getCount() const noexcept { return count; }

    static bool isAvailable() noexcept;

private:
    int count = 0;
    int* previous = nullptr;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};

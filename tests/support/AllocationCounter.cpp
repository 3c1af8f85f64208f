#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace
{
thread_local int* activeCount = nullptr;

void noteAllocation() noexcept
{
    if (activeCount != nullptr)
        ++*activeCount;
}
}

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : previous (activeCount)
{
    activeCount = &count;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept { activeCount = previous; }

// A sanitizer brings an allocator of its own: counting through glibc's would bypass it, so it steps aside.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KEL2_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KEL2_SANITIZED_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && ! defined(KEL2_SANITIZED_ALLOCATOR)

// The test runner's own allocator entry points count, then hand over to glibc's, so every
// library in the process, JUCE included, allocates through them on the same heap.
extern "C"
{
    void* __libc_malloc (size_t) noexcept;
    void* __libc_calloc (size_t, size_t) noexcept;
    void* __libc_realloc (void*, size_t) noexcept;
    void* __libc_memalign (size_t, size_t) noexcept;

    void* malloc (size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (block, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        noteAllocation();

        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        auto* block = __libc_memalign (alignment, size);

        if (block == nullptr)
            return ENOMEM;

        *result = block;
        return 0;
    }
}

bool ScopedAllocationCounter::isAvailable() noexcept { return true; }

#else

bool ScopedAllocationCounter::isAvailable() noexcept { return false; }

#endif

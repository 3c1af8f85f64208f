#pragma once

// Counts the operator-new allocations made on the calling thread while an instance lives,
// so a test can show that real-time code allocates nothing.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    int getCount() const noexcept { return count; }

    // Called by the replaced operator new.
    static void recordAllocation() noexcept;

private:
    int count = 0;
    ScopedAllocationCounter* previous;
};

#pragma once

#include <atomic>

/** One word shared between a writer thread and the audio thread.

    Each load and store is a single relaxed atomic access, so a reader never sees a torn
    value and never waits. Copying copies the value, so records built from these fields
    can be assigned whole, one field at a time.
*/
template <typename Type>
class RelaxedAtomic
{
public:
    static_assert (std::atomic<Type>::is_always_lock_free, "the audio thread must never wait on a field");

    constexpr RelaxedAtomic() noexcept = default;
    constexpr RelaxedAtomic (Type initialValue) noexcept
        : value (initialValue)
    {
    }
    RelaxedAtomic (const RelaxedAtomic& other) noexcept
        : value (other.get())
    {
    }

    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept
    {
        set (other.get());
        return *this;
    }

    RelaxedAtomic& operator= (Type newValue) noexcept
    {
        set (newValue);
        return *this;
    }

    Type get() const noexcept { return value.load (std::memory_order_relaxed); }
    void set (Type newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }
    operator Type() const noexcept { return get(); }

private:
    std::atomic<Type> value {};
};

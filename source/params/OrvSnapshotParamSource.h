#pragma once

#include <atomic>

// A model that keeps snapshots of a group of parameters and hands one snapshot's values to the parameter
// base, which writes them into the parameters without knowing the model's own types.
class OrvSnapshotParamSource
{
public:
    virtual ~OrvSnapshotParamSource() = default;

    // The value, in the parameter's own units, of the parameter at `offset` from the group's first
    // index, as snapshot `snapshot` holds it.
    virtual float getSnapshotParamValue (int snapshot, int offset) const noexcept = 0;

    // A load or an undo writes one snapshot's values one parameter at a time; a switch made meanwhile on
    // another thread must not send the rest into the snapshot it chose. While this lives, the values
    // written into the group's parameters go into `snapshot`, whatever the current choice becomes.
    class ScopedWriteTarget
    {
    public:
        ScopedWriteTarget (OrvSnapshotParamSource& source, int snapshot) noexcept
            : model (source)
            , previous (source.writeTarget.exchange (snapshot, std::memory_order_relaxed))
        {
        }

        ~ScopedWriteTarget() { model.writeTarget.store (previous, std::memory_order_relaxed); }

        ScopedWriteTarget (const ScopedWriteTarget&) = delete;
        ScopedWriteTarget& operator= (const ScopedWriteTarget&) = delete;

    private:
        OrvSnapshotParamSource& model;
        const int previous;
    };

protected:
    // The snapshot that a value written now belongs to, given the current choice.
    int snapshotForWrites (int current) const noexcept
    {
        const auto target = writeTarget.load (std::memory_order_relaxed);
        return target >= 0 ? target : current;
    }

private:
    std::atomic<int> writeTarget { -1 };
};

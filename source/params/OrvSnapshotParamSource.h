#pragma once

#include <juce_core/juce_core.h>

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
    // written into the group's parameters on the thread that made it go into `snapshot`, whatever the
    // current choice becomes; values that other threads write meanwhile (the host's, after its own
    // switch) go into the current choice as ever.
    class ScopedWriteTarget
    {
    public:
        ScopedWriteTarget (OrvSnapshotParamSource& source, int snapshot) noexcept
            : model (source)
            , previous (source.writeTarget.exchange (snapshot, std::memory_order_relaxed))
            , previousWriter (source.writer.exchange (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed))
        {
        }

        ~ScopedWriteTarget()
        {
            model.writer.store (previousWriter, std::memory_order_relaxed);
            model.writeTarget.store (previous, std::memory_order_relaxed);
        }

        ScopedWriteTarget (const ScopedWriteTarget&) = delete;
        ScopedWriteTarget& operator= (const ScopedWriteTarget&) = delete;

    private:
        OrvSnapshotParamSource& model;
        const int previous;
        const juce::Thread::ThreadID previousWriter;
    };

protected:
    // The snapshot that a value written now, on the calling thread, belongs to, given the current choice.
    int snapshotForWrites (int current) const noexcept
    {
        // A thread finds its own id here only while a target it made lives, so relaxed loads suffice.
        if (writer.load (std::memory_order_relaxed) != juce::Thread::getCurrentThreadId())
            return current;

        const auto target = writeTarget.load (std::memory_order_relaxed);
        return target >= 0 ? target : current;
    }

private:
    std::atomic<int> writeTarget { -1 };
    std::atomic<juce::Thread::ThreadID> writer { nullptr };
};

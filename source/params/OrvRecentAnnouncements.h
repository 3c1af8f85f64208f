#pragma once

#include "params/ParamLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

// A host may keep the values the plug-in announces from its message thread and hand them back later: JUCE's
// VST3 host does so on a timer, on the thread that restores the plug-in's state, and a restore that falls
// between an announcement and its hand-back is then overwritten with what was announced before it. The values
// announced lately are kept; after a restore the restored ones are announced in their place, and an old one
// handed back all the same is refused and the restored one put back.
class OrvRecentAnnouncements : public juce::AudioProcessorListener
{
public:
    // onHandedBack runs on the restoring thread when an old value comes back; it asks for announceRestored().
    OrvRecentAnnouncements (const std::array<juce::RangedAudioParameter*, ParamLayout::numParams>& parameters,
                            std::function<void()> onHandedBack);

    // Any thread; keeps what the message thread announces. Takes no lock and allocates nothing.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // At the end of a host restore, on its thread, with the load's lock held: every parameter announced within
    // the last guardMs at another value than the one restored waits, for guardMs, for that value to come back.
    // A restore on the message thread leaves none waiting: nothing announced can come back across it.
    void restored();

    // Any thread, outside a load, as the parameter changes: whether it now holds the old value of a waiting
    // parameter, set on the restoring thread. Such a value is refused: the restored one is put back at once and
    // announced by announceRestored(). A parameter in steps holds the step the host's value rounds to, so every
    // value of the old step is refused alike. Automation on the audio thread is the host's own, whatever its value.
    bool refuseHandBack (int index);

    // Message thread, once the restore has returned, with the load's lock held. The first call after a restore
    // announces the restored value of every waiting parameter that holds it; every call announces it where an
    // old one was refused. A parameter the host has set to a value of its own keeps it.
    void announceRestored();

    static constexpr juce::uint32 guardMs = 2000;

private:
    const std::array<juce::RangedAudioParameter*, ParamLayout::numParams>& params;
    const std::function<void()> handedBack;

    std::array<std::atomic<float>, ParamLayout::numParams> announcedValue {};
    std::array<std::atomic<juce::uint32>, ParamLayout::numParams> announcedAtMs {};

    // What the last restore left waiting.
    std::array<std::atomic<bool>, ParamLayout::numParams> waiting {}, refused {};
    std::array<std::atomic<float>, ParamLayout::numParams> restoredValue {}, oldValue {};
    std::atomic<juce::Thread::ThreadID> restoringThread { nullptr };
    std::atomic<juce::uint32> restoredAtMs { 0 };
    std::atomic<bool> announcementDue { false };
};
